/*
 * Builds the launch toolbar as a fixed-size tool window whose buttons are wired through one table
 * to handlers. The handlers only forward to other windows via forms(), so createForms must have
 * run before a button is pressed. Closing, by the X button or by the window manager, takes one
 * path: uncheck the main window's toolbar item, hide, and bring the main window back when nothing
 * else could.
 */
#include "app/Form4.h"

#include "app/DesktopCommands.h"
#include "app/Forms.h"
#include "app/Version.h"
#include "app/velmorafrm.h"
#include "platform/ProgramStart.h"
#include "platform/ShellOpen.h"
#include "tools/alarm/Form1.h"
#include "tools/calculators/SimpleCalcDialog.h"
#include "ui/Controls.h"
#include "ui/Toolbars.h"

#include <QAction>
#include <QCloseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace velm::app {

namespace {
// Each toolbar button gets this 23 × 22 size, whether it shows an icon or a caption.
constexpr QSize kButtonSize{23, 22};
}

TForm4::TForm4(QWidget* parent) : QWidget(parent) {
    setObjectName("Form4");
    setWindowTitle("Velm Launch Toolbar");
    // A caption to drag it by, but nothing to minimize, maximize or close it with: the toolbar's
    // own X closes it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(ui::layoutFont(11));
    setFixedSize(kClientSize);

    // Dock1 covers the whole fixed client area and hosts the toolbar.
    Dock1 = ui::place(new QWidget(this), "Dock1", {{0, 0}, kClientSize});
    Toolbar1 = new ui::FixedToolbar("Velm Launch", {312, 26}, Dock1);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setIconSize({16, 16});

    auto button = [this](const char* name, const QString& hint, const QString& icon,
                         const QString& caption = {}) {
        return ui::addToolbarButton(Toolbar1, name, hint, icon, caption, kButtonSize);
    };
    ToolbarButton5 =
        button("ToolbarButton5", "Modify User Defines", ":/icons/modify-user-defines.svg");
    Ud1 = button("Ud1", {}, {}, "1");
    Ud2 = button("Ud2", {}, {}, "2");
    Ud3 = button("Ud3", {}, {}, "3");
    UD4 = button("UD4", {}, {}, "4");
    ToolbarButton4 = button("ToolbarButton4", "Control Panel", ":/icons/control-panel.svg");
    ToolbarButton16 = button("ToolbarButton16", "Explorer", ":/icons/explorer.svg");
    ToolbarButton15 = button("ToolbarButton15", "Calculator", ":/icons/calculator.svg");
    ToolbarButton14 = button("ToolbarButton14", "Set Alarm", ":/icons/set-alarm.svg");
    ToolbarButton1 = button("ToolbarButton1", "Velm Encrypt / Decrypt", ":/icons/encrypt.svg");
    ToolbarButton13 = button("ToolbarButton13", "Rookwyn", ":/icons/chess.svg");
    ToolbarButton12 = button("ToolbarButton12", "Quillet's Website", ":/icons/website.svg");
    ToolbarButton2 = button("ToolbarButton2", "Close Velm Launch Toolbar", {}, "X");

    // There is one row per button; a button added above needs its row here too, or its clicks
    // reach nothing.
    const std::pair<QToolButton*, void (TForm4::*)()> bindings[] = {
        {ToolbarButton5, &TForm4::ToolbarButton5Click},
        {Ud1, &TForm4::Ud1Click},
        {Ud2, &TForm4::Ud2Click},
        {Ud3, &TForm4::Ud3Click},
        {UD4, &TForm4::UD4Click},
        {ToolbarButton4, &TForm4::ToolbarButton4Click},
        {ToolbarButton16, &TForm4::ToolbarButton16Click},
        {ToolbarButton15, &TForm4::ToolbarButton15Click},
        {ToolbarButton14, &TForm4::ToolbarButton14Click},
        {ToolbarButton1, &TForm4::ToolbarButton1Click},
        {ToolbarButton13, &TForm4::ToolbarButton13Click},
        {ToolbarButton12, &TForm4::ToolbarButton12Click},
        {ToolbarButton2, &TForm4::ToolbarButton2Click},
    };
    for (const auto& [control, handler] : bindings)
        connect(control, &QToolButton::clicked, this, handler);

    move(kScreenPosition); // the frame's corner at the top of the screen
}

// Whatever the tray's Modify item runs.
void TForm4::ToolbarButton5Click() {
    forms().velmorafrm->Modify1->trigger();
}

// Slot numbers 1 to 4 match the captions of Ud1 to UD4.
void TForm4::Ud1Click() {
    forms().velmorafrm->launchSlot(1);
}
void TForm4::Ud2Click() {
    forms().velmorafrm->launchSlot(2);
}
void TForm4::Ud3Click() {
    forms().velmorafrm->launchSlot(3);
}
void TForm4::UD4Click() {
    forms().velmorafrm->launchSlot(4);
}

void TForm4::ToolbarButton4Click() {
    // Started through the main window's startProgram with the normal show mode.
    forms().velmorafrm->startProgram(kControlPanelCommand, platform::SW_SHOWNORMAL);
}

void TForm4::ToolbarButton16Click() {
    forms().velmorafrm->startProgram(kExplorerCommand, platform::SW_SHOWNORMAL);
}

void TForm4::ToolbarButton15Click() {
    forms().velmorafrm->SimpleCalcDialog1->Execute();
}

void TForm4::ToolbarButton14Click() {
    // Opens the alarm window of the tool window that was built with the main window's clock and
    // label.
    forms().Form1->ShowAlarmWindow();
}

// Whatever the main window's buttons run at the time.
void TForm4::ToolbarButton1Click() {
    forms().velmorafrm->Button16->click();
}
void TForm4::ToolbarButton13Click() {
    forms().velmorafrm->Button17->click();
}

void TForm4::ToolbarButton12Click() {
    // Opens the maker's website through the desktop's handler for it.
    platform::shellOpen(kMakerWebsite);
}

void TForm4::ToolbarButton2Click() {
    Tvelmorafrm* main = forms().velmorafrm;
    // Unchecked first, so the main window's menu no longer shows the toolbar as open.
    main->VelmLaunchToolbar1->setChecked(false);
    hide();
    // For example, with the main window hidden and no tray available, nothing else would lead back
    // to it, so it is shown.
    if (main->isHidden() && !main->trayAvailable())
        main->ShowWindow1Click();
}

void TForm4::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window; ToolbarButton2Click then hides it,
    // leaving the same state as the X.
    event->ignore();
    ToolbarButton2Click();
}

} // namespace velm::app
