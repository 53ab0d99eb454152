/*
 * Builds the main window: a menu, five dockable toolbars, the client controls, and a tray menu and
 * icon, with each button and item wired to a handler. The construction order matters. The tray
 * items forward to client buttons, so those buttons must exist first. Stored properties are
 * applied before FormCreate reads the program path and starts Timer2. Timer2's one tick loads the
 * four user slots into the editor, tray items, toolbar buttons and launch bar; launchCommands_
 * keeps the commands that the slot handlers start. Button8's caption records whether the desktop
 * panels are hidden. Program starts go through startProgram_, which the services may supply.
 */
#include "app/velmorafrm.h"

#include "app/AboutBox.h"
#include "app/DesktopCommands.h"
#include "app/Form4.h"
#include "app/Forms.h"
#include "app/UserDefinedSlot.h"
#include "app/UsrFrmMain.h"
#include "app/Version.h"
#include "chess/view/ChessMain.h"
#include "platform/DesktopAlias.h"
#include "platform/DesktopPanels.h"
#include "platform/ProgramIcon.h"
#include "platform/RecentDocuments.h"
#include "tools/alarm/Form1.h"
#include "tools/archive/ZipWiz.h"
#include "tools/calculators/CalcDialog.h"
#include "tools/calculators/SimpleCalcDialog.h"
#include "tools/cipher/crypt.h"
#include "tools/cleaner/Clean.h"
#include "tools/download/Form3.h"
#include "ui/ClipboardViewer.h"
#include "ui/ClockPanel.h"
#include "ui/Controls.h"
#include "ui/ErrorBox.h"
#include "ui/FitText.h"
#include "ui/LinkLabel.h"
#include "ui/MessageBoxes.h"
#include "ui/Toolbars.h"
#include "ui/TrayIcon.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

namespace velm::app {

namespace {

// The X server connection Qt uses, or none on other windowing systems.
xcb_connection_t* x11Connection() {
    // nativeInterface gives null when Qt is not running on X11, and then this returns null.
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        return x11->connection();
    return nullptr;
}

// Button8 shows this caption while the panels are visible. Comparing against it is how the
// destructor, Button8Click and the minimize guard learn the panels' state.
const QString kHideTaskbar = QStringLiteral("Hide Taskbar");

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect bounds) {
    return ui::place(new QPushButton(caption, parent), name, bounds);
}

} // namespace

Tvelmorafrm::Tvelmorafrm(const AppServices& services)
    : registry_(services.registry), ZuradiAppPath1(services.registry, services.programFile),
      AMReg1(services.registry, ui::kApplicationTitle), startProgram_(services.startProgram),
      trayAvailable_(services.trayAvailable) {
    // An empty function from the services falls back to the platform starter; the tray check below
    // falls back the same way to Qt's check.
    if (!startProgram_)
        startProgram_ = [](const std::string& commandLine, int showCommand) {
            return platform::WinExec(commandLine, showCommand);
        };
    if (!trayAvailable_)
        trayAvailable_ = [] {
            return QSystemTrayIcon::isSystemTrayAvailable();
        };
    setObjectName("velmorafrm");
    setWindowTitle("Velmora! 2");
    setWindowIcon(QIcon(":/icons/velmora.svg"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(ui::layoutFont(11));
    setContextMenuPolicy(Qt::NoContextMenu); // no toolbar list popup: the View menu does that

    // The toolbars and controls are made before createTrayMenu because its forwarding items
    // connect to Button9, Button7, Button4, Button5, Button2, Button11 and Button10.
    createMenu();
    createToolbars();
    auto* client = new QWidget(this);
    client->setObjectName("Client");
    setCentralWidget(client);
    createControls(client);
    createTrayMenu();
    createTrayIcon();
    // The destructor and Button8Click use panels_, so it must exist before any of them can run.
    panels_ = std::make_unique<platform::DesktopPanels>(x11Connection());

    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    // The first tick stops the timer, so the slot load happens once, 250 ms after the event loop
    // is running. Closing the slot editor restarts it.
    Timer2->setInterval(250);
    connect(Timer2, &QTimer::timeout, this, &Tvelmorafrm::Timer2Timer);
    CalcDialog1 = new tools::TCalcDialog(this);
    CalcDialog1->setObjectName("CalcDialog1");
    SimpleCalcDialog1 = new tools::TSimpleCalcDialog(this);
    SimpleCalcDialog1->setObjectName("SimpleCalcDialog1");

    // The client area keeps its size; the menu bar comes on top of it.
    setFixedSize(kClientSize.width(), kClientSize.height() + MainMenu1->sizeHint().height());
    ui::centreOnScreen(this);

    // Components come alive in form order, then the creation handler runs.
    ZuradiAppPath1.setEnabled(true);
    ZuradiAppPath1.Loaded();
    applyStoredProperties();
    FormCreate();
}

// Panels this program hid come back when it ends, so the user never loses them to it.
Tvelmorafrm::~Tvelmorafrm() {
    // Here the caption reads "Hide Taskbar", so the panels are not hidden and nothing needs
    // restoring.
    if (Button8->text() == kHideTaskbar)
        return;
    // The catch keeps a failed show from leaving the destructor, and reports it on stderr instead.
    try {
        panels_->show();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velm: cannot show the desktop's panels again: %s\n", error.what());
    }
}

void Tvelmorafrm::applyStoredProperties() {
    // The form applies these in this order; User arrives after AutoUser and is ignored.
    AMReg1.setApplication("Velmora 2.0");
    AMReg1.setAutoUser(true);
    AMReg1.setCompany("Quillet Software");
    AMReg1.setGroup("Software");
    AMReg1.setUser("Velmora User");
}

void Tvelmorafrm::createMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");

    Minimize1 = MainMenu1->addAction("&Minimize");
    Minimize1->setObjectName("Minimize1");
    connect(Minimize1, &QAction::triggered, this, &Tvelmorafrm::Minimize1Click);

    File1 = MainMenu1->addMenu("&File");
    File1->setObjectName("File1");
    Exit1 = File1->addAction("E&xit");
    Exit1->setObjectName("Exit1");
    connect(Exit1, &QAction::triggered, this, &Tvelmorafrm::Exit1Click);

    Vie1 = MainMenu1->addMenu("&View");
    Vie1->setObjectName("Vie1");
    // Every View item starts checked because every toolbar starts visible.
    auto viewItem = [this](const char* name, const QString& caption,
                           void (Tvelmorafrm::*handler)()) {
        QAction* item = Vie1->addAction(caption);
        item->setObjectName(name);
        item->setCheckable(true);
        item->setChecked(true);
        // The handler sets the check mark itself, from the toolbar's visibility.
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    EmptyToolbar1 = viewItem("EmptyToolbar1", "&Empty Toolbar", &Tvelmorafrm::EmptyToolbar1Click);
    N4 = viewItem("N4", "&User Defined Bar", &Tvelmorafrm::N4Click);
    ExplorerToolbar1 =
        viewItem("ExplorerToolbar1", "E&xplorer Toolbar", &Tvelmorafrm::ExplorerToolbar1Click);
    MiscBar1 = viewItem("MiscBar1", "&Misc. Bar", &Tvelmorafrm::MiscBar1Click);
    ToolsToolbar1 = viewItem("ToolsToolbar1", "&Tools Toolbar", &Tvelmorafrm::ToolsToolbar1Click);

    help1 = MainMenu1->addMenu("&Help");
    help1->setObjectName("help1");
    Contents1 = help1->addAction("&Contents");
    Contents1->setObjectName("Contents1");
    connect(Contents1, &QAction::triggered, this, &Tvelmorafrm::Contents1Click);
    help1->addSeparator()->setObjectName("N2");
    About1 = help1->addAction("&About");
    About1->setObjectName("About1");
    connect(About1, &QAction::triggered, this, &Tvelmorafrm::About1Click);
}

void Tvelmorafrm::createTrayMenu() {
    TrayMenu1 = new QMenu(this);
    TrayMenu1->setObjectName("TrayMenu1");
    auto item = [this](QMenu* menu, const char* name, const QString& caption,
                       void (Tvelmorafrm::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(name);
    };
    // Items that repeat a button call whatever handler that button has at the time.
    auto forward = [this](QMenu* menu, const char* name, const QString& caption,
                          QAbstractButton* button) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        // The item calls the button's click(), which emits clicked and so runs whatever handler is
        // bound to it. Calculator1, for example, clicks Button2, which runs ToolbarButton4Click.
        connect(action, &QAction::triggered, button, &QAbstractButton::click);
        return action;
    };

    ShowWindow1 = item(TrayMenu1, "ShowWindow1", "&Show Window", &Tvelmorafrm::ShowWindow1Click);
    // ShowWindow1 becomes the menu's default action, so it is marked as the default entry.
    TrayMenu1->setDefaultAction(ShowWindow1);
    VelmLaunchToolbar1 = TrayMenu1->addAction("&Velm Launch Toolbar");
    VelmLaunchToolbar1->setObjectName("VelmLaunchToolbar1");
    VelmLaunchToolbar1->setCheckable(true);
    // The check mark as it was before the click decides, so the handler sees it unchanged.
    connect(VelmLaunchToolbar1, &QAction::triggered, this, [this](bool checked) {
        VelmLaunchToolbar1->setChecked(!checked);
        VelmLaunchToolbar1Click();
    });
    separator(TrayMenu1, "N5");
    VelmLaunchExplorer1 =
        forward(TrayMenu1, "VelmLaunchExplorer1", "Velm Launch Explorer", Button9);
    VelmLaunchControlPanel1 =
        forward(TrayMenu1, "VelmLaunchControlPanel1", "Velm Launch Control Panel", Button7);
    separator(TrayMenu1, "N6");
    Clear1 = TrayMenu1->addMenu("Clear");
    Clear1->setObjectName("Clear1");
    RecycleBin1 = forward(Clear1, "RecycleBin1", "Recycle Bin", Button4);
    Documents1 = forward(Clear1, "Documents1", "Documents", Button5);
    Calculator1 = forward(TrayMenu1, "Calculator1", "Calculator", Button2);
    Alarm1 = forward(TrayMenu1, "Alarm1", "Alarm", Button11);
    CleanDisk1 = forward(TrayMenu1, "CleanDisk1", "Clean Disk", Button10);
    separator(TrayMenu1, "N1");
    UserDefined1 = TrayMenu1->addMenu("&User Defined");
    UserDefined1->setObjectName("UserDefined1");
    Modify1 = item(UserDefined1, "Modify1", "Modify", &Tvelmorafrm::Modify1Click);
    separator(UserDefined1, "N3");
    UserDefined11 =
        item(UserDefined1, "UserDefined11", "User Defined 1", &Tvelmorafrm::UserDefined11Click);
    UserDefined21 =
        item(UserDefined1, "UserDefined21", "User Defined 2", &Tvelmorafrm::UserDefined21Click);
    UserDefined31 =
        item(UserDefined1, "UserDefined31", "User Defined 3", &Tvelmorafrm::UserDefined31Click);
    UserDefined41 =
        item(UserDefined1, "UserDefined41", "User Defined 4", &Tvelmorafrm::UserDefined41Click);
    CloseProgram1 =
        item(TrayMenu1, "CloseProgram1", "Close &Program", &Tvelmorafrm::CloseProgram1Click);
}

void Tvelmorafrm::createTrayIcon() {
    TrayIcon1 = new ui::TTrayIcon(this);
    TrayIcon1->setObjectName("TrayIcon1");
    TrayIcon1->setHint("Velmora!");
    const QIcon still(":/icons/tray-1.svg");
    TrayIcon1->setIcon(still);
    // Once animation is on, the icon alternates between these two icons every 750 ms; setIcon
    // gives the still picture.
    TrayIcon1->setIcons({still, QIcon(":/icons/tray-2.svg")});
    TrayIcon1->setInterval(750);
    TrayIcon1->setPopupMenu(TrayMenu1);
}

QToolBar* Tvelmorafrm::addToolbar(const char* name, const QString& caption, int buttons) {
    // The width follows the button count through toolbarWidth. The height is kDockHeight, the same
    // as Dock1's, so a bar never makes the dock taller.
    auto* bar = new ui::DockToolbar(caption, QSize(ui::toolbarWidth(buttons), kDockHeight), this);
    bar->setObjectName(name);
    bar->setAllowedAreas(Qt::TopToolBarArea);
    bar->setFloatable(true);
    bar->setMovable(true);
    bar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void Tvelmorafrm::createToolbars() {
    // A zero-width bar that keeps the top dock 36 pixels high even when the user hides every
    // toolbar, so the controls below never move.
    Dock1 = new QToolBar("Dock1", this);
    Dock1->setObjectName("Dock1");
    Dock1->setMovable(false);
    Dock1->setFloatable(false);
    // Zero width keeps the spacer invisible while its fixed height holds the dock open.
    Dock1->setFixedSize(0, kDockHeight);
    // Hiding the toggle action keeps the spacer out of any toolbar list that offers to hide it.
    Dock1->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, Dock1);

    using ui::addToolbarButton;
    Toolbar3 = addToolbar("Toolbar3", "Empty Toolbar", 2);
    ToolbarButton7 = addToolbarButton(Toolbar3, "ToolbarButton7", "Clear Documents Menu",
                                      ":/icons/clear-documents.svg");
    ToolbarButton6 = addToolbarButton(Toolbar3, "ToolbarButton6", "Empty Recycle Bin",
                                      ":/icons/empty-recycle.svg");

    Toolbar2 = addToolbar("Toolbar2", "User Defined Toolbar", 5);
    ToolbarButton5 = addToolbarButton(Toolbar2, "ToolbarButton5", "Modify User Defines",
                                      ":/icons/modify-user-defines.svg");
    // The slot buttons have no icon and show their number until Timer2Timer gives them a program's
    // glyph.
    Ud1 = addToolbarButton(Toolbar2, "Ud1", {}, {}, "1");
    Ud2 = addToolbarButton(Toolbar2, "Ud2", {}, {}, "2");
    Ud3 = addToolbarButton(Toolbar2, "Ud3", {}, {}, "3");
    UD4 = addToolbarButton(Toolbar2, "UD4", {}, {}, "4");

    Toolbar4 = addToolbar("Toolbar4", "Explorer Toolbar", 2);
    ToolbarButton9 = addToolbarButton(Toolbar4, "ToolbarButton9", "Add Velmora to StartUp Menu",
                                      ":/icons/add-startup.svg");
    ToolbarButton8 = addToolbarButton(Toolbar4, "ToolbarButton8", "View / Hide Clipboard",
                                      ":/icons/clipboard.svg");

    Toolbar5 = addToolbar("Toolbar5", "Tools Toolbar", 4);
    ToolbarButton16 =
        addToolbarButton(Toolbar5, "ToolbarButton16", "Clean Disk", ":/icons/clean-disk.svg");
    ToolbarButton15 =
        addToolbarButton(Toolbar5, "ToolbarButton15", "Zip File Master", ":/icons/zip-master.svg");
    ToolbarButton14 = addToolbarButton(Toolbar5, "ToolbarButton14", "Download Calculator",
                                       ":/icons/download-calculator.svg");
    ToolbarButton12 =
        addToolbarButton(Toolbar5, "ToolbarButton12", "Set Alarm", ":/icons/set-alarm.svg");

    Toolbar1 = addToolbar("Toolbar1", "Misc. Toolbar", 3);
    ToolbarButton4 =
        addToolbarButton(Toolbar1, "ToolbarButton4", "Calculator", ":/icons/calculator.svg");
    ToolbarButton3 =
        addToolbarButton(Toolbar1, "ToolbarButton3", "Blink Icon", ":/icons/blink-icon.svg");
    ToolbarButton1 =
        addToolbarButton(Toolbar1, "ToolbarButton1", "Minimize", ":/icons/minimize.svg");

    // Several toolbar buttons reuse the client buttons' handlers: ToolbarButton16 runs
    // Button10Click (Clean Disk), ToolbarButton15 runs Button1Click, ToolbarButton14 runs
    // Button12Click, and ToolbarButton12 runs Button11Click.
    const std::pair<QToolButton*, void (Tvelmorafrm::*)()> bindings[] = {
        {ToolbarButton7, &Tvelmorafrm::ToolbarButton7Click},
        {ToolbarButton6, &Tvelmorafrm::ToolbarButton6Click},
        {ToolbarButton5, &Tvelmorafrm::ToolbarButton5Click},
        {Ud1, &Tvelmorafrm::Ud1Click},
        {Ud2, &Tvelmorafrm::Ud2Click},
        {Ud3, &Tvelmorafrm::Ud3Click},
        {UD4, &Tvelmorafrm::UD4Click},
        {ToolbarButton9, &Tvelmorafrm::ToolbarButton9Click},
        {ToolbarButton8, &Tvelmorafrm::ToolbarButton8Click},
        {ToolbarButton16, &Tvelmorafrm::Button10Click},
        {ToolbarButton15, &Tvelmorafrm::Button1Click},
        {ToolbarButton14, &Tvelmorafrm::Button12Click},
        {ToolbarButton12, &Tvelmorafrm::Button11Click},
        {ToolbarButton4, &Tvelmorafrm::ToolbarButton4Click},
        {ToolbarButton3, &Tvelmorafrm::ToolbarButton3Click},
        {ToolbarButton1, &Tvelmorafrm::ToolbarButton1Click},
    };
    for (const auto& [button, handler] : bindings)
        connect(button, &QToolButton::clicked, this, handler);
}

void Tvelmorafrm::createControls(QWidget* client) {
    // Bounds are client coordinates with the top dock included; the central widget starts
    // below the dock.
    auto at = [](int left, int top, int width, int height) {
        // The lambda subtracts kDockHeight from the top. With the 36-pixel dock, at(32, 48, 177,
        // 185) puts GroupBox2 12 pixels below the central widget's top.
        return QRect(left, top - kDockHeight, width, height);
    };

    GroupBox2 = new QGroupBox("Features", client);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(at(32, 48, 177, 185));
    Button5 = makeButton(GroupBox2, "Button5", "Clear Docs.", {13, 24, 148, 25});
    Button9 = makeButton(GroupBox2, "Button9", "Launch Explorer", {13, 56, 148, 25});
    Button4 = makeButton(GroupBox2, "Button4", "Empty Recycle", {13, 88, 148, 25});
    Button7 = makeButton(GroupBox2, "Button7", "Control Panel", {13, 120, 148, 25});
    Button6 = makeButton(GroupBox2, "Button6", "Modify User Defines", {13, 152, 148, 25});

    ClipboardViewer1 = new ui::ClipboardViewer(client);
    ClipboardViewer1->setObjectName("ClipboardViewer1");
    // The viewer takes GroupBox2's exact bounds. Because it was created later, it stacks above the
    // group and covers it while shown.
    ClipboardViewer1->setGeometry(GroupBox2->geometry());
    ClipboardViewer1->hide();

    Button3 = makeButton(client, "Button3", "View Clipboard", at(232, 56, 83, 33));
    Button8 = makeButton(client, "Button8", "Hide Taskbar", at(232, 104, 83, 33));
    Button2 = makeButton(client, "Button2", "Calculator", at(232, 152, 83, 33));
    Button17 = makeButton(client, "Button17", "Rookwyn 2", at(232, 200, 83, 33));

    GroupBox1 = new QGroupBox("Tools", client);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(at(328, 48, 249, 89));
    Button1 = makeButton(GroupBox1, "Button1", "Zip File Master", {8, 24, 113, 25});
    Button10 = makeButton(GroupBox1, "Button10", "Clean Disk", {128, 24, 113, 25});
    Button12 = makeButton(GroupBox1, "Button12", "Download Calculator", {8, 56, 113, 25});
    Button16 = makeButton(GroupBox1, "Button16", "Velm Encrypt - Decrypt", {128, 56, 113, 25});
    for (QPushButton* button : {Button1, Button10, Button12, Button16}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, QColor(0x00, 0xff, 0xff)); // aqua
        button->setPalette(palette);
    }

    Clock1 = new ui::TClockPanel(client);
    Clock1->setObjectName("Clock1");
    Clock1->setGeometry(at(327, 144, 138, 49));
    Clock1->setTwelveHour(true);
    Clock1->setLeadingZero(false);
    QFont clockFont("Arial");
    clockFont.setPixelSize(19);
    Clock1->setFont(clockFont);
    QPalette clockPalette = Clock1->palette();
    clockPalette.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x80)); // purple
    Clock1->setPalette(clockPalette);
    connect(Clock1, &ui::TClockPanel::Click, this, &Tvelmorafrm::Clock1Click);
    connect(Clock1, &ui::TClockPanel::DblClick, this, &Tvelmorafrm::Clock1DblClick);
    connect(Clock1, &ui::TClockPanel::Alarm, this, &Tvelmorafrm::Clock1Alarm);

    Button11 = makeButton(client, "Button11", "Set Alarm", at(472, 144, 105, 25));
    Label1 = new QLabel("Alarm Not Active", client);
    Label1->setObjectName("Label1");
    // Only the position of the rectangle is used; adjustSize then sizes the label to its text.
    Label1->move(at(480, 176, 0, 0).topLeft());
    Label1->adjustSize();

    CheckBox1 = new QCheckBox("Show Velm Launch Toolbar on Minimize", client);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(at(328, 200, 249, 17));
    CheckBox1->setChecked(true);

    Edit1 = new QLineEdit("notepad.exe", client);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(at(56, 240, 121, 21));
    Button14 = makeButton(client, "Button14", "Velm Launch", at(72, 264, 75, 25));

    LinkLabel1 = new ui::LinkLabel(kMakerWebsite, client);
    LinkLabel1->setObjectName("LinkLabel1");
    LinkLabel1->setText("velmora.example");
    LinkLabel1->setFont(ui::layoutFont(19));
    LinkLabel1->setGeometry(at(384, 248, 132, 24));
    LinkLabel1->adjustSize(); // labels size themselves to their text

    // Button13 stays hidden. keyPressEvent clicks it on Enter, and that runs Minimize1Click.
    Button13 = makeButton(client, "Button13", "Minimize", at(160, 208, 137, 33));
    Button13->setDefault(true);
    Button13->hide();

    auto dockStrip = [&](const char* name, QRect bounds) {
        auto* strip = new QWidget(client);
        strip->setObjectName(name);
        strip->setGeometry(bounds);
        // lower() stacks each strip beneath its earlier siblings, so a strip never covers a
        // control.
        strip->lower();
        return strip;
    };
    // The three 9-pixel strips frame the client on the left, bottom and right. The side strips run
    // from the dock's bottom down to the top of the bottom strip.
    Dock2 = dockStrip("Dock2", at(0, kDockHeight, 9, kClientSize.height() - kDockHeight - 9));
    Dock3 = dockStrip("Dock3", at(0, kClientSize.height() - 9, kClientSize.width(), 9));
    Dock4 = dockStrip("Dock4", at(kClientSize.width() - 9, kDockHeight, 9,
                                  kClientSize.height() - kDockHeight - 9));

    // The client buttons reuse the toolbar handlers; Button2, for example, runs
    // ToolbarButton4Click. Button9 and Button7 run ToolbarButton10Click and ToolbarButton11Click,
    // which no toolbar button uses.
    const std::pair<QAbstractButton*, void (Tvelmorafrm::*)()> bindings[] = {
        {Button11, &Tvelmorafrm::Button11Click},
        {Button12, &Tvelmorafrm::Button12Click},
        {Button10, &Tvelmorafrm::Button10Click},
        {Button1, &Tvelmorafrm::Button1Click},
        {Button16, &Tvelmorafrm::Button16Click},
        {Button17, &Tvelmorafrm::Button17Click},
        {Button2, &Tvelmorafrm::ToolbarButton4Click},
        {Button6, &Tvelmorafrm::ToolbarButton5Click},
        {Button5, &Tvelmorafrm::ToolbarButton7Click},
        {Button4, &Tvelmorafrm::ToolbarButton6Click},
        {Button9, &Tvelmorafrm::ToolbarButton10Click},
        {Button7, &Tvelmorafrm::ToolbarButton11Click},
        {Button3, &Tvelmorafrm::Button3Click},
        {Button8, &Tvelmorafrm::Button8Click},
        {Button14, &Tvelmorafrm::Button14Click},
        {Button13, &Tvelmorafrm::Button13Click},
        {CheckBox1, &Tvelmorafrm::CheckBox1Click},
    };
    for (const auto& [button, handler] : bindings) {
        connect(button, &QAbstractButton::clicked, this, handler);
        // Each caption is fitted after the connect, once per button in the list.
        ui::fitCaption(button);
    }
}

void Tvelmorafrm::FormCreate() {
    // The path is read once, here. Shortcuts1 later uses it unchanged, even if the store changes.
    Shortcuts1.RunProgram = readAppPath(registry_, standardProgramName());
    Timer2->start();
}

void Tvelmorafrm::Timer2Timer() {
    // If reading the store throws, the timer has already stopped, so the tick does not repeat the
    // failure every 250 ms.
    Timer2->stop();
    const UserDefinedSlots stored = readUserDefinedSlots(AMReg1);
    forms().UsrFrmMain->showSlots(stored);
    TForm4* launchBar = forms().Form4;
    QAction* const captions[] = {UserDefined11, UserDefined21, UserDefined31, UserDefined41};
    QToolButton* const buttons[] = {Ud1, Ud2, Ud3, UD4};
    QToolButton* const launchBarButtons[] = {launchBar->Ud1, launchBar->Ud2, launchBar->Ud3,
                                             launchBar->UD4};
    for (int n = 0; n < kSlotCount; ++n) {
        const QString name = QString::fromStdString(stored[n].name);
        // A name is shown as typed: "&" is no menu accelerator here.
        captions[n]->setText(QString(name).replace('&', "&&"));
        buttons[n]->setToolTip(name);
        launchBarButtons[n]->setToolTip(name);
        launchCommands_[n] = stored[n].command;
        // A slot without a command shows its number again rather than the icon of a program
        // it no longer starts.
        const QIcon glyph =
            launchCommands_[n].empty() ? QIcon() : platform::programIcon(launchCommands_[n]);
        ui::setButtonGlyph(buttons[n], glyph);
        ui::setButtonGlyph(launchBarButtons[n], glyph);
    }
    Timer2->stop();
}

void Tvelmorafrm::Button11Click() {
    forms().Form1->ShowAlarmWindow();
}
void Tvelmorafrm::Button12Click() {
    forms().Form3->exec();
}
void Tvelmorafrm::Button10Click() {
    forms().Clean->exec();
}
void Tvelmorafrm::Button1Click() {
    forms().ZipWiz->exec();
}
void Tvelmorafrm::Button16Click() {
    forms().crypt->exec();
}
void Tvelmorafrm::Button17Click() {
    forms().ChessMain->exec();
}
void Tvelmorafrm::ToolbarButton5Click() {
    openSlotEditor();
}

// A load still pending runs first: the editor then shows the stored slots, and no tick
// overwrites what the user types while it is open. Closing it, by Save or the close box,
// restarts Timer2 (connected in createForms), so every view shows what is stored.
void Tvelmorafrm::openSlotEditor() {
    // An active timer means the first slot load has not run yet.
    if (Timer2->isActive())
        Timer2Timer();
    forms().UsrFrmMain->exec();
}

void Tvelmorafrm::ToolbarButton4Click() {
    CalcDialog1->Execute();
}

// The ring belongs to the Set Alarm window, whose settings decide what it does.
void Tvelmorafrm::Clock1Alarm() {
    forms().Form1->Ring();
}

unsigned Tvelmorafrm::startProgram(const std::string& commandLine, int showCommand) {
    const unsigned result = startProgram_(commandLine, showCommand);
    // A failed start is silent, except where a fixed command of this program finds no desktop
    // program to stand for it: the user could not tell why nothing opens.
    if (result <= 31) {
        // Only fixed commands of this program map to a desktop alias. Typed lines and slot
        // commands give None and fail silently.
        if (const auto alias = platform::desktopAliasOf(commandLine);
            alias != platform::DesktopAlias::None)
            ui::showMessage(this,
                            {ui::kApplicationTitle,
                             QString::fromStdString(platform::desktopAliasMissingMessage(alias)),
                             QMessageBox::Information});
    }
    return result;
}

void Tvelmorafrm::launchSlot(int slot) {
    const std::string& command = launchCommand(slot);
    // An empty command starts nothing and shows nothing.
    if (!command.empty())
        startProgram(command, platform::SW_SHOWNORMAL); // a failed start is silent
}

void Tvelmorafrm::Ud1Click() {
    launchSlot(1);
}
void Tvelmorafrm::Ud2Click() {
    launchSlot(2);
}
void Tvelmorafrm::Ud3Click() {
    launchSlot(3);
}
void Tvelmorafrm::UD4Click() {
    launchSlot(4);
}
void Tvelmorafrm::UserDefined11Click() {
    launchSlot(1);
}
void Tvelmorafrm::UserDefined21Click() {
    launchSlot(2);
}
void Tvelmorafrm::UserDefined31Click() {
    launchSlot(3);
}
void Tvelmorafrm::UserDefined41Click() {
    launchSlot(4);
}

void Tvelmorafrm::Modify1Click() {
    openSlotEditor();
}

// Emptying the trash is the shipped script's work.
void Tvelmorafrm::ToolbarButton6Click() {
    // The script is started minimized; its result is handled like any other start.
    startProgram("velmor.bat", platform::SW_SHOWMINIMIZED);
}

void Tvelmorafrm::ToolbarButton7Click() {
    // This clears the recent-documents list in the file that recentDocumentsFile names.
    platform::clearRecentDocuments(platform::recentDocumentsFile());
}

void Tvelmorafrm::ToolbarButton10Click() {
    startProgram(kExplorerCommand, platform::SW_SHOWNORMAL);
}

void Tvelmorafrm::ToolbarButton11Click() {
    // The control panel command is started with SW_HIDE, while the explorer command above uses
    // SW_SHOWNORMAL.
    startProgram(kControlPanelCommand, platform::SW_HIDE);
}

void Tvelmorafrm::Button3Click() {
    // The toggle follows the viewer's real visibility, and the caption follows the toggle.
    const bool show = !ClipboardViewer1->isVisible();
    ClipboardViewer1->setVisible(show);
    Button3->setText(show ? "Hide Clipboard" : "View Clipboard");
}
void Tvelmorafrm::ToolbarButton8Click() {
    Button3Click();
}

void Tvelmorafrm::Button8Click() {
    // The caption is the only record of the state: each click flips both the panels and the
    // caption together.
    if (Button8->text() == kHideTaskbar) {
        panels_->hide();
        Button8->setText("Show Taskbar");
    } else {
        panels_->show();
        Button8->setText(kHideTaskbar);
    }
}

void Tvelmorafrm::ToolbarButton9Click() {
    Shortcuts1.Create();
}

// The whole typed line is run, however long.
void Tvelmorafrm::Button14Click() {
    startProgram(Edit1->text().toStdString(), platform::SW_SHOWNORMAL);
}

// Returns true after showing the error, so the caller stops. With the panels hidden, a hidden
// window would leave no way back.
bool Tvelmorafrm::refusedWhileTaskbarHidden() {
    if (Button8->text() == kHideTaskbar)
        return false;
    ui::showMessage(this, {"Error", "You cannot use this feature while the taskbar is hidden.",
                           QMessageBox::Critical});
    return true;
}

void Tvelmorafrm::Minimize1Click() {
    if (refusedWhileTaskbarHidden())
        return;
    // When checked, the window hides, the launch bar appears, and the tray mark is set to match
    // it. When unchecked, the window hides only if a tray or a visible launch bar is left;
    // otherwise the click does nothing.
    if (CheckBox1->isChecked()) {
        hide();
        VelmLaunchToolbar1->setChecked(true);
        forms().Form4->show();
    } else if (trayAvailable_() || forms().Form4->isVisible()) {
        // Hidden only where the tray or the toolbar is left as the way back.
        hide();
    }
}
void Tvelmorafrm::Button13Click() {
    Minimize1Click();
}
void Tvelmorafrm::ToolbarButton1Click() {
    Minimize1Click();
}

void Tvelmorafrm::ToolbarButton3Click() {
    // Each click flips the tray icon's animation on or off.
    TrayIcon1->setAnimated(!TrayIcon1->Animated());
}

void Tvelmorafrm::CheckBox1Click() {
    // This only keeps the tray mark in step with the box; Form4 is neither shown nor hidden here.
    VelmLaunchToolbar1->setChecked(CheckBox1->isChecked());
}

void Tvelmorafrm::ShowWindow1Click() {
    // showNormal brings the window back from hidden or minimized. raise and activateWindow then
    // bring it in front and give it focus.
    showNormal();
    raise();
    activateWindow();
}

// The check mark decides, not whether the toolbar is on screen.
void Tvelmorafrm::VelmLaunchToolbar1Click() {
    if (VelmLaunchToolbar1->isChecked()) {
        forms().Form4->hide();
        VelmLaunchToolbar1->setChecked(false);
    } else {
        forms().Form4->show();
        VelmLaunchToolbar1->setChecked(true);
    }
}

void Tvelmorafrm::CloseProgram1Click() {
    close();
}

// A main window has no default button; Enter anywhere in it runs the hidden default button.
void Tvelmorafrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter is consumed here and never reaches QMainWindow.
        Button13->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Tvelmorafrm::Clock1Click() {
    // A click flips between the 12-hour and 24-hour display.
    Clock1->setTwelveHour(!Clock1->TwelveHour());
}

void Tvelmorafrm::Clock1DblClick() {
    // A double click switches between the digital and analog faces.
    Clock1->setShowMode(Clock1->ShowMode() == ui::TClockShowMode::scDigital
                            ? ui::TClockShowMode::scAnalog
                            : ui::TClockShowMode::scDigital);
}

// The toolbar's visibility decides, not the check mark: a toolbar may have been closed
// while floating.
void Tvelmorafrm::toggleToolbar(QToolBar* toolbar, QAction* item) {
    // The new state comes from the toolbar's real visibility, and the check mark copies it.
    const bool visible = !toolbar->isVisible();
    toolbar->setVisible(visible);
    item->setChecked(visible);
}

void Tvelmorafrm::EmptyToolbar1Click() {
    toggleToolbar(Toolbar3, EmptyToolbar1);
}
void Tvelmorafrm::N4Click() {
    toggleToolbar(Toolbar2, N4);
}
void Tvelmorafrm::ExplorerToolbar1Click() {
    toggleToolbar(Toolbar4, ExplorerToolbar1);
}
void Tvelmorafrm::MiscBar1Click() {
    toggleToolbar(Toolbar1, MiscBar1);
}
void Tvelmorafrm::ToolsToolbar1Click() {
    toggleToolbar(Toolbar5, ToolsToolbar1);
}

void Tvelmorafrm::Contents1Click() {
    ui::openHelpPage();
}

void Tvelmorafrm::About1Click() {
    // The About box's timer starts before exec, because exec blocks until the box closes.
    forms().AboutBox->Timer1->start();
    forms().AboutBox->exec();
}

void Tvelmorafrm::Exit1Click() {
    close();
}

// Closing the main window ends the program, whatever other windows are open.
void Tvelmorafrm::closeEvent(QCloseEvent* event) {
    // The base handler accepts the close. quit then ends the event loop even while other top-level
    // windows, such as the launch bar, are still open.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}

} // namespace velm::app
