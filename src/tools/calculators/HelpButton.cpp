#include "tools/calculators/HelpButton.h"

#include "ui/Controls.h"

#include <QEvent>
#include <QObject>
#include <QWhatsThis>
#include <QWidget>

namespace velm::tools {

namespace {
// The title bar's help button enters "What's This?" mode; the dialogs have no per-control
// help, so the click opens the help page instead.
class HelpButtonFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnterWhatsThisMode) {
            QWhatsThis::leaveWhatsThisMode();
            ui::openHelpPage();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void addHelpButton(QWidget* window) {
    window->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    window->installEventFilter(new HelpButtonFilter(window));
}

} // namespace velm::tools
