/*
 * Sets up what every wizard window has in common: the font, a fixed or resizable size, and the
 * side panel with its caption, picture and colour scheme. Cancelling always ends with mrCancel.
 * After each showing the program makes, FormActivate runs once the event loop is free again.
 */
#include "tools/archive/WizardWindow.h"

#include "ui/Controls.h"
#include "ui/WizardPanel.h"

#include <QIcon>
#include <QShowEvent>
#include <QTimer>

namespace velm::tools {

WizardWindow::WizardWindow(const QString& instanceName, const QString& caption, WizardScheme scheme,
                           QSize clientSize, Border border, QWidget* parent)
    : ui::ToolForm(instanceName, caption, parent) {
    setFont(ui::layoutFont(11));
    if (border == Border::Fixed) {
        setFixedSize(clientSize);
    } else {
        setWindowFlag(Qt::WindowMaximizeButtonHint);
        resize(clientSize);
    }
    Wizard1 = new ui::WizardPanel(this);
    Wizard1->setObjectName("Wizard1");
    Wizard1->Caption = "Zip File Master";
    Wizard1->Picture = QIcon(":/icons/zip-master.svg")
                           .pixmap(ui::WizardPanel::kPictureSize, ui::WizardPanel::kPictureSize);
    if (scheme == WizardScheme::BlackToBlue) {
        Wizard1->Color = Qt::black;
        Wizard1->ColorFade = Qt::blue;
        Wizard1->BackGroundEffect = ui::BackgroundEffect::bdDown;
    } else {
        Wizard1->Color = Qt::blue;
        Wizard1->ColorFade = Qt::black;
    }
}

void WizardWindow::reject() {
    // QDialog routes Escape and the close box through reject, so both end the window with
    // mrCancel, just as a Cancel button does.
    done(mrCancel);
}

void WizardWindow::showEvent(QShowEvent* event) {
    ui::ToolForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, so such a restore does not ask again.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                FormActivate();
        });
}

} // namespace velm::tools
