// The options dialog: its controls, what takes effect at once and what with OK, and saving
// and restoring options files through the file dialogs.

#include "ChessWindowFixture.h"
#include "support/FileContents.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace velm::chess {
namespace {

// Checks the freshly built dialog before any click: its name, title, fixed size, tabs placed at
// the bottom in this order, the caption and states of every control, the length list, and the OK
// button.
TEST_F(ChessWindowTest, OptionsDialogHasItsControlsAndStartingStates) {
    EXPECT_EQ(options.objectName(), "GameConfigMain");
    EXPECT_EQ(options.windowTitle(), "Game Options");
    EXPECT_EQ(options.size(), QSize(427, 300));
    EXPECT_EQ(options.PageControl1->tabPosition(), QTabWidget::South);
    QStringList tabs;
    for (int i = 0; i < options.PageControl1->count(); ++i)
        tabs << options.PageControl1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Timed Game", "Vs. Computer", "Colors", "Save / Load"}));

    // Each row names a control by object name and the tab page it must sit on. findChild searches
    // only that page, so a control moved to another tab fails the ASSERT_NE. The timed-game and
    // computer-play choices start disabled because the boxes that enable them start unchecked.
    const struct {
        const char* name;
        int tab;
        QString caption;
        bool checked;
        bool enabled;
    } controls[] = {
        {"TimeGame", 0, "Enable Timed Game", false, true},
        {"ShowMessg", 0, "Show Message When Time Up", true, false},
        {"BlinkCapt", 0, "Blink Caption When Time Up", false, false},
        {"Compuplay", 1, "Enable Computer Play", false, true},
        {"PlayBlack", 1, "Computer Plays Black", true, false},
        {"PlayWhite", 1, "Computer Plays White", false, false},
        {"Label3", 1, "NOTE: White always gets first move", false, true},
        {"RadioButton1", 2, "Background Green", false, true},
        {"RadioButton2", 2, "Background Red", false, true},
        {"RadioButton3", 2, "Background Blue", false, true},
        {"RadioButton4", 2, "Background Yellow", false, true},
        {"RadioButton5", 2, "Background Transparent", false, true},
        {"CheckBox1", 2, "Line Borders", true, true},
        {"CheckBox2", 2, "White on bottom", false, true},
        {"SvConfiglbl", 3, "If you like your current Config, click the button below to save it.",
         false, true},
        {"Button1", 3, "Save Config", false, true},
        {"Label2", 3,
         "If you would like to restore a favorite config, click the button below to restore it.",
         false, true},
        {"Button2", 3, "Restore Config", false, true},
    };
    // Reading "text" and "checked" as properties lets labels, push buttons, check boxes and radio
    // buttons share one loop. A widget without a "checked" property yields an invalid QVariant
    // whose toBool is false, which matches the table's false for those rows.
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        auto* control = options.PageControl1->widget(c.tab)->findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->property("text").toString(), c.caption);
        EXPECT_EQ(control->property("checked").toBool(), c.checked);
        EXPECT_EQ(control->isEnabled(), c.enabled);
        // Catches a control whose geometry reaches outside the page that holds it.
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()));
    }
    QStringList items;
    for (int i = 0; i < options.ListBox1->count(); ++i)
        items << options.ListBox1->item(i)->text();
    EXPECT_EQ(items,
              (QStringList{"Timed for 5 minutes", "Timed for 10 minutes", "Timed for 20 minutes",
                           "Timed for 30 minutes", "Timed for 40 minutes", "Timed for 50 minutes",
                           "Timed for 60 minutes"}));
    // No length starts selected, and Options() equals a default-built GameOptions, so the
    // controls' starting states are what the default options stand for.
    EXPECT_TRUE(options.ListBox1->selectedItems().isEmpty());
    EXPECT_EQ(options.ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(options.OKBtn->text(), "OK");
    EXPECT_TRUE(options.OKBtn->isDefault());
    EXPECT_EQ(options.Options(), GameOptions{});
}

// Each box toggles the enabled state of its two radio buttons. Both boxes start unchecked, so the
// first click must enable the choices (on is true) and the second must disable them again, which
// leaves the dialog as it started.
TEST_F(ChessWindowTest, BoxesEnableTheirChoicesBothWays) {
    const struct {
        QCheckBox* box;
        QRadioButton* first;
        QRadioButton* second;
    } pairs[] = {{options.TimeGame, options.ShowMessg, options.BlinkCapt},
                 {options.Compuplay, options.PlayBlack, options.PlayWhite}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.box->objectName().toStdString());
        for (bool on : {true, false}) {
            p.box->click();
            EXPECT_EQ(p.first->isEnabled(), on);
            EXPECT_EQ(p.second->isEnabled(), on);
        }
    }
}

// Colour buttons act without OK. Each click must change the view's dark-square colour at once,
// while the light-square colour stays the same whichever colour is chosen.
TEST_F(ChessWindowTest, ColoursGridAndOrientationReachTheBoardAtOnce) {
    const TChessBoardView& view = *game.ChessBoard1;
    const struct {
        QAbstractButton* button;
        TColor dark;
    } colours[] = {{options.RadioButton2, 0x0000FF},
                   {options.RadioButton3, 0xFF0000},
                   {options.RadioButton4, 0x00FFFF},
                   {options.RadioButton5, clNone},
                   {options.RadioButton1, 0x008000}};
    for (const auto& c : colours) {
        c.button->click();
        EXPECT_EQ(view.SquareColorDark(), c.dark) << c.button->objectName().toStdString();
        EXPECT_EQ(view.SquareColorLight(), 0x000080u) << "the light squares stay";
    }
    // CheckBox1 starts checked, so one click turns the grid lines off. CheckBox2 starts unchecked,
    // and checking "White on bottom" makes WhiteOnTop false; a second click brings it back to
    // true.
    options.CheckBox1->click();
    EXPECT_FALSE(view.BoardLines());
    options.CheckBox2->click();
    EXPECT_FALSE(view.WhiteOnTop());
    options.CheckBox2->click();
    EXPECT_TRUE(view.WhiteOnTop());
}

TEST_F(ChessWindowTest, OkStartsTheClockForTheChosenGameLength) {
    options.TimeGame->click();
    chooseFiles(scratchFile("length.rkw"));
    const char* words[] = {"30000", "60000", "120000", "180000", "240000", "300000", "360000"};
    for (int item = 0; item < options.ListBox1->count(); ++item) {
        SCOPED_TRACE(options.ListBox1->item(item)->text().toStdString());
        options.ListBox1->setCurrentRow(item);
        options.OKBtnClick();
        EXPECT_TRUE(game.Timer1->isActive());
        EXPECT_EQ(game.Timer1->interval(), kTimedGameChoices[item].minutes * 60'000);
        // The file names the item by its word, on the line after the grid lines' "1".
        options.Button1Click();
        const std::vector<std::string> lines =
            LoadOptionsFile(scratchFile("length.rkw").toStdString());
        ASSERT_GE(lines.size(), 8u);
        EXPECT_EQ(lines[7], words[item]);
    }
    // A chosen length must never bring up the default-timer message.
    EXPECT_TRUE(messages.empty());
}

// With no length selected, OK falls back to a 1000 ms period and shows one warning with the
// program's title.
TEST_F(ChessWindowTest, OkWithoutAGameLengthRunsTheDefaultClockAndSaysSo) {
    options.TimeGame->click();
    options.OKBtnClick();
    EXPECT_TRUE(game.Timer1->isActive());
    EXPECT_EQ(game.Timer1->interval(), 1000);
    ASSERT_EQ(messageTexts(), std::vector<std::string>{"Default timer setting enabled"});
    EXPECT_EQ(messages[0].title, "Velmora!");

    // A length applied once stays the clock's period when none is chosen.
    options.ListBox1->setCurrentRow(1);
    // Applying row 1 sets 600000. Clearing the selection and pressing OK again keeps that period
    // and adds no second warning.
    options.OKBtnClick();
    options.ListBox1->clearSelection();
    options.OKBtnClick();
    EXPECT_EQ(game.Timer1->interval(), 600'000);
    EXPECT_EQ(messages.size(), 1u);
}

// The timer is started and the title is cleared first, so the test can see OK undo both. TimeGame
// is still unchecked here, as it starts.
TEST_F(ChessWindowTest, OkWithoutATimedGameStopsTheClockAndShowsTheCaption) {
    game.Timer1->start();
    game.setWindowTitle("");
    options.OKBtnClick();
    EXPECT_FALSE(game.Timer1->isActive());
    EXPECT_EQ(game.windowTitle(), "Rookwyn 2");
}

TEST_F(ChessWindowTest, OkLetsTheComputerPlayTheChosenColour) {
    // Closing without OK applies nothing.
    options.Compuplay->click();
    // whileOpen opens the dialog through the main window's button and rejects it, because its
    // inside does nothing. The choices made before it must then reach the board only through
    // OKBtnClick.
    options.PlayWhite->click();
    whileOpen(
        options, [&] { game.Button2Click(); }, [] {});
    EXPECT_FALSE(board().ComputerPlaysWhite() || board().ComputerPlaysBlack());

    // White is to move: the computer moves at once.
    options.OKBtnClick();
    EXPECT_TRUE(board().ComputerPlaysWhite());
    EXPECT_FALSE(board().ComputerPlaysBlack());
    // White is to move after OK, so the computer's move arrives through the event loop and
    // serveUntil waits for it.
    ASSERT_TRUE(serveUntil([&] { return !board().WhiteToMove(); }));

    // Now Black is to move and the computer takes Black over.
    options.PlayBlack->click();
    options.OKBtnClick();
    EXPECT_FALSE(board().ComputerPlaysWhite());
    EXPECT_TRUE(board().ComputerPlaysBlack());
    // Switching to PlayBlack hands Black to the computer, and the test waits for Black's reply.
    ASSERT_TRUE(serveUntil([&] { return board().WhiteToMove(); }));

    options.Compuplay->click();
    options.OKBtnClick();
    EXPECT_FALSE(board().ComputerPlaysWhite() || board().ComputerPlaysBlack());
    // Unchecking Compuplay and pressing OK turns both sides off. The move counter must read 2
    // after the two moves the computer made.
    EXPECT_EQ(board().CurrentMove(), 2);
}

// Sets options by clicks, saves them with a real mouse click, and restores them into a second,
// separate window pair. The saved GameOptions value is what the restored dialog must report.
TEST_F(ChessWindowTest, SavedOptionsRestoreInAnotherRunOfTheWindows) {
    const QString file = scratchFile("favourite.rkw");
    chooseFiles(file);
    options.TimeGame->click();
    options.BlinkCapt->click();
    options.Compuplay->click();
    options.PlayWhite->click();
    options.RadioButton3->click();
    options.ListBox1->setCurrentRow(2);
    options.CheckBox2->click();
    const GameOptions saved = options.Options();
    // QTest::mouseClick is delivered only to a visible widget, which is why the dialog is shown
    // first.
    options.show(); // clicks reach shown dialogs only
    QTest::mouseClick(options.Button1, Qt::LeftButton);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].kind, ui::FileDialogRequest::Kind::Save);
    EXPECT_EQ(fileRequests[0].filter, "Rookwyn Files (*.rkw)");
    EXPECT_EQ(fileRequests[0].defaultSuffix, "rkw");
    // The file is compared byte for byte, CRLF line ends included, between the fixed header and
    // trailer lines.
    EXPECT_EQ(test::fileContents(file.toStdString()),
              "Do not modify this file by hand!\r\nBEGIN QUILLET INFO FILE CODE ALPHA4\r\n"
              "1\r\n0\r\n1\r\n1\r\nblue\r\n1\r\n120000\r\n1\r\n1\r\n"
              "END QUILLET INFO FILE CODE ALPHA4\r\n");

    TChessMain otherGame{{"https://velmora.example/", "mailto:support@velmora.example"}};
    TGameConfigMain otherOptions{&otherGame};
    otherOptions.show();
    QTest::mouseClick(otherOptions.Button2, Qt::LeftButton);
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(fileRequests[1].kind, ui::FileDialogRequest::Kind::Open);
    EXPECT_EQ(fileRequests[1].filter, "Rookwyn Files (*.rkw)");
    EXPECT_EQ(fileRequests[1].defaultSuffix, "rkw");
    // Restoring must also enable the dependent radio buttons, as if their boxes had been clicked.
    EXPECT_EQ(otherOptions.Options(), saved);
    EXPECT_TRUE(otherOptions.BlinkCapt->isEnabled() && otherOptions.PlayWhite->isEnabled());
    // Colour and orientation act at once; clock and computer wait for OK.
    EXPECT_EQ(otherGame.ChessBoard1->SquareColorDark(), 0xFF0000u);
    EXPECT_FALSE(otherGame.ChessBoard1->WhiteOnTop());
    EXPECT_FALSE(otherGame.Timer1->isActive());
    EXPECT_FALSE(otherGame.ChessBoard1->Board().ComputerPlaysWhite());
    EXPECT_TRUE(messages.empty());
}

// A file without the header lines brings one warning. Only the lines it can read take effect,
// giving timedGame true and darkSquares 3.
TEST_F(ChessWindowTest, AFileThatIsNoOptionsFileWarnsAndAppliesOnlyItsClearLines) {
    const QString file = scratchFile("notes.txt");
    SaveOptionsFile(file.toStdString(), {"Shopping", "milk", "1", "bread", "eggs", "", "yellow"});
    chooseFiles(file);
    options.Button2Click();
    ASSERT_EQ(messageTexts(),
              std::vector<std::string>{"This is not a valid data file, results unpredictable"});
    EXPECT_EQ(messages[0].title, "Velmora!");
    EXPECT_EQ(options.Options(), (GameOptions{.timedGame = true, .darkSquares = 3}));
    // This is the same dark colour that RadioButton4 ("Background Yellow") gives in the colours
    // test, and it is applied at once without OK.
    EXPECT_EQ(game.ChessBoard1->SquareColorDark(), 0x00FFFFu);
}

TEST_F(ChessWindowTest, FileErrorsReachTheErrorBoxAndCancelDoesNothing) {
    options.show();
    const QString folder = scratchFile("folder.rkw");
    // A folder with the file's name makes creating the file fail.
    ASSERT_TRUE(QDir().mkdir(folder));
    chooseFiles(folder);
    QTest::mouseClick(options.Button1, Qt::LeftButton);
    // The listing shows that the failed save left no other file, such as a temporary one, beside
    // the folder.
    EXPECT_EQ(
        QDir(scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"folder.rkw"})
        << "nothing half-written beside it";

    chooseFiles(scratchFile("missing.rkw"));
    QTest::mouseClick(options.Button2, Qt::LeftButton);

    // One Critical error box comes from the save and one from the open. Both carry the full path
    // in their text.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, "Velmora!");
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(messages[0].text, "Cannot create file " + folder + ".");
    EXPECT_EQ(messages[1].text, "Cannot open file " + scratchFile("missing.rkw") + ".");

    // An empty name makes the answerer return nullopt, the same as a cancelled dialog. Neither
    // button may then show a message or change the options, which stay at their defaults.
    chooseFiles(QString()); // the user cancels
    QTest::mouseClick(options.Button1, Qt::LeftButton);
    QTest::mouseClick(options.Button2, Qt::LeftButton);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(options.Options(), GameOptions{});
}

} // namespace
} // namespace velm::chess
