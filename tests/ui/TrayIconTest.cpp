/*
 * Tests the tray icon wrapper: its still image, blinking through a list of images at a set
 * interval, whether the system tray icon is visible, the popup menu's default item on double
 * click, and the length limit on the hint. Blinking keeps a step counter that cycles through the
 * image list. The tests follow it through step and compare the shown icon by cache key. Switching
 * blinking off returns the still image at step zero, and emptying the images or making the icon
 * inactive also stops blinking.
 */
#include "ui/TrayIcon.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace velm::ui {
namespace {

// Each colour gives a distinct icon, so what is shown can be told apart.
QIcon solid(const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// A tray icon with a still image and three images to blink through, so that each step shows
// something of its own.
class TrayIconTest : public testing::Test {
protected:
    const QIcon still = solid(Qt::gray);
    const QList<QIcon> images{solid(Qt::red), solid(Qt::green), solid(Qt::blue)};
    TTrayIcon tray;

    void SetUp() override {
        tray.setIcon(still);
        tray.setIcons(images);
        tray.setInterval(100);
    }
    // Compares cache keys, so it checks that the icon set here is the one shown, not merely one
    // that looks alike.
    bool shows(const QIcon& icon) const { return tray.shownIcon().cacheKey() == icon.cacheKey(); }
    // Each wait stops at the first change: a step comes at most once per pass of the loop.
    bool waitForStep(int step) {
        // Runs the event loop until the step matches or five seconds pass; false means the step
        // never came.
        return QTest::qWaitFor([&] { return tray.step() == step; }, 5000);
    }
};

TEST_F(TrayIconTest, BlinkingShowsTheImagesInTurnEveryInterval) {
    EXPECT_EQ(tray.Interval(), 100);
    EXPECT_TRUE(shows(still));
    QElapsedTimer clock;
    clock.start();
    tray.setAnimated(true);
    EXPECT_TRUE(tray.Animated());
    // Switching on shows the first image at once, before any interval has passed.
    EXPECT_TRUE(shows(images[0]));
    // With three images the step wraps from 2 back to 0.
    for (int step : {1, 2, 0, 1}) {
        ASSERT_TRUE(waitForStep(step)) << step;
        EXPECT_TRUE(shows(images[step])) << step;
    }
    // Four steps of 100 ms; Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 380);
}

TEST_F(TrayIconTest, SwitchedOffItShowsTheStillImageWhicheverStepItWasAt) {
    // Switching off is tried at each step, including step 0 right after switching on.
    for (int steps : {0, 1, 2}) {
        tray.setAnimated(true);
        ASSERT_TRUE(waitForStep(steps)) << steps;
        tray.setAnimated(false);
        EXPECT_FALSE(tray.Animated()) << steps;
        // The step is reset, so the next start begins with the first image again.
        EXPECT_EQ(tray.step(), 0) << steps;
        EXPECT_TRUE(shows(still)) << steps;
    }
    // Stopped means stopped: no step comes after.
    QTest::qWait(250);
    EXPECT_TRUE(shows(still));
}

TEST_F(TrayIconTest, BlinkingNeedsImagesAndAnActiveIcon) {
    struct Case {
        const char* name;
        std::function<void()> action; // done while blinking
    };
    const Case cases[] = {
        {"Icons emptied",
         [&] {
             tray.setIcons({});
         }},
        {"Active switched off",
         [&] {
             tray.setActive(false);
         }},
    };
    for (const Case& c : cases) {
        // Each case first restores what blinking needs, because the previous case removed it.
        tray.setActive(true);
        tray.setIcons(images);
        tray.setAnimated(true);
        // Reaching step 1 proves that blinking was running before the action.
        ASSERT_TRUE(waitForStep(1)) << c.name;
        c.action();
        EXPECT_FALSE(tray.Animated()) << c.name;
        EXPECT_TRUE(shows(still)) << c.name;
    }
    // No images: switching on leaves it off.
    tray.setIcons({});
    tray.setAnimated(true);
    // Switching on is refused without images, so Animated reads back false.
    EXPECT_FALSE(tray.Animated());
    EXPECT_TRUE(shows(still));
}

TEST_F(TrayIconTest, ActiveDecidesWhetherTheIconIsInTheNotificationArea) {
    EXPECT_TRUE(tray.Active());
    EXPECT_TRUE(tray.systemTrayIcon().isVisible());
    tray.setActive(false);
    EXPECT_FALSE(tray.systemTrayIcon().isVisible());
    // Changing the image while inactive must not show the icon again.
    tray.setIcon(solid(Qt::black));
    EXPECT_FALSE(tray.systemTrayIcon().isVisible());
    tray.setActive(true);
    EXPECT_TRUE(tray.systemTrayIcon().isVisible());
    // Without an image there is nothing to show.
    TTrayIcon bare;
    // A tray icon that was never given an image stays hidden.
    EXPECT_FALSE(bare.systemTrayIcon().isVisible());
}

TEST_F(TrayIconTest, DoubleClickRunsTheMenusDefaultItem) {
    QMenu menu;
    QAction* open = menu.addAction("Open");
    menu.addAction("Close");
    menu.setDefaultAction(open);
    tray.setPopupMenu(&menu);
    EXPECT_EQ(tray.systemTrayIcon().contextMenu(), &menu);
    QSignalSpy runs(open, &QAction::triggered);
    // Emitting activated stands in for the user's clicks on the tray icon.
    auto click = [&](QSystemTrayIcon::ActivationReason reason) {
        emit tray.systemTrayIcon().activated(reason);
    };

    click(QSystemTrayIcon::Trigger);
    click(QSystemTrayIcon::Context);
    click(QSystemTrayIcon::MiddleClick);
    // Single, context and middle clicks run nothing.
    EXPECT_EQ(runs.count(), 0);
    click(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(runs.count(), 1);
    // A disabled default item is not triggered.
    open->setEnabled(false);
    click(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(runs.count(), 1);
    // Without a default item or a menu, nothing.
    menu.setDefaultAction(nullptr);
    click(QSystemTrayIcon::DoubleClick);
    tray.setPopupMenu(nullptr);
    click(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(runs.count(), 1);
}

TEST_F(TrayIconTest, HintIsCutTo63Characters) {
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // The hint is cut to 63 UTF-16 units, but a surrogate pair is never split. 62 letters plus the
    // two-unit face make 64 units, and the face would straddle the limit, so only the 62 letters
    // stay. With 61 letters the face ends at unit 63 and is kept, while the trailing e is cut.
    const std::pair<QString, QString> cases[] = {
        {QString(70, 'a'), QString(63, 'a')},
        {QString(63, 'b'), QString(63, 'b')},
        {"Velmora", "Velmora"},
        {QString(62, 'c') + smile, QString(62, 'c')},
        {QString(61, 'd') + smile + "e", QString(61, 'd') + smile},
    };
    for (const auto& [hint, shown] : cases) {
        tray.setHint(hint);
        EXPECT_EQ(tray.Hint(), shown);
        // The cut hint is also what the system tray icon shows as its tool tip.
        EXPECT_EQ(tray.systemTrayIcon().toolTip(), shown);
    }
}

} // namespace
} // namespace velm::ui
