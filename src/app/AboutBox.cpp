/*
 * Lays out the About box by fixed pixel positions: a sunken panel holding the banner and three
 * centred, wrapping labels, with the OK button below it. Activation starts a 2.5-second timer and
 * fills in the build number. The timer's first timeout runs the banner once and stops the timer,
 * and deactivation or OK stops it earlier, so the banner only dissolves while the box stays active
 * that long.
 */
#include "app/AboutBox.h"

#include "app/Version.h"
#include "ui/FadeBanner.h"

#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace velm::app {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle("About");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(367, 306);

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 8, 351, 249);

    const QSize bannerSize(204, 61);
    FadeBanner1 = new ui::FadeBanner(QImage(":/pictures/banner-1.png"),
                                     QImage(":/pictures/banner-2.png"), panel);
    FadeBanner1->setObjectName("FadeBanner1");
    // Centred on the panel: (351 - 204) / 2 = 73 pixels from its left edge.
    FadeBanner1->move((panel->width() - bannerSize.width()) / 2, 16);
    FadeBanner1->setDissolveRate(152);
    FadeBanner1->setSwapDelay(5);
    FadeBanner1->setAutoReverse(true);

    auto addLabel = [panel](const char* name, const QString& text, int top) {
        auto* label = new QLabel(text, panel);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        // Margins of 12 pixels on both sides of the 351-pixel panel leave 327 pixels for the text.
        label->setGeometry(12, top, panel->width() - 24, 36);
        return label;
    };
    // Left empty until activation writes the build number.
    Label1 = addLabel("Label1", {}, 96);
    Notice = addLabel(
        "Label3", QString("Velmora! 2 \u00a9 Quillet Software. Free to use and to share."), 140);
    Label2 = addLabel("Label2", "Chess Game is from Rookwyn 2, another product by Quillet Software",
                      184);

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    // (367 - 75) / 2 = 146 centres the button in the box.
    OKButton->setGeometry((width() - 75) / 2, 268, 75, 25);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(2500);
    connect(Timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);
}

void TAboutBox::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        // Activation news can arrive after the box was closed; a hidden box never dissolves.
        if (isActiveWindow() && isVisible())
            FormActivate();
        else
            FormDeactivate();
    }
}

void TAboutBox::FormActivate() {
    Timer1->start();
    Label1->setText(QString("Build Number %1").arg(kBuildNumber));
}

void TAboutBox::FormDeactivate() {
    Timer1->stop();
}

void TAboutBox::Timer1Timer() {
    FadeBanner1->Execute();
    // Stopping after the first timeout runs Execute once per activation; the next activation
    // starts the count again.
    Timer1->stop();
}

void TAboutBox::OKButtonClick() {
    Timer1->stop();
    accept();
}

} // namespace velm::app
