// The game window: its controls and board, New Game, Exit, the board's messages, and the game
// clock with its two ways of saying the time is up.

#include "ChessWindowFixture.h"
#include "support/OpenedUrls.h"
#include "ui/FormFill.h"
#include "ui/LinkLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace velm::chess {
namespace {

// The start as Position() reports it: 64 characters, Black's back rank first, a space for each
// empty square.
const std::string kStartPosition =
    "rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR";

// Checks the window against its designed layout; the fixture supplies game, options, board() and
// the captured messages.
TEST_F(ChessWindowTest, GameWindowHasItsControlsAndItsBoardsSettings) {
    EXPECT_EQ(game.objectName(), "ChessMain");
    EXPECT_EQ(game.windowTitle(), "Rookwyn 2");
    EXPECT_EQ(game.size(), QSize(594, 399));
    EXPECT_EQ(game.FormFill1->geometry(), game.rect());
    EXPECT_EQ(game.children().indexOf(game.FormFill1), 0) << "behind every other control";

    const struct {
        const char* name;
        QString caption;
    } column[] = {{"Label1", "Rookwyn"},
                  {"Label2", "2"},
                  {"Button1", "New Game"},
                  {"Button2", "Game Options"},
                  {"Button4", "Exit"},
                  {"LinkLabel1", "velmora.example"},
                  {"LinkLabel2", "support@velmora.example"}};
    // Starts with the board's rectangle, so that each caption control is checked for overlap with
    // the board and with every control checked before it.
    std::vector<QRect> taken{game.ChessBoard1->geometry()};
    for (const auto& c : column) {
        SCOPED_TRACE(c.name);
        auto* control = game.findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->property("text").toString(), c.caption);
        // Whole, readable and apart: inside the window, beside the board, on no other control.
        EXPECT_TRUE(game.rect().contains(control->geometry()));
        for (const QRect& other : taken)
            EXPECT_FALSE(control->geometry().intersects(other));
        taken.push_back(control->geometry());
        // The caption's width in the control's own font must fit the control, so the text is not
        // clipped.
        EXPECT_LE(control->fontMetrics().horizontalAdvance(c.caption), control->width());
    }
    EXPECT_EQ(game.Label1->font().family(), "Arial");
    EXPECT_EQ(game.Label1->font().pixelSize(), 20);
    EXPECT_EQ(game.Label2->font().pixelSize(), 48);
    EXPECT_EQ(game.Label2->palette().color(QPalette::WindowText), QColor(Qt::red));

    // The board view's designed settings, read through its getters; colours are TColor values.
    const TChessBoardView& view = *game.ChessBoard1;
    EXPECT_EQ(view.geometry(), QRect(24, 16, 324, 324));
    EXPECT_EQ(view.SizeOfSquare(), 40);
    EXPECT_EQ(view.SizeOfBorder(), 2);
    EXPECT_TRUE(view.BoardLines());
    EXPECT_EQ(view.BorderColor(), 0x000000u);
    EXPECT_EQ(view.SquareColorDark(), 0x008000u);
    EXPECT_EQ(view.SquareColorLight(), 0x000080u);
    EXPECT_TRUE(view.WhiteOnTop());
    EXPECT_EQ(view.DisplayCoords(), 0u);
    EXPECT_EQ(view.CoordFont().family(), "Arial");
    EXPECT_EQ(view.CoordFont().pixelSize(), 9);
    EXPECT_EQ(view.CoordColor(), 0xFFFFFFu);
    EXPECT_TRUE(view.AnimateMoves());
    EXPECT_EQ(view.AnimationDelay(), 0);
    EXPECT_FALSE(view.Resizable());
    EXPECT_FALSE(board().ComputerPlaysWhite() || board().ComputerPlaysBlack());
    EXPECT_EQ(board().SearchDepth(), 1);
    EXPECT_EQ(board().ThinkingPriority(), TThreadPriority::tpNormal);
    EXPECT_EQ(board().Position(), kStartPosition);

    EXPECT_EQ(game.Timer1->interval(), 1000);
    EXPECT_FALSE(game.Timer1->isActive());
    // The window must hold the very options dialog the fixture built, since the options tests
    // below drive that object.
    EXPECT_EQ(game.OptionsDialog(), &options);
}

// OpenedUrls catches requests for the two schemes instead of passing them on, so the clicks can be
// checked by the URLs they ask for.
TEST_F(ChessWindowTest, LinksOpenTheMakersSiteAndAMailToTheMaker) {
    test::OpenedUrls opened({"https", "mailto"});
    game.show();
    QTest::mouseClick(game.LinkLabel1, Qt::LeftButton);
    QTest::mouseClick(game.LinkLabel2, Qt::LeftButton);
    EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl("https://velmora.example/"),
                                        QUrl("mailto:support@velmora.example")}));
}

// First New Game resets the position and move counter while leaving a running clock alone; then,
// with the computer playing White, the reset is followed by the computer's opening move.
TEST_F(ChessWindowTest, NewGameSetsUpTheBoardAndAComputerPlayingWhiteOpensIt) {
    ASSERT_TRUE(board().MakeMove(Square::E2, Square::E4));
    ASSERT_TRUE(board().MakeMove(Square::E7, Square::E5));
    game.Timer1->start();
    QTest::mouseClick(game.Button1, Qt::LeftButton);
    EXPECT_EQ(board().Position(), kStartPosition);
    EXPECT_TRUE(board().WhiteToMove());
    EXPECT_EQ(board().CurrentMove(), 1);
    EXPECT_TRUE(game.Timer1->isActive()) << "the clock is left alone";

    board().SetComputerPlaysWhite(true);
    // Waits for the computer's move so that the position differs from the start before New Game is
    // called again.
    ASSERT_TRUE(serveUntil([&] { return !board().WhiteToMove(); }));
    game.Button1Click();
    EXPECT_EQ(board().Position(), kStartPosition);
    EXPECT_TRUE(board().ComputerPlaysWhite());
    EXPECT_TRUE(serveUntil([&] { return !board().WhiteToMove(); })) << "the computer opens";
}

// Each case starts from New Game with the message list cleared, then plays its moves through
// MakeMove; messages holds every box the window would show, in order.
TEST_F(ChessWindowTest, BoardEventsShowTheirMessages) {
    using Move = std::pair<Square, Square>;
    const ui::MessageRequest check{"Check", "You are in Check", QMessageBox::Critical};
    const ui::MessageRequest mate{"Checkmate", "CheckMate!!", QMessageBox::Question};
    const struct {
        const char* name;
        std::vector<Move> moves;
        std::vector<ui::MessageRequest> expected;
    } cases[] = {
        {"quiet moves", {{Square::E2, Square::E4}, {Square::E7, Square::E5}}, {}},
        {"check by White",
         {{Square::E2, Square::E4}, {Square::F7, Square::F5}, {Square::D1, Square::H5}},
         {check}},
        {"fool's mate",
         {{Square::F2, Square::F3},
          {Square::E7, Square::E5},
          {Square::G2, Square::G4},
          {Square::D8, Square::H4}},
         {check, mate}},
    };
    // In the fool's mate case the last queen move gives two boxes, check first and then checkmate.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.Button1Click();
        messages.clear();
        for (const auto& [from, to] : c.moves)
            ASSERT_TRUE(board().MakeMove(from, to));
        ASSERT_EQ(messages.size(), c.expected.size());
        for (std::size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].title, c.expected[i].title);
            EXPECT_EQ(messages[i].text, c.expected[i].text);
            EXPECT_EQ(messages[i].icon, c.expected[i].icon);
            EXPECT_EQ(messages[i].buttons, QMessageBox::Ok);
        }
    }

    // The view raises it when a drag ends without a legal drop.
    messages.clear();
    // The board's handler is called directly with E2, and the window must answer with one critical
    // box.
    board().OnIllegalMove(board(), Square::E2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "illegal Move");
    EXPECT_EQ(messages[0].text, "That's an Illegal Move");
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(messages[0].buttons, QMessageBox::Ok);
}

// The Exit click is made while exec runs; the dialog must end accepted, with the clock still
// running and Black to move after d4.
TEST_F(ChessWindowTest, ExitHidesTheWindowWithTheGameAndClockGoingOn) {
    ASSERT_TRUE(board().MakeMove(Square::D2, Square::D4));
    game.Timer1->start();
    whileOpen(
        game, [&] { game.exec(); }, [&] { QTest::mouseClick(game.Button4, Qt::LeftButton); });
    EXPECT_EQ(game.result(), QDialog::Accepted);
    EXPECT_TRUE(game.Timer1->isActive());
    EXPECT_FALSE(board().WhiteToMove());
}

// Both checks run while the options dialog is open, so the clock is stopped and the caption
// restored before it shows.
TEST_F(ChessWindowTest, GameOptionsStopsTheClockRestoresTheCaptionAndOpensTheOptions) {
    game.Timer1->start();
    game.setWindowTitle("");
    whileOpen(
        options, [&] { QTest::mouseClick(game.Button2, Qt::LeftButton); },
        [&] {
            EXPECT_FALSE(game.Timer1->isActive());
            EXPECT_EQ(game.windowTitle(), "Rookwyn 2");
        });
    EXPECT_FALSE(game.Timer1->isActive()) << "closing without OK leaves it stopped";
}

// A timed game whose period is cut to a few milliseconds.
void startShortTimedGame(TChessMain& game, TGameConfigMain& options, QRadioButton* timeUp) {
    // A 25 ms period makes time run out quickly; ticking a timed game and the chosen time-up
    // button, then OK, starts the clock.
    game.Timer1->setInterval(25);
    options.TimeGame->click();
    timeUp->click();
    options.OKBtnClick();
    ASSERT_TRUE(game.Timer1->isActive());
}

// After the first box, ten further periods pass, so a clock that kept firing would show the
// message again.
TEST_F(ChessWindowTest, TimeUpShowsItsMessageOnceAndStopsTheClock) {
    startShortTimedGame(game, options, options.ShowMessg);
    ASSERT_TRUE(serveUntil([&] { return !messages.empty(); }));
    QTest::qWait(250); // ten periods more
    ASSERT_EQ(messageTexts(), std::vector<std::string>{"Time is Up!"});
    EXPECT_EQ(messages[0].title, "Rookwyn 2");
    EXPECT_EQ(messages[0].buttons, QMessageBox::Ok);
    EXPECT_FALSE(game.Timer1->isActive());
    EXPECT_EQ(game.windowTitle(), "Rookwyn 2");
}

// The caption alternates empty and full each period, starting empty; opening the options restores
// it, stops the clock and shows no message.
TEST_F(ChessWindowTest, BlinkingTogglesTheCaptionEachPeriodUntilTheOptionsOpen) {
    startShortTimedGame(game, options, options.BlinkCapt);
    for (const char* caption : {"", "Rookwyn 2", "", "Rookwyn 2", ""})
        ASSERT_TRUE(serveUntil([&] { return game.windowTitle() == caption; })) << caption;
    EXPECT_TRUE(game.Timer1->isActive());
    whileOpen(
        options, [&] { game.Button2Click(); }, [] {});
    EXPECT_EQ(game.windowTitle(), "Rookwyn 2");
    EXPECT_FALSE(game.Timer1->isActive());
    EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace velm::chess
