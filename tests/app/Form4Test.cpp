// The Velm Launch toolbar: its buttons and where they stand, what each runs through the main
// window, and its X, which never leaves the program without a window.

#include "app/Form4.h"
#include "FormsFixture.h"
#include "app/UserDefinedSlot.h"
#include "app/UsrFrmMain.h"
#include "app/Version.h"
#include "support/OpenedUrls.h"
#include "support/QtPrinters.h"
#include "tools/alarm/Form1.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace velm::app {
namespace {

// Builds on FormsFixture, so program starts are recorded in `started` and the tray's presence is
// set through `trayAvailable`. The launch toolbar window is kept in `toolbar`.
class Form4Test : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        // This must follow FormsFixture::SetUp, because that is where the forms are created.
        toolbar = forms().Form4;
    }
    // Finds a tool button by object name anywhere under the toolbar window. A miss fails the test
    // without stopping it and returns null, so the layout test checks the pointer with ASSERT_TRUE
    // before using it.
    QToolButton* button(const char* name) {
        auto* found = toolbar->findChild<QToolButton*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    TForm4* toolbar = nullptr;
};

TEST_F(Form4Test, AFixedToolWindowAtTheTopWithItsButtons) {
    // The toolbar is a plain tool window, not a dialog. It has a title bar but no minimize,
    // maximize, close or system-menu hints, so closing normally goes through its own X button.
    EXPECT_EQ(qobject_cast<QDialog*>(toolbar), nullptr);
    EXPECT_EQ(toolbar->windowTitle(), "Velm Launch Toolbar");
    const Qt::WindowFlags flags = toolbar->windowFlags();
    // WindowType_Mask keeps only the window-type bits, so the hint flags do not affect this
    // comparison.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    toolbar->show();
    // frameGeometry includes the window manager's frame, so (470, 0) is the outer corner. The
    // window must be exposed before that is known.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(toolbar));
    EXPECT_EQ(toolbar->size(), QSize(310, 26));
    EXPECT_EQ(toolbar->frameGeometry().topLeft(), QPoint(470, 0));
    auto* dock = toolbar->findChild<QWidget*>("Dock1");
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->geometry(), QRect(0, 0, 310, 26));
    auto* bar = dock->findChild<QToolBar*>("Toolbar1");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->windowTitle(), "Velm Launch");
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 312, 26));
    EXPECT_FALSE(bar->isMovable());
    EXPECT_FALSE(bar->isFloatable());

    // Buttons sit 23 pixels apart, the same as their width, starting at 11: that gives 11, 34, 57,
    // and so on up to 287 for X.
    const struct {
        const char* name;
        int left;
        const char* hint;
        const char* caption; // a caption instead of a glyph
    } buttons[] = {
        {"ToolbarButton5", 11, "Modify User Defines", nullptr},
        {"Ud1", 34, "", "1"},
        {"Ud2", 57, "", "2"},
        {"Ud3", 80, "", "3"},
        {"UD4", 103, "", "4"},
        {"ToolbarButton4", 126, "Control Panel", nullptr},
        {"ToolbarButton16", 149, "Explorer", nullptr},
        {"ToolbarButton15", 172, "Calculator", nullptr},
        {"ToolbarButton14", 195, "Set Alarm", nullptr},
        {"ToolbarButton1", 218, "Velm Encrypt / Decrypt", nullptr},
        {"ToolbarButton13", 241, "Rookwyn", nullptr},
        {"ToolbarButton12", 264, "Quillet's Website", nullptr},
        {"ToolbarButton2", 287, "Close Velm Launch Toolbar", "X"},
    };
    // QToolBar adds its own extension button, hence one more than the table. A button that did not
    // fit would move into that menu and fail the visibility check below.
    EXPECT_EQ(bar->findChildren<QToolButton*>().size(), std::size(buttons) + 1); // + overflow
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        QToolButton* shown = button(b.name);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->parentWidget(), bar);
        EXPECT_EQ(shown->geometry().topLeft().x(), b.left);
        EXPECT_EQ(shown->size(), QSize(23, 22));
        EXPECT_TRUE(shown->isVisible()) << "in the overflow menu";
        EXPECT_EQ(shown->toolTip(), b.hint);
        // The numbered slots and X show text only; every other button must show an icon in
        // icon-only style.
        if (b.caption) {
            EXPECT_EQ(shown->text(), b.caption);
            EXPECT_EQ(shown->toolButtonStyle(), Qt::ToolButtonTextOnly);
        } else {
            EXPECT_FALSE(shown->icon().isNull());
            EXPECT_EQ(shown->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
    }
}

// Each launcher runs what the main window runs for the same command.
TEST_F(Form4Test, LaunchersStartTheirProgramsThroughTheMainWindow) {
    // Writes four user slots into the main window's registry; the third has an empty command and
    // the second a quoted path with a space.
    writeUserDefinedSlots(main->AMReg1, {{{"Editor", "gedit --new-window"},
                                          {"Shell", "\"/opt/My Tools/term.sh\" -l"},
                                          {"Nothing", ""},
                                          {"Mail", "thunderbird"}}});
    // Runs the deferred load at once instead of waiting for its timer, so the slot buttons use the
    // slots just written.
    main->Timer2Timer();
    const struct {
        const char* button;
        // Each start is a command line and show mode, recorded by the fixture's hook instead of
        // run.
        std::vector<Start> starts;
    } cases[] = {
        {"ToolbarButton4", {{"control.exe", platform::SW_SHOWNORMAL}}},
        {"ToolbarButton16", {{"C:\\WINDOWS\\EXPLORER.EXE /n,/e,C:\\", platform::SW_SHOWNORMAL}}},
        {"Ud1", {{"gedit --new-window", platform::SW_SHOWNORMAL}}},
        {"Ud2", {{"\"/opt/My Tools/term.sh\" -l", platform::SW_SHOWNORMAL}}},
        {"Ud3", {}}, // an empty slot starts nothing
        {"UD4", {{"thunderbird", platform::SW_SHOWNORMAL}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Clearing `started` for each button means each case sees only its own click. The empty
        // list for Ud3 therefore proves that nothing ran.
        started.clear();
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        EXPECT_EQ(started, c.starts);
    }
}

TEST_F(Form4Test, ToolButtonsOpenTheirWindows) {
    const struct {
        const char* button;
        const char* window;
    } cases[] = {
        {"ToolbarButton5", "UsrFrmMain"},
        {"ToolbarButton15", "SimpleCalcForm"},
        {"ToolbarButton14", "Form1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QString opened;
        // The click blocks in the window's modal loop, so the check is queued first with a
        // zero-delay timer. Inside that loop it records the modal window's name and rejects it so
        // that the click returns. If no modal window is up, `opened` stays empty and the
        // expectation fails.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr)
                return;
            opened = modal->objectName();
            qobject_cast<QDialog*>(modal)->reject();
        });
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        EXPECT_EQ(opened, c.window);
    }
}

// These run whatever the main window's buttons are bound to at the time.
TEST_F(Form4Test, EncryptAndChessClickTheMainWindowsButtons) {
    // Pairs each launcher with the main window's push button it forwards to.
    const std::pair<const char*, QPushButton*> cases[] = {
        {"ToolbarButton1", main->Button16},
        {"ToolbarButton13", main->Button17},
    };
    for (const auto& [name, mainButton] : cases) {
        SCOPED_TRACE(name);
        // Cuts the main window's own handlers from the button so that the real command does not
        // run. The counter then proves the toolbar button clicked the main window's button exactly
        // once. The final disconnect removes every clicked connection, the counter included,
        // before the next case.
        QObject::disconnect(mainButton, &QPushButton::clicked, main, nullptr);
        int clicks = 0;
        QObject::connect(mainButton, &QPushButton::clicked, [&] { ++clicks; });
        QTest::mouseClick(button(name), Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
        QObject::disconnect(mainButton, &QPushButton::clicked, nullptr, nullptr);
    }
}

TEST_F(Form4Test, WebsiteButtonOpensTheMakersSite) {
    test::OpenedUrls opened({"https"});
    // The click must ask to open kMakerWebsite and nothing else.
    QTest::mouseClick(button("ToolbarButton12"), Qt::LeftButton);
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(kMakerWebsite)});
}

// X, or the window manager's close, hides the toolbar and unchecks its tray item; a hidden main
// window comes back only where no tray icon would lead back to it.
TEST_F(Form4Test, CloseHidesTheToolbarAndNeverLeavesTheProgramWithoutAWindow) {
    // X is the tool button; close() goes through the window's close event, as a close from the
    // window manager does.
    const std::pair<const char*, std::function<void()>> closers[] = {
        {"X",
         [&] {
             QTest::mouseClick(button("ToolbarButton2"), Qt::LeftButton);
         }},
        {"WindowManager",
         [&] {
             toolbar->close();
         }},
    };
    // The main window stays as it was, except when it was hidden with no tray available; then it
    // must be shown again.
    const struct {
        const char* name;
        bool mainShown;
        bool tray;
        bool mainShownAfter;
    } cases[] = {
        {"MainShown", true, false, true},
        {"MainHiddenWithTray", false, true, false},
        {"MainHiddenWithoutTray", false, false, true},
    };
    // Six runs, each closer across all three cases. Every run shows the toolbar and checks the
    // tray item again, so each close is judged from the same start.
    for (const auto& [closer, closeToolbar] : closers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(closer) + " " + c.name);
            // The fixture's tray hook reads this flag when it is called, so setting it here takes
            // effect for the close that follows.
            trayAvailable = c.tray;
            main->setVisible(c.mainShown);
            toolbar->show();
            main->VelmLaunchToolbar1->setChecked(true);
            closeToolbar();
            EXPECT_FALSE(toolbar->isVisible());
            EXPECT_FALSE(main->VelmLaunchToolbar1->isChecked());
            EXPECT_EQ(main->isVisible(), c.mainShownAfter);
        }
    }
}

} // namespace
} // namespace velm::app
