// The main window's commands that reach the desktop, the program slots, the tray menu and
// the Minimize family, with program starts recorded instead of made.

#include "app/AMReg.h"
#include "app/Form4.h"
#include "app/Forms.h"
#include "app/UserDefinedSlot.h"
#include "app/UsrFrmMain.h"
#include "app/velmorafrm.h"
#include "support/FileContents.h"
#include "support/ScopedEnvironment.h"
#include "support/TempRegistry.h"
#include "ui/FileNameEdit.h"
#include "ui/MessageBoxes.h"
#include "ui/TrayIcon.h"

#include "ui/ClipboardViewer.h"
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace velm::app {
namespace {

// One start the recorded starter received: its command line and show command. The defaulted
// equality lets EXPECT_EQ compare whole vectors of starts, in the order they were made.
struct Start {
    std::string commandLine;
    int showCommand;
    bool operator==(const Start&) const = default;
};

// Lets gtest print a Start in failure output as the quoted command line, a space and the show
// command's number.
void PrintTo(const Start& start, std::ostream* os) {
    *os << '"' << start.commandLine << "\" " << start.showCommand;
}

// Each test gets its own home folder, environment, registry and freshly created forms. The
// window's program starts and message boxes are collected into `starts` and `messages` so the
// tests can compare them afterwards.
class ShellCommandsTest : public testing::Test {
protected:
    // By default, starts are recorded and not made. SlotStartTest overrides this with
    // build(false).
    void SetUp() override { build(true); }
    // With `recordStarts` false, programs are really started.
    void build(bool recordStarts) {
        // The desktop's files of a home of the test's own.
        environment.set("HOME", home.path().string())
            .set("XDG_DATA_HOME", (home.path() / "data").string())
            .set("XDG_CONFIG_HOME", (home.path() / "config").string());
        // The program path given here is the one the autostart test later finds in the entry's
        // Exec= line, with its folder in the Path= line.
        AppServices services{*store.registry, "/opt/velmora/velm"};
        // Only when recording is the starter replaced. With build(false), the services keep
        // whatever starter they already hold.
        if (recordStarts)
            services.startProgram = [this](const std::string& commandLine, int showCommand) {
                // Starts are appended in the order they are asked for, which the vector
                // comparisons in the tests depend on.
                starts.push_back({commandLine, showCommand});
                // Every start reports the same result, so a test can make all starts fail at once
                // by setting startResult before clicking.
                return startResult;
            };
        // The flag is read on each call, so the Minimize test can switch the tray on and off
        // between cases without rebuilding the forms.
        services.trayAvailable = [this] {
            return trayAvailable;
        };
        // Forms must exist before forms() is used to take the main window.
        createForms(services);
        main = forms().velmorafrm;
        // The start-up load would fall due while the window is being exposed, sooner or later
        // depending on the machine's load; the tests run it themselves when they need it.
        main->Timer2->stop();
        // Every message box is answered at once with Ok, so no test blocks. It is logged as
        // "title: text", which the tests match against.
        ui::setMessageAnswerer([this](const ui::MessageRequest& request) {
            messages.push_back(request.title + ": " + request.text);
            return QMessageBox::Ok;
        });
        // An ASSERT inside this void helper only returns from build(); the test itself then goes
        // on with the window it has.
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    void TearDown() override {
        // Forms are destroyed before the answerer is cleared, so a message raised while they close
        // is still answered and recorded.
        destroyForms();
        ui::setMessageAnswerer(nullptr);
    }

    // Writes the four slots straight into the test's registry, through a settings component named
    // like the main window's. No view changes until a load such as Timer2Timer runs.
    void storeSlots(const UserDefinedSlots& stored) {
        TAMReg settings(*store.registry, "Velmora!");
        settings.setApplication("Velmora 2.0");
        settings.setAutoUser(true);
        writeUserDefinedSlots(settings, stored);
    }

    // The form created last is taken as the Velm Launch toolbar; the tests read its visibility as
    // the toolbar's.
    static QWidget* toolbarWindow() { return formsInCreationOrder().back(); }

    // Members are destroyed in reverse order, so the registry and the environment are gone or
    // restored before the home folder is removed.
    test::TempDir home;
    test::ScopedEnvironment environment;
    test::TempRegistry store;
    Tvelmorafrm* main = nullptr;
    std::vector<Start> starts;
    QStringList messages;
    bool trayAvailable = true;
    // Starts succeed unless a test changes this value.
    unsigned startResult = platform::kExecStarted;
};

TEST_F(ShellCommandsTest, TrayMenuHasItsItemsInOrder) {
    // Each action is listed as its object name plus its text. Separators give only their name,
    // such as "N5". Submenu entries without a name show as " Clear".
    auto describe = [](QMenu* menu) {
        QStringList items;
        for (QAction* action : menu->actions())
            items << action->objectName() + (action->isSeparator() ? "" : " " + action->text());
        return items;
    };
    EXPECT_EQ(describe(main->TrayMenu1),
              QStringList({"ShowWindow1 &Show Window", "VelmLaunchToolbar1 &Velm Launch Toolbar",
                           "N5", "VelmLaunchExplorer1 Velm Launch Explorer",
                           "VelmLaunchControlPanel1 Velm Launch Control Panel", "N6", " Clear",
                           "Calculator1 Calculator", "Alarm1 Alarm", "CleanDisk1 Clean Disk", "N1",
                           " &User Defined", "CloseProgram1 Close &Program"}));
    EXPECT_EQ(describe(main->Clear1),
              QStringList({"RecycleBin1 Recycle Bin", "Documents1 Documents"}));
    EXPECT_EQ(describe(main->UserDefined1),
              QStringList({"Modify1 Modify", "N3", "UserDefined11 User Defined 1",
                           "UserDefined21 User Defined 2", "UserDefined31 User Defined 3",
                           "UserDefined41 User Defined 4"}));
    EXPECT_EQ(main->TrayMenu1->defaultAction(), main->ShowWindow1);
    EXPECT_TRUE(main->VelmLaunchToolbar1->isCheckable());
    EXPECT_FALSE(main->VelmLaunchToolbar1->isChecked());
}

TEST_F(ShellCommandsTest, TrayItemsRunWhatTheirButtonsRun) {
    // Each pair is a tray item and the button whose click it has to produce.
    const std::pair<QAction*, QPushButton*> forwards[] = {
        {main->VelmLaunchExplorer1, main->Button9}, {main->VelmLaunchControlPanel1, main->Button7},
        {main->RecycleBin1, main->Button4},         {main->Documents1, main->Button5},
        {main->Calculator1, main->Button2},         {main->Alarm1, main->Button11},
        {main->CleanDisk1, main->Button10},
    };
    for (const auto& [item, button] : forwards) {
        SCOPED_TRACE(item->objectName().toStdString());
        // A probe in place of the button's own handler, as another window could rebind it.
        button->disconnect(main);
        QSignalSpy clicked(button, &QPushButton::clicked);
        main->hide(); // the tray menu is used while the window is hidden
        item->trigger();
        // Exactly one click per trigger, even while the window is hidden.
        EXPECT_EQ(clicked.count(), 1);
    }
}

TEST_F(ShellCommandsTest, MinimizeHidesToTheToolbarTheTrayOrNotAtAll) {
    struct Case {
        const char* what;
        bool taskbarHidden, checkBox, tray;
        bool mainShown, toolbarShown, itemChecked, refused;
    };
    // Each command runs all six cases, 18 runs in all. For example, "check box off, no tray:
    // stays" expects the window shown, the toolbar hidden, the item unchecked and no message.
    const Case cases[] = {
        {"taskbar hidden: refused", true, true, true, true, false, false, true},
        {"taskbar hidden, no tray: refused", true, false, false, true, false, false, true},
        {"check box on: to the toolbar", false, true, true, false, true, true, false},
        {"check box on, no tray: to the toolbar", false, true, false, false, true, true, false},
        {"check box off: to the tray", false, false, true, false, false, false, false},
        {"check box off, no tray: stays", false, false, false, true, false, false, false},
    };
    const std::pair<const char*, std::function<void(Tvelmorafrm*)>> commands[] = {
        {"menu",
         [](Tvelmorafrm* w) {
             w->Minimize1->trigger();
         }},
        {"Misc. toolbar",
         [](Tvelmorafrm* w) {
             w->ToolbarButton1->click();
         }},
        {"Enter",
         [](Tvelmorafrm* w) {
             QTest::keyClick(w->Edit1, Qt::Key_Return);
         }},
    };
    for (const auto& [how, run] : commands) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(how) + ", " + c.what);
            messages.clear();
            // Resets the window, toolbar, item and tray before every case, so no case depends on
            // the one before it.
            main->ShowWindow1Click();
            toolbarWindow()->hide();
            main->VelmLaunchToolbar1->setChecked(false);
            // The caption is the recorded taskbar state: "Show Taskbar" means the taskbar is
            // hidden.
            main->Button8->setText(c.taskbarHidden ? "Show Taskbar" : "Hide Taskbar");
            main->CheckBox1->setChecked(c.checkBox);
            trayAvailable = c.tray;
            // Focus on Edit1, so the Return key press of the "Enter" command reaches it.
            main->Edit1->setFocus();

            run(main);
            EXPECT_EQ(main->isVisible(), c.mainShown);
            EXPECT_EQ(toolbarWindow()->isVisible(), c.toolbarShown);
            EXPECT_EQ(main->VelmLaunchToolbar1->isChecked(), c.itemChecked);
            EXPECT_EQ(messages, c.refused ? QStringList{"Error: You cannot use this feature while "
                                                        "the taskbar is hidden."}
                                          : QStringList{});
        }
    }
}

TEST_F(ShellCommandsTest, TrayIconBlinksFromTheMiscToolbarAndDoubleClickShowsTheWindow) {
    ui::TTrayIcon* icon = main->TrayIcon1;
    EXPECT_EQ(icon->Hint(), "Velmora!");
    EXPECT_EQ(icon->Interval(), 750);
    EXPECT_EQ(icon->PopupMenu(), main->TrayMenu1);
    EXPECT_EQ(icon->Icons().size(), 2);
    EXPECT_TRUE(icon->Active());

    main->ToolbarButton3->click();
    EXPECT_TRUE(icon->Animated());
    main->ToolbarButton3->click();
    EXPECT_FALSE(icon->Animated());
    // Once blinking stops, the icon shown is the tray icon's own one again.
    EXPECT_EQ(icon->shownIcon().cacheKey(), icon->Icon().cacheKey());

    main->Minimize1Click();
    ASSERT_FALSE(main->isVisible());
    // The activated signal is emitted directly, because no real tray double-click can be made
    // here.
    emit icon->systemTrayIcon().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(toolbarWindow()->isVisible()) << "the toolbar stays";
}

TEST_F(ShellCommandsTest, TheToolbarFollowsTheItemsCheckMark) {
    // The cases of the Minimize test show that with the check box on, minimizing goes to the
    // toolbar.
    main->Minimize1Click(); // check box on: toolbar shown, item checked
    ASSERT_TRUE(toolbarWindow()->isVisible());

    // Unchecking the box only takes the check mark away; the next click shows the toolbar
    // (already shown) and checks the item again.
    main->CheckBox1->click();
    EXPECT_FALSE(main->VelmLaunchToolbar1->isChecked());
    EXPECT_TRUE(toolbarWindow()->isVisible());
    main->VelmLaunchToolbar1->trigger();
    EXPECT_TRUE(main->VelmLaunchToolbar1->isChecked());
    EXPECT_TRUE(toolbarWindow()->isVisible());
    main->VelmLaunchToolbar1->trigger();
    EXPECT_FALSE(main->VelmLaunchToolbar1->isChecked());
    EXPECT_FALSE(toolbarWindow()->isVisible());

    // Show Window leaves the toolbar as it is.
    main->VelmLaunchToolbar1->trigger();
    main->ShowWindow1->trigger();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(toolbarWindow()->isVisible());
}

TEST_F(ShellCommandsTest, SlotsLoadIntoEveryViewAndLaunchFromEachPlace) {
    // Over 120 characters, to check that the whole command reaches the starter.
    const std::string longCommand = "/usr/bin/env " + std::string(120, 'x') + " --flag";
    storeSlots({{{"Editor & Notes", "notepad.exe"},
                 {"Long", longCommand},
                 {"", ""},
                 {"Shell", "\"/opt/My Tools/run\" -x"}}});

    // Before the first load: captions from the form, nothing to launch.
    EXPECT_EQ(main->UserDefined11->text(), "User Defined 1");
    // Before the first load no slot is known, so this click starts nothing.
    main->Ud1->click();
    EXPECT_TRUE(starts.empty());

    // Calling the handler directly runs the start-up load at once, instead of waiting for Timer2.
    main->Timer2Timer();
    // The menu caption doubles the "&" so it is not read as a shortcut marker; the tooltip keeps
    // the single one.
    EXPECT_EQ(main->UserDefined11->text(), "Editor && Notes");
    EXPECT_EQ(main->UserDefined31->text(), "");
    EXPECT_EQ(main->Ud1->toolTip(), "Editor & Notes");
    EXPECT_EQ(main->UD4->toolTip(), "Shell");
    // The load stops its timer, so it runs only once.
    EXPECT_FALSE(main->Timer2->isActive());

    main->Ud2->click();
    main->UserDefined41->trigger();
    main->Ud3->click(); // empty: starts nothing
    main->UserDefined11->trigger();
    // Ud2 and UserDefined41 start slots 2 and 4. Ud3's empty slot adds nothing. UserDefined11
    // starts slot 1.
    EXPECT_EQ(starts, (std::vector<Start>{{longCommand, platform::SW_SHOWNORMAL},
                                          {"\"/opt/My Tools/run\" -x", platform::SW_SHOWNORMAL},
                                          {"notepad.exe", platform::SW_SHOWNORMAL}}));
}

TEST_F(ShellCommandsTest, ClosingTheEditorReloadsTheStoredSlotsIntoEveryView) {
    storeSlots({{{"Tool", "/bin/sh"}, {}, {}, {}}});
    main->Timer2Timer();
    EXPECT_EQ(forms().Form4->Ud1->toolTip(), "Tool");
    // The load also reaches Form4's buttons, tooltip and icon alike.
    EXPECT_FALSE(forms().Form4->Ud1->icon().isNull());

    TUsrFrmMain* editor = forms().UsrFrmMain;
    editor->open();
    editor->Edit1->setText("Typed, not saved");
    main->activateWindow(); // losing activation keeps the edits
    // Gives any handler of the activation change time to run before the field is checked.
    QTest::qWait(400);
    EXPECT_EQ(editor->Edit1->text(), "Typed, not saved");

    editor->reject(); // the close box
    // Waits, because the reload after rejecting need not happen within the call. The typed text
    // gives way to the stored caption.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Edit1->text() == "Tool"; }, 2000));
    EXPECT_EQ(editor->Edit2->text(), "/bin/sh");
}

TEST_F(ShellCommandsTest, TheEditorOpenedBeforeTheFirstLoadShowsTheStoredSlots) {
    storeSlots({{{"Tool", "/bin/sh"}, {}, {}, {}}});
    // Restarting the timer leaves the start-up load still to come when the editor opens.
    main->Timer2->start(); // the load at start-up is still to come
    QString shown;
    // This fires only when an event loop runs inside the click, while the editor is open. It reads
    // the editor's fields, then closes the editor so the click can return.
    QTimer::singleShot(0, [&] {
        shown = forms().UsrFrmMain->Edit1->text() + " " + forms().UsrFrmMain->Edit2->text();
        forms().UsrFrmMain->reject();
    });
    main->ToolbarButton5->click();
    EXPECT_EQ(shown, "Tool /bin/sh");
}

// Ending the chess engine runs the event loop while the windows are destroyed one by one; a
// load falling due then must not reach the Velm Launch toolbar, which is already gone (the
// address sanitizer sees it).
TEST_F(ShellCommandsTest, ClosingDownWithALoadDueRunsNoHandlerOnAWindowThatIsGone) {
    // With interval 0, the load falls due on the first event loop pass inside destroyForms.
    main->Timer2->setInterval(0);
    main->Timer2->start();
    destroyForms();
    // Recreates the forms because TearDown destroys them again.
    build(true); // for TearDown
}

TEST_F(ShellCommandsTest, FirstLoadWithoutStoredSlotsEmptiesTheCaptions) {
    main->Timer2Timer();
    for (QAction* item :
         {main->UserDefined11, main->UserDefined21, main->UserDefined31, main->UserDefined41})
        EXPECT_EQ(item->text(), "");
    // With nothing stored, all four buttons have empty tooltips and clicking them starts nothing.
    for (QToolButton* button : {main->Ud1, main->Ud2, main->Ud3, main->UD4}) {
        EXPECT_EQ(button->toolTip(), "");
        button->click();
    }
    EXPECT_TRUE(starts.empty());
}

TEST_F(ShellCommandsTest, DesktopCommandsReachTheProgramStarter) {
    const std::string typed = "/usr/bin/printf " + std::string(60, 'y'); // over 49 characters
    main->Edit1->setText(QString::fromStdString(typed));
    // Button4 and ToolbarButton6 make the same start. Button14 starts the text typed in Edit1,
    // kept whole past 49 characters.
    main->Button4->click();
    main->ToolbarButton6->click();
    main->Button9->click();
    main->Button7->click();
    main->Button14->click();
    EXPECT_EQ(starts, (std::vector<Start>{
                          {"velmor.bat", platform::SW_SHOWMINIMIZED},
                          {"velmor.bat", platform::SW_SHOWMINIMIZED},
                          {"C:\\WINDOWS\\EXPLORER.EXE /n,/e,C:\\", platform::SW_SHOWNORMAL},
                          {"control.exe", platform::SW_HIDE},
                          {typed, platform::SW_SHOWNORMAL},
                      }));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ShellCommandsTest, ClearDocsEmptiesTheRecentListFromEachPlace) {
    // The recent list lives under the XDG_DATA_HOME that build() set inside the test's home.
    const std::filesystem::path list = home.path() / "data" / "recently-used.xbel";
    std::filesystem::create_directories(list.parent_path());
    const std::string withBookmark = "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\"><bookmark "
                                     "href=\"file:///a.txt\"/></xbel>\n";
    for (const auto& run : std::vector<std::function<void()>>{
             [&] { main->Button5->click(); }, [&] { main->ToolbarButton7->click(); },
             [&] {
                 main->Documents1->trigger();
             }}) {
        // The list is rewritten before each place, so each one has to clear it on its own.
        // Afterwards the file must still be an xbel document, only without bookmarks.
        std::ofstream(list) << withBookmark;
        run();
        const std::string now = test::fileContents(list);
        EXPECT_NE(now.find("<xbel"), std::string::npos) << now;
        EXPECT_EQ(now.find("<bookmark"), std::string::npos) << now;
    }
}

TEST_F(ShellCommandsTest, AddToStartUpWritesTheAutostartEntryOfTheRegisteredProgram) {
    main->ToolbarButton9->click();
    const std::string entry =
        test::fileContents(home.path() / "config" / "autostart" / "Velmora!.desktop");
    EXPECT_NE(entry.find("\nExec=/opt/velmora/velm\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nPath=/opt/velmora\n"), std::string::npos) << entry;
}

TEST_F(ShellCommandsTest, AFixedCommandWithoutItsDesktopProgramIsExplained) {
    // Every start now fails as file-not-found.
    startResult = platform::kExecFileNotFound;
    main->Button7->click();
    main->Edit1->setText("notepad.exe");
    main->Button14->click();
    main->Edit1->setText("no-such-program");
    // Two messages in all: the settings command and the "notepad.exe" command are explained, while
    // the unknown command is not.
    main->Button14->click(); // an ordinary command fails silently
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("Velmora!: No settings application"))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith("Velmora!: No text editor")) << messages[1].toStdString();
}

TEST_F(ShellCommandsTest, ASlotShowsItsProgramsIconUntilItsCommandIsEmptied) {
    storeSlots({{{"Shell", "/bin/sh"}, {}, {}, {}}});
    main->Timer2Timer();
    EXPECT_FALSE(main->Ud1->icon().isNull());
    // With a command, the button shows its program's icon alone; a slot with nothing stored has no
    // icon.
    EXPECT_EQ(main->Ud1->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_TRUE(main->Ud2->icon().isNull());

    storeSlots({{{"Shell", ""}, {}, {}, {}}});
    main->Timer2Timer();
    EXPECT_TRUE(main->Ud1->icon().isNull());
    EXPECT_EQ(main->Ud1->toolButtonStyle(), Qt::ToolButtonTextOnly);
    // Once the command is emptied, the icon goes and the button falls back to text, showing its
    // slot number.
    EXPECT_EQ(main->Ud1->text(), "1");
}

TEST_F(ShellCommandsTest, ClipboardViewCoversTheFeaturesBoxFromEitherButton) {
    // Button3 and ToolbarButton8 toggle the same viewer, and Button3's caption follows its state
    // either way.
    main->Button3->click();
    EXPECT_TRUE(main->ClipboardViewer1->isVisible());
    EXPECT_EQ(main->Button3->text(), "Hide Clipboard");
    main->ToolbarButton8->click();
    EXPECT_FALSE(main->ClipboardViewer1->isVisible());
    EXPECT_EQ(main->Button3->text(), "View Clipboard");
}

TEST_F(ShellCommandsTest, TaskbarButtonCaptionRecordsTheState) {
    // Each click flips the caption, so the caption always names the next action.
    main->Button8->click();
    EXPECT_EQ(main->Button8->text(), "Show Taskbar");
    main->Button8->click();
    EXPECT_EQ(main->Button8->text(), "Hide Taskbar");
}

class SlotStartTest : public ShellCommandsTest {
protected:
    // Programs are really started here.
    void SetUp() override { build(false); }
};

TEST_F(SlotStartTest, ASlotStartsItsProgramWithItsArguments) {
    test::TempDir folder;
    const std::filesystem::path script = folder.path() / "my tool.sh";
    const std::filesystem::path out = folder.path() / "out";
    {
        std::ofstream file(script);
        // The script writes each argument in brackets to a temporary file, then moves it to `out`,
        // so `out` only appears once it is complete.
        file << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$0.tmp\"\n"
             << "mv \"$0.tmp\" '" << out.string() << "'\n";
    }
    // Owner read, write and execute, so the script can be run directly.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The space in the script's path and the quoted "two words" check that the command line is
    // split into exactly two arguments.
    storeSlots({{{"Tool", "\"" + script.string() + "\" one \"two words\""}, {}, {}, {}}});
    main->Timer2Timer();

    main->Ud1->click();
    // Polls for up to ten seconds, because the program starts on its own and finishes at an
    // unknown time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(out); }, 10000));
    EXPECT_EQ(test::fileContents(out), "[one][two words]");
}

} // namespace
} // namespace velm::app
