/*
 * Tests the main window and the windows it opens, each test on freshly created forms over a
 * scratch registry, with the main window shown and exposed. Layout checks measure widgets in
 * client coordinates below the menu bar through bounds. Toolbar tests drag bars with real mouse
 * events through dragToolbar, then use expectOneRow to check that all five bars sit in one
 * unbroken row and that the central controls kept the positions snapshotted by controlBounds.
 * Modal windows are driven from zero-delay timers queued before the call that opens them, because
 * that call returns only when the modal loop ends. TearDown destroys the forms and clears the
 * message answerer.
 */
#include "app/AboutBox.h"
#include "app/Forms.h"
#include "app/Version.h"
#include "app/velmorafrm.h"
#include "support/OpenedUrls.h"
#include "support/QtPrinters.h"
#include "support/TempRegistry.h"
#include "tools/alarm/Form1.h"
#include "tools/calculators/CalcDialog.h"
#include "tools/calculators/CalcDialogForm.h"
#include "ui/ClockPanel.h"
#include "ui/Controls.h"
#include "ui/FadeBanner.h"
#include "ui/LinkLabel.h"
#include "ui/MessageBoxes.h"
#include "ui/Toolbars.h"

#include "ui/ClipboardViewer.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace velm::app {
namespace {

using test::OpenedUrls;

// Gives createForms only the store and the program path, not the start and tray hooks that
// FormsFixture passes.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        createForms({*store.registry, "/opt/velmora/velm"});
        main = forms().velmorafrm;
        // The window must be shown and exposed before geometry, mapTo and isVisible checks mean
        // anything.
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    void TearDown() override {
        destroyForms();
        ui::setMessageAnswerer(nullptr);
    }

    // Finds a widget of type T by object name anywhere under the main window. A miss is reported
    // with its name but does not stop the test, so callers that go on to use the pointer check it
    // first with ASSERT_TRUE.
    template <typename T> T* child(const char* name) {
        T* found = main->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Bounds in client coordinates: below the menu bar, docks included; controls inside a
    // group box relative to the box.
    QRect bounds(QWidget* w) {
        // Inside a group box the geometry is already relative to the box, which is how the
        // expected bounds for buttons in GroupBox2 and GroupBox1 are written.
        if (qobject_cast<QGroupBox*>(w->parentWidget()))
            return w->geometry();
        // Maps the widget's corner into the main window and then lifts it by the menu bar's
        // height, so that y 0 is the top of the dock. For example, with a 20-pixel menu bar a
        // toolbar at main-window y 20 gets a top of 0.
        const QPoint origin = w->mapTo(main, QPoint(0, 0)) - QPoint(0, main->MainMenu1->height());
        return QRect(origin, w->size());
    }

    // Drags `bar` by its grip, as a user would, and drops it with the pointer at `to` (client
    // coordinates); `whileHeld` looks at the window before the drop.
    void dragToolbar(QToolBar* bar, QPoint to, const std::function<void()>& whileHeld = {}) {
        // Four pixels in from the left edge, halfway down, is where a horizontal toolbar's drag
        // handle sits.
        const QPoint grip(4, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        const QPoint from = bar->mapToGlobal(grip);
        // Adds the menu height back to turn client coordinates into main-window coordinates before
        // going global.
        const QPoint target = main->mapToGlobal(to + QPoint(0, main->MainMenu1->height()));
        // Eight equal steps with 10 ms pauses give Qt a drag that passes its start distance and
        // gets tracked all the way. For a move of (200, 220), step 4 is at from + (100, 110).
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(bar, bar->mapFromGlobal(from + (target - from) * step / 8));
            QTest::qWait(10);
        }
        QTest::qWait(300); // held a moment, as a person does: Qt's animations end
        if (whileHeld)
            whileHeld();
        // The release point is mapped from global because the bar may have moved or floated under
        // the pointer during the drag.
        QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFromGlobal(target));
    }

    // The toolbars are in one row at the top, ordered as `expected`, and the controls below
    // are at `controls`.
    void expectOneRow(const std::vector<std::string>& expected, const QList<QRect>& controls) {
        // Each bar must be docked, at top 0, exactly one row tall, and without a toolbar break
        // before it, which puts all five in the first row.
        std::vector<QToolBar*> bars;
        for (const char* name : {"Toolbar1", "Toolbar2", "Toolbar3", "Toolbar4", "Toolbar5"}) {
            auto* bar = child<QToolBar>(name);
            EXPECT_FALSE(bar->isFloating()) << name;
            EXPECT_EQ(bounds(bar).top(), 0) << name;
            EXPECT_EQ(bar->height(), kRowHeight) << name;
            EXPECT_FALSE(main->toolBarBreak(bar)) << name;
            bars.push_back(bar);
        }
        // Sorting by x turns the bars into their left-to-right order so it can be compared by
        // name.
        std::sort(bars.begin(), bars.end(),
                  [](QToolBar* a, QToolBar* b) { return a->x() < b->x(); });
        std::vector<std::string> order;
        for (QToolBar* bar : bars)
            order.push_back(bar->objectName().toStdString());
        EXPECT_EQ(order, expected);
        EXPECT_EQ(controlBounds(), controls) << "controls moved";
    }

    // Lists every descendant of the central widget in findChildren order, with the central widget
    // itself last. Two snapshots of an unchanged widget tree therefore compare element by element.
    QList<QRect> controlBounds() {
        QList<QRect> all;
        for (QWidget* w : main->centralWidget()->findChildren<QWidget*>())
            all << bounds(w);
        return all << bounds(main->centralWidget());
    }

    // Every toolbar in the row must be exactly the main window's dock height.
    static constexpr int kRowHeight = Tvelmorafrm::kDockHeight;
    test::TempRegistry store;
    Tvelmorafrm* main = nullptr;
};

// Fifteen windows, created in this order with these titles. After setup only index 0, the main
// window, is visible.
TEST_F(MainWindowTest, WindowsAreCreatedOnceInTheirOrderAndOnlyTheMainWindowShows) {
    const std::pair<const char*, const char*> expected[] = {
        {"velmorafrm", "Velmora! 2"},
        {"AboutBox", "About"},
        {"UsrFrmMain", "User Defined"},
        {"ZipWiz", "Zip File Master"},
        {"CreateZip", "Create New Zip File"},
        {"AddPass", "Password"},
        {"Clean", "Clean Disk"},
        {"Form1", "Set Alarm"},
        {"Form3", "Download Calculator"},
        {"cool2", "Quick ZIP self Extractor Builder"},
        {"ChessMain", "Rookwyn 2"},
        {"GameConfigMain", "Game Options"},
        {"crypt", "Velm Encrypt - Decrypt "},
        {"extract", "Extract Files."},
        {"Form4", "Velm Launch Toolbar"},
    };
    const auto windows = formsInCreationOrder();
    ASSERT_EQ(windows.size(), std::size(expected));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(windows[i]->objectName(), expected[i].first);
        EXPECT_EQ(windows[i]->windowTitle(), expected[i].second);
        EXPECT_EQ(windows[i]->isVisible(), i == 0) << expected[i].first;
    }
}

TEST_F(MainWindowTest, ControlsHaveTheirCaptionsAndBounds) {
    struct Control {
        const char* name;
        const char* caption;
        QRect bounds;
    };
    // Rectangles are in client coordinates, except for buttons inside a group box, which are
    // relative to the box. ClipboardViewer1 shares GroupBox2's rectangle and starts hidden, as
    // checked below.
    const Control controls[] = {
        {"GroupBox2", "Features", {32, 48, 177, 185}},
        {"Button5", "Clear Docs.", {13, 24, 148, 25}},
        {"Button9", "Launch Explorer", {13, 56, 148, 25}},
        {"Button4", "Empty Recycle", {13, 88, 148, 25}},
        {"Button7", "Control Panel", {13, 120, 148, 25}},
        {"Button6", "Modify User Defines", {13, 152, 148, 25}},
        {"ClipboardViewer1", nullptr, {32, 48, 177, 185}},
        {"Button3", "View Clipboard", {232, 56, 83, 33}},
        {"Button8", "Hide Taskbar", {232, 104, 83, 33}},
        {"Button2", "Calculator", {232, 152, 83, 33}},
        {"Button17", "Rookwyn 2", {232, 200, 83, 33}},
        {"GroupBox1", nullptr, {328, 48, 249, 89}},
        {"Button1", "Zip File Master", {8, 24, 113, 25}},
        {"Button10", "Clean Disk", {128, 24, 113, 25}},
        {"Button12", "Download Calculator", {8, 56, 113, 25}},
        {"Button16", "Velm Encrypt - Decrypt", {128, 56, 113, 25}},
        {"Clock1", nullptr, {327, 144, 138, 49}},
        {"Button11", "Set Alarm", {472, 144, 105, 25}},
        {"CheckBox1", "Show Velm Launch Toolbar on Minimize", {328, 200, 249, 17}},
        {"Edit1", "notepad.exe", {56, 240, 121, 21}},
        {"Button14", "Velm Launch", {72, 264, 75, 25}},
        {"Button13", "Minimize", {160, 208, 137, 33}},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* w = child<QWidget>(c.name);
        ASSERT_TRUE(w);
        EXPECT_EQ(bounds(w), c.bounds);
        // A null caption means only the bounds are checked.
        if (!c.caption)
            continue;
        QString caption;
        // The caption comes from the button text, the group box title or the line edit text. Any
        // other widget type leaves it empty and fails against a non-null caption.
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            caption = button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            caption = box->title();
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            caption = edit->text();
        EXPECT_EQ(caption, c.caption);
    }
    EXPECT_EQ(child<QLabel>("Label1")->text(), "Alarm Not Active");
    EXPECT_EQ(bounds(child<QLabel>("Label1")).topLeft(), QPoint(480, 176));
    EXPECT_EQ(bounds(main->LinkLabel1).topLeft(), QPoint(384, 248));
    EXPECT_EQ(main->LinkLabel1->address(), kMakerWebsite);

    EXPECT_FALSE(main->ClipboardViewer1->isVisible());
    EXPECT_FALSE(main->Button13->isVisible());
    // Button13 starts hidden but is still the default button.
    EXPECT_TRUE(main->Button13->isDefault());
    EXPECT_TRUE(main->CheckBox1->isChecked());
    EXPECT_EQ(main->font().pixelSize(), 11);
    EXPECT_EQ(main->Clock1->font().pixelSize(), 19);
    EXPECT_EQ(main->Clock1->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x80));
    EXPECT_TRUE(main->Clock1->TwelveHour());
    EXPECT_FALSE(main->Clock1->LeadingZero());
    EXPECT_EQ(main->Button16->palette().color(QPalette::ButtonText), QColor(0x00, 0xff, 0xff));
    // The client area is 589 by 312 below the menu bar, and the window offers no minimize or
    // maximize box.
    EXPECT_EQ(main->size(), QSize(589, 312 + main->MainMenu1->height()));
    EXPECT_FALSE(main->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// The lookups are scoped to each bar, so a name such as ToolbarButton12 means this window's Set
// Alarm button and not the one on the launch toolbar.
TEST_F(MainWindowTest, ToolbarsStandInTheTopDockWithTheirButtonsAndHints) {
    struct Bar {
        const char* name;
        const char* caption;
        int left;
        std::vector<std::pair<const char*, const char*>> buttons; // name, hint
    };
    // Left edges are in client coordinates: 0, 77, 250, 327 and 468. Each bar's buttons are listed
    // left to right, and the x check below enforces that order.
    const Bar bars[] = {
        {"Toolbar3",
         "Empty Toolbar",
         0,
         {{"ToolbarButton7", "Clear Documents Menu"}, {"ToolbarButton6", "Empty Recycle Bin"}}},
        {"Toolbar2",
         "User Defined Toolbar",
         77,
         {{"ToolbarButton5", "Modify User Defines"},
          {"Ud1", ""},
          {"Ud2", ""},
          {"Ud3", ""},
          {"UD4", ""}}},
        {"Toolbar4",
         "Explorer Toolbar",
         250,
         {{"ToolbarButton9", "Add Velmora to StartUp Menu"},
          {"ToolbarButton8", "View / Hide Clipboard"}}},
        {"Toolbar5",
         "Tools Toolbar",
         327,
         {{"ToolbarButton16", "Clean Disk"},
          {"ToolbarButton15", "Zip File Master"},
          {"ToolbarButton14", "Download Calculator"},
          {"ToolbarButton12", "Set Alarm"}}},
        {"Toolbar1",
         "Misc. Toolbar",
         468,
         {{"ToolbarButton4", "Calculator"},
          {"ToolbarButton3", "Blink Icon"},
          {"ToolbarButton1", "Minimize"}}},
    };
    for (const Bar& bar : bars) {
        SCOPED_TRACE(bar.name);
        auto* toolbar = child<QToolBar>(bar.name);
        ASSERT_TRUE(toolbar);
        EXPECT_EQ(toolbar->windowTitle(), bar.caption);
        EXPECT_EQ(main->toolBarArea(toolbar), Qt::TopToolBarArea);
        EXPECT_EQ(toolbar->allowedAreas(), Qt::TopToolBarArea);
        EXPECT_TRUE(toolbar->isFloatable());
        EXPECT_EQ(bounds(toolbar).left(), bar.left);
        EXPECT_EQ(bounds(toolbar).top(), 0);
        // Starting at -1 lets a first button at x 0 pass the strictly-greater check.
        int previousLeft = -1;
        for (const auto& [name, hint] : bar.buttons) {
            auto* button = toolbar->findChild<QToolButton*>(name);
            ASSERT_TRUE(button) << name;
            EXPECT_EQ(button->toolTip(), hint);
            EXPECT_EQ(button->size(), QSize(32, 32));
            EXPECT_TRUE(button->isVisible()) << name << " is in the overflow menu";
            EXPECT_GT(button->x(), previousLeft);
            previousLeft = button->x();
        }
    }
    // Before the program slots are loaded the slot buttons show only their numbers.
    EXPECT_EQ(main->Ud1->text(), "1");
    EXPECT_EQ(main->UD4->text(), "4");
    EXPECT_TRUE(main->Ud1->icon().isNull());
}

// A toolbar dropped just below the row (where Qt would open a second one) joins the row where
// it was dropped along it, and the controls below the dock stay where they are.
struct DropCase {
    // Names the case in test output, through PrintTo and the instantiation's name generator.
    const char* name;
    const char* moved;
    bool floatFirst; // dragged out to float, then back from there
    int dropAt;      // where the pointer is dropped: along the row,
    int below;       // and below it
    // The expected left-to-right order of all five bars after the drop.
    std::vector<const char*> order;
};

// Without this, gtest would print the parameter as raw bytes.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class ToolbarDropTest : public MainWindowTest, public testing::WithParamInterface<DropCase> {};

TEST_P(ToolbarDropTest, ToolbarDroppedBelowTheRowJoinsTheRowWhereDropped) {
    const DropCase& c = GetParam();
    // The snapshot is taken before any drag, so both the hover check and the final check compare
    // against the untouched layout.
    const QList<QRect> controls = controlBounds();
    auto* moved = child<QToolBar>(c.moved);
    // Drags the bar into the central area first and waits until it floats and shows its caption,
    // so the drop below starts from a floating bar.
    if (c.floatFirst) {
        dragToolbar(moved, QPoint(300, 250));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return moved->isFloating() && qobject_cast<ui::DockToolbar*>(moved)->showsCaption();
        }));
    }
    // The pointer is released `below` pixels under the row at x `dropAt`. While the bar is still
    // held, a second-row placeholder from Qt would push the controls down, which the hover check
    // catches.
    dragToolbar(moved, QPoint(c.dropAt, kRowHeight + c.below),
                [&] { EXPECT_EQ(controlBounds(), controls) << "a second row is offered"; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !moved->isFloating(); }));
    // Waits 50 ms so the row has settled after the docking animation.
    QTest::qWait(50); // the row settles after the docking animation
    expectOneRow({c.order.begin(), c.order.end()}, controls);
}

// Qt would open a second row for each of these drops.
INSTANTIATE_TEST_SUITE_P(
    Drops, ToolbarDropTest,
    testing::Values(DropCase{"LastToFirst",
                             "Toolbar1",
                             false,
                             30,
                             20,
                             {"Toolbar1", "Toolbar3", "Toolbar2", "Toolbar4", "Toolbar5"}},
                    DropCase{"FirstToLast",
                             "Toolbar3",
                             false,
                             560,
                             4,
                             {"Toolbar2", "Toolbar4", "Toolbar5", "Toolbar1", "Toolbar3"}},
                    DropCase{"IntoTheMiddle",
                             "Toolbar5",
                             false,
                             120,
                             40,
                             {"Toolbar3", "Toolbar5", "Toolbar2", "Toolbar4", "Toolbar1"}},
                    DropCase{"FloatingBackIntoTheMiddle",
                             "Toolbar2",
                             true,
                             200,
                             70,
                             {"Toolbar3", "Toolbar4", "Toolbar2", "Toolbar5", "Toolbar1"}}),
    [](const testing::TestParamInfo<DropCase>& info) { return info.param.name; });

// Should Qt dock a toolbar into a row of its own all the same, the row is folded into the
// first one, where the toolbar was dropped along it.
TEST_F(MainWindowTest, ToolbarDockedIntoARowOfItsOwnJoinsTheFirstRow) {
    const QList<QRect> controls = controlBounds();
    QToolBar* bar = main->Toolbar2;
    // The grip is 4 pixels in, so the floating bar's left edge ends at 196.
    dragToolbar(bar, QPoint(200, 250)); // floats with its left at 196
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isFloating(); }));
    // What Qt does at the end of a drop into a new row.
    main->addToolBarBreak(Qt::TopToolBarArea);
    main->addToolBar(Qt::TopToolBarArea, bar);
    ASSERT_TRUE(main->toolBarBreak(bar));
    emit bar->topLevelChanged(false);

    // The window must remove the break on its own, in answer to the signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->toolBarBreak(bar); }));
    QTest::qWait(50);
    // Toolbar2 lands between Toolbar4 and Toolbar5, by where it was dropped along the row.
    expectOneRow({"Toolbar3", "Toolbar4", "Toolbar2", "Toolbar5", "Toolbar1"}, controls);
    // Docked again, the bar takes the width for five buttons and exactly the row height.
    EXPECT_EQ(bar->size(), QSize(ui::toolbarWidth(5), kRowHeight));
}

// A floating toolbar has a caption with a close box. Closing it leaves its View item checked;
// the next click on the item shows the toolbar again and keeps the mark.
TEST_F(MainWindowTest, FloatingToolbarClosesFromItsCaption) {
    QToolBar* bar = main->Toolbar5;
    dragToolbar(bar, QPoint(300, 250));
    auto* closeBox = bar->findChild<QAbstractButton*>("CloseBox");
    ASSERT_TRUE(closeBox);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isFloating() && closeBox->isVisible(); }));
    // The caption shows the title whole, left of the close box, and the buttons all show.
    const int titleWidth = QFontMetrics(ui::layoutFont(11)).horizontalAdvance(bar->windowTitle());
    EXPECT_GT(closeBox->x(), titleWidth);
    EXPECT_LE(closeBox->geometry().right(), main->ToolbarButton16->x());
    for (QToolButton* button : {main->ToolbarButton16, main->ToolbarButton12})
        EXPECT_TRUE(button->isVisible() && bar->rect().contains(button->geometry()));

    // Closing from the caption hides the bar but leaves ToolsToolbar1 checked. Triggering the item
    // then shows the bar again, still floating and still checked, so the item follows the bar's
    // visibility rather than its own mark.
    QTest::mouseClick(closeBox, Qt::LeftButton);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(main->ToolsToolbar1->isChecked());
    main->ToolsToolbar1->trigger();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->isFloating());
    EXPECT_TRUE(main->ToolsToolbar1->isChecked());

    // Docked again, the caption is gone and the grip is back.
    dragToolbar(bar, QPoint(400, kRowHeight / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->isFloating(); }));
    EXPECT_FALSE(closeBox->isVisible());
    // Docked, the bar is four buttons wide and one row tall.
    EXPECT_EQ(bar->size(), QSize(ui::toolbarWidth(4), kRowHeight));
}

// The layout's "MS Sans Serif" is a narrow sans; a caption shrinks only where it would not fit
// otherwise, and never below 10 pixels.
TEST_F(MainWindowTest, ButtonCaptionsAreWholeAndReadable) {
    // Only Button16 may drop to 10 pixels; every other caption keeps 11.
    const QStringList shrunk = {"Button16"}; // "Velm Encrypt - Decrypt"
    const auto buttons = main->centralWidget()->findChildren<QAbstractButton*>();
    // Seventeen buttons in the central widget, counting CheckBox1.
    ASSERT_EQ(buttons.size(), 17);
    for (QAbstractButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QFont font = button->font();
        // The font must resolve to this family on the test machine; the assertion checks what was
        // resolved, not what was requested.
        EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
        EXPECT_EQ(font.pixelSize(), shrunk.contains(button->objectName()) ? 10 : 11);
        QStyleOptionButton option;
        option.initFrom(button);
        // The caption's advance must fit the style's content rectangle, which for a check box
        // excludes the indicator.
        const auto area = qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents
                                                           : QStyle::SE_PushButtonContents;
        const QRect room = button->style()->subElementRect(area, &option, button);
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(button->text()), room.width())
            << button->text().toStdString() << " is cut";
    }
    EXPECT_EQ(QFontInfo(main->font()).family(), "Liberation Sans");
}

TEST_F(MainWindowTest, MenuHasItsItemsWithTheViewItemsChecked) {
    // Four top-level entries. Minimize is a direct action with no submenu.
    const QList<QAction*> top = main->MainMenu1->actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->text(), "&Minimize");
    EXPECT_EQ(top[0]->menu(), nullptr);
    EXPECT_EQ(top[1]->text(), "&File");
    EXPECT_EQ(top[2]->text(), "&View");
    EXPECT_EQ(top[3]->text(), "&Help");
    EXPECT_EQ(main->Exit1->text(), "E&xit");
    QStringList view;
    // Every View item starts checked, one for each of the five toolbars.
    for (QAction* item : main->Vie1->actions()) {
        view << item->text();
        EXPECT_TRUE(item->isChecked());
    }
    EXPECT_EQ(view, (QStringList{"&Empty Toolbar", "&User Defined Bar", "E&xplorer Toolbar",
                                 "&Misc. Bar", "&Tools Toolbar"}));
    // The Help menu holds three entries, with a separator between Contents and About.
    const QList<QAction*> help = main->help1->actions();
    ASSERT_EQ(help.size(), 3);
    EXPECT_EQ(help[0]->text(), "&Contents");
    EXPECT_TRUE(help[1]->isSeparator());
    EXPECT_EQ(help[2]->text(), "&About");
}

TEST_F(MainWindowTest, ViewItemsToggleTheirToolbarByItsVisibility) {
    // Each View item is paired with the toolbar it controls; note that N4 controls Toolbar2.
    const std::pair<QAction*, QToolBar*> pairs[] = {{main->EmptyToolbar1, main->Toolbar3},
                                                    {main->N4, main->Toolbar2},
                                                    {main->ExplorerToolbar1, main->Toolbar4},
                                                    {main->MiscBar1, main->Toolbar1},
                                                    {main->ToolsToolbar1, main->Toolbar5}};
    // Snapshots GroupBox2's position before any bar is hidden. processEvents then lets the layout
    // run, and the box must not move even with all five bars hidden.
    const QPoint groupBoxAt = main->GroupBox2->mapTo(main, QPoint(0, 0));
    for (const auto& [item, bar] : pairs) {
        item->trigger();
        EXPECT_FALSE(bar->isVisible()) << bar->objectName().toStdString();
        EXPECT_FALSE(item->isChecked());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(main->GroupBox2->mapTo(main, QPoint(0, 0)), groupBoxAt) << "controls moved";
    for (const auto& [item, bar] : pairs) {
        item->trigger();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(item->isChecked());
    }
    // A toolbar closed behind the menu's back: the next click shows it and keeps the mark.
    main->Toolbar4->hide();
    ASSERT_TRUE(main->ExplorerToolbar1->isChecked());
    main->ExplorerToolbar1->trigger();
    EXPECT_TRUE(main->Toolbar4->isVisible());
    EXPECT_TRUE(main->ExplorerToolbar1->isChecked());
}

// The clock starts in twelve-hour mode, so one click turns it off while the face stays digital.
TEST_F(MainWindowTest, ClockClickTogglesTwelveHourAndDoubleClickAlsoTheFace) {
    ui::TClockPanel* clock = main->Clock1;
    QTest::mouseClick(clock, Qt::LeftButton);
    EXPECT_FALSE(clock->TwelveHour());
    EXPECT_EQ(clock->ShowMode(), ui::TClockShowMode::scDigital);

    // A double click arrives as press, release, double-click, release: one click plus the
    // double click.
    QTest::mousePress(clock, Qt::LeftButton);
    QTest::mouseRelease(clock, Qt::LeftButton);
    QTest::mouseDClick(clock, Qt::LeftButton);
    EXPECT_TRUE(clock->TwelveHour());
    EXPECT_EQ(clock->ShowMode(), ui::TClockShowMode::scAnalog);
}

// With no leading zero, hour 9 prints as "9". Hour 21 prints as 9 with the pm text, and hour 0
// prints as 12 with the am text. Minutes and seconds always take two digits. In 24-hour mode with
// a leading zero and no seconds, 9:05 prints as "09:05".
TEST(ClockPanelTest, DigitalText) {
    ui::TClockPanel clock;
    clock.setTwelveHour(true);
    clock.setLeadingZero(false);
    const QLocale locale;
    EXPECT_EQ(clock.digitalText(QTime(9, 5, 7)), "9:05:07 " + locale.amText());
    EXPECT_EQ(clock.digitalText(QTime(21, 5, 7)), "9:05:07 " + locale.pmText());
    EXPECT_EQ(clock.digitalText(QTime(0, 30, 0)), "12:30:00 " + locale.amText());
    clock.setTwelveHour(false);
    clock.setLeadingZero(true);
    clock.setShowSeconds(false);
    EXPECT_EQ(clock.digitalText(QTime(9, 5, 7)), "09:05");
}

TEST_F(MainWindowTest, HelpContentsOpensThePageOfTheCurrentFolderOnly) {
    OpenedUrls opened({"file"});
    test::TempDir dir;
    const QString before = QDir::currentPath();
    // Switches the working directory to an empty temporary folder; Contents1 looks for
    // help/index.html under the working directory.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path().string())));

    main->Contents1->trigger(); // no page here: nothing opens
    EXPECT_TRUE(opened.urls.isEmpty());

    std::filesystem::create_directories(dir.path() / "help");
    std::ofstream(dir.path() / "help" / "index.html") << "<html></html>";
    main->Contents1->trigger();
    // The old directory is restored before the ASSERTs, so a failing assertion cannot leave the
    // process in the temporary folder.
    QDir::setCurrent(before);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(),
              QString::fromStdString((dir.path() / "help" / "index.html").string()));
}

// One click opens kMakerWebsite exactly once, and the label shows a pointing-hand cursor.
TEST_F(MainWindowTest, LinkLabelOpensTheMakersSite) {
    OpenedUrls opened({"https"});
    QTest::mouseClick(main->LinkLabel1, Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl(kMakerWebsite));
    EXPECT_EQ(main->LinkLabel1->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MainWindowTest, StartupRegistersTheProgramAndReadsItBackAsShortcutTarget) {
    // The shortcut target is the program path given to createForms.
    EXPECT_EQ(main->Shortcuts1.RunProgram, "/opt/velmora/velm");
    // The registry key path is built from the current user's name. That name must not be the
    // generic "Velmora User".
    EXPECT_EQ(main->AMReg1.keyPath(),
              "\\Software\\Quillet Software\\Velmora 2.0\\" + main->AMReg1.User() + "\\");
    EXPECT_NE(main->AMReg1.User(), "Velmora User");
    // The deferred load runs once, a quarter second after start.
    EXPECT_EQ(main->Timer2->interval(), 250);
    // Waits up to 2 s for Timer2 to stop, which shows it fired once and did not repeat.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->Timer2->isActive(); }, 2000));
}

TEST_F(MainWindowTest, AboutBoxShowsTheBuildAndDissolvesOnlyIfItStaysActive) {
    TAboutBox* about = forms().AboutBox;
    bool checked = false;
    // Runs inside the About box's modal loop, because the timer is queued before About1 opens it.
    // It checks the 2500 ms timer, fills the build label through FormActivate and clicks OK so
    // that trigger returns.
    QTimer::singleShot(0, about, [&] {
        checked = true;
        EXPECT_TRUE(about->isVisible());
        EXPECT_TRUE(about->isModal());
        EXPECT_TRUE(about->Timer1->isActive());
        EXPECT_EQ(about->Timer1->interval(), 2500);
        about->FormActivate();
        EXPECT_EQ(about->Label1->text(), QString("Build Number %1").arg(kBuildNumber));
        QTest::mouseClick(about->OKButton, Qt::LeftButton);
    });
    main->About1->trigger();
    EXPECT_TRUE(checked);
    // Closing the box also stops Timer1.
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(about->Timer1->isActive());

    // Deactivating before the timer fires stops it and starts no dissolve.
    about->FormActivate();
    about->FormDeactivate(); // left within the 2.5 s: no dissolve
    EXPECT_FALSE(about->Timer1->isActive());
    EXPECT_FALSE(about->FadeBanner1->running());

    about->FormActivate();
    // Calls the timeout handler directly instead of waiting 2.5 s. The banner must then run to its
    // end within 5 s and rest on picture 1.
    about->Timer1Timer();
    EXPECT_FALSE(about->Timer1->isActive());
    EXPECT_TRUE(about->FadeBanner1->running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !about->FadeBanner1->running(); }, 5000));
    EXPECT_EQ(about->FadeBanner1->shownPicture(), 1);
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProgramWhateverElseIsOpen) {
    // The last created window is the launch toolbar. It is shown so that another window is open
    // when Exit runs.
    QWidget* toolbar = formsInCreationOrder().back();
    toolbar->show();
    // Exit is triggered from inside the event loop, and exec must return 0. The guard makes exec
    // return 7 after 5 s, so a program that does not end fails the test instead of hanging it.
    QTimer::singleShot(0, main, [this] { main->Exit1->trigger(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(main->isVisible());
}

// The Calculator button runs the pocket calculator modally over the main window.
TEST_F(MainWindowTest, CalculatorButtonRunsCalcDialog1) {
    bool opened = false;
    // Runs inside the calculator's modal loop. It checks that the calculator's parent is the main
    // window, types 5 and presses OK, after which CalcDialog1 must report 5.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<tools::TCalcDialogForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        opened = true;
        EXPECT_EQ(form->parentWidget(), main);
        QTest::keyClicks(form, "5");
        auto* ok = form->findChild<QPushButton*>("OKButton");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    main->Button2->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(main->CalcDialog1->Value(), 5);
    EXPECT_NE(main->SimpleCalcDialog1, nullptr);
}

// Both Set Alarm buttons open the alarm window, whose commands write the status line; the
// clock's ring comes back to the window with SNOOZE focused.
TEST_F(MainWindowTest, SetAlarmOpensForm1AndItsCommandsWriteTheStatusLine) {
    // Each row gives an opener, the alarm window's command, and the status text and colour
    // expected afterwards: Button1 gives red Activated, Button4 green Snoozing, and Button2 black
    // Not Active. Both the Set Alarm button and ToolbarButton12 open the window.
    tools::TForm1* alarm = forms().Form1;
    EXPECT_EQ(main->Label1->text(), "Alarm Not Active");
    const struct {
        QAbstractButton* opener;
        QPushButton* command;
        const char* status;
        QColor colour;
    } rows[] = {
        {main->Button11, alarm->Button1, "Alarm Activated", QColor(255, 0, 0)},
        {main->ToolbarButton12, alarm->Button4, "Alarm Snoozing", QColor(0, 128, 0)},
        {main->Button11, alarm->Button2, "Alarm Not Active", QColor(0, 0, 0)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.status);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            opened = QApplication::activeModalWidget() == alarm;
            QTest::mouseClick(r.command, Qt::LeftButton);
        });
        r.opener->click();
        EXPECT_TRUE(opened);
        EXPECT_FALSE(alarm->isVisible());
        EXPECT_EQ(main->Label1->text(), r.status);
        EXPECT_EQ(main->Label1->palette().color(QPalette::WindowText), r.colour);
        // pos is relative to the central widget, which sits below the dock, so client y 176
        // becomes 176 minus the dock height.
        EXPECT_EQ(main->Label1->pos(), QPoint(480, 176 - Tvelmorafrm::kDockHeight));
        // The label is as wide as its size hint, so even the longest status text is not clipped.
        EXPECT_EQ(main->Label1->width(), main->Label1->sizeHint().width()); // nothing cut
    }

    // Emitting Alarm directly rings the clock. The ring must bring the alarm window up modally
    // with Button4 focused and the clock's alarm already off.
    main->Clock1->setAlarmEnabled(true);
    bool rang = false;
    QTimer::singleShot(0, [&] {
        rang = QApplication::activeModalWidget() == alarm;
        EXPECT_EQ(alarm->focusWidget(), alarm->Button4);
        EXPECT_FALSE(main->Clock1->AlarmEnabled());
        QTest::mouseClick(alarm->Button2, Qt::LeftButton);
    });
    emit main->Clock1->Alarm();
    EXPECT_TRUE(rang);
}

// The whole road: Start Timer sets the clock's alarm, and the clock's ticks ring it.
TEST_F(MainWindowTest, TheClockRingsTheAlarmThatStartTimerSet) {
    tools::TForm1* alarm = forms().Form1;
    QDateTime now(QDate(2026, 12, 13), QTime(9, 0, 0));
    // The clock reads its time from `now`, so each Tick sees exactly the time the test sets.
    main->Clock1->setTimeSource([&] { return now; });
    QStringList messages;
    // Message boxes are answered here with Ok and recorded as "title: text".
    ui::setMessageAnswerer([&](const ui::MessageRequest& r) {
        messages.append(r.title + ": " + r.text);
        return QMessageBox::Ok;
    });
    alarm->CheckBox2->setChecked(false); // "No Message" off
    alarm->Edit1->setText("Stand-up meeting");
    // The alarm is set 10 s after the fixed start time. Clicking Start Timer inside the modal loop
    // arms the clock.
    alarm->DateTimePicker1->setTime(QTime(9, 0, 10));
    QTimer::singleShot(0, [&] { QTest::mouseClick(alarm->Button1, Qt::LeftButton); });
    main->Button11->click();
    ASSERT_TRUE(main->Clock1->AlarmEnabled());

    int rings = 0;
    QObject::connect(main->Clock1, &ui::TClockPanel::Alarm, [&] { ++rings; });
    // At 9:00:00 the alarm is still 10 s away, so this tick must not ring.
    main->Clock1->Tick();
    EXPECT_EQ(rings, 0) << "rang before its time";

    bool shown = false;
    // Runs inside the alarm window's modal loop, which the ringing tick opens. An extra tick there
    // must not ring again, and Button2 then turns the alarm off.
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget() == alarm;
        main->Clock1->Tick(); // a tick while the ring's window is open rings nothing more
        QTest::mouseClick(alarm->Button2, Qt::LeftButton);
    });
    // Moving the time to exactly 9:00:10 makes the next tick ring once, with one message box
    // carrying the entered text.
    now = now.addSecs(10);
    main->Clock1->Tick();
    EXPECT_EQ(rings, 1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(messages, QStringList{"Alarm!: Stand-up meeting"});
    EXPECT_EQ(main->Label1->text(), "Alarm Not Active");
}

} // namespace
} // namespace velm::app
