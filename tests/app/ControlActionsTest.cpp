// Every control of every window does something: each push button and tool button, and each
// named menu or toolbar item, has a handler. Check boxes and radio buttons are left out, since
// many only hold a choice that another control's handler reads.

#include "FormsFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMetaMethod>
#include <QWidget>

namespace velm::app {
namespace {

// QObject::isSignalConnected is protected; a pointer to it named through a class derived from
// QObject may be used on any object.
struct SignalPeek : QObject {
    static bool connected(const QObject* object, const QMetaMethod& signal) {
        return (object->*&SignalPeek::isSignalConnected)(signal);
    }
};

bool handled(const QAbstractButton* button) {
    for (const QMetaMethod& signal : {QMetaMethod::fromSignal(&QAbstractButton::clicked),
                                      QMetaMethod::fromSignal(&QAbstractButton::pressed),
                                      QMetaMethod::fromSignal(&QAbstractButton::released)}) {
        if (SignalPeek::connected(button, signal))
            return true;
    }
    return false;
}

bool handled(const QAction* action) {
    return SignalPeek::connected(action, QMetaMethod::fromSignal(&QAction::triggered)) ||
           SignalPeek::connected(action, QMetaMethod::fromSignal(&QAction::toggled));
}

using ControlActionsTest = FormsFixture;

TEST_F(ControlActionsTest, EveryButtonAndNamedItemHasItsHandler) {
    QStringList idle;
    for (QWidget* window : formsInCreationOrder()) {
        const QString where = window->objectName() + "/";
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->isCheckable() && !handled(button))
                idle << where + button->objectName() + " \"" + button->text() + "\"";
        }
        // Unnamed actions are Qt's own (a toolbar's stand-ins for its widgets).
        for (QAction* action : window->findChildren<QAction*>()) {
            if (!action->objectName().isEmpty() && !action->isSeparator() && !action->menu() &&
                !handled(action))
                idle << where + action->objectName() + " \"" + action->text() + "\"";
        }
    }
    EXPECT_TRUE(idle.isEmpty()) << idle.join("\n").toStdString();
}

} // namespace
} // namespace velm::app
