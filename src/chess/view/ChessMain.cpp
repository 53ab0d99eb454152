#include "chess/view/ChessMain.h"

#include "chess/engine/ChessBoard.h"
#include "chess/view/ChessBoardView.h"
#include "chess/view/ChessOptionsFile.h"
#include "chess/view/GameConfigMain.h"
#include "ui/Controls.h"
#include "ui/FitText.h"
#include "ui/FormFill.h"
#include "ui/LinkLabel.h"
#include "ui/MessageBoxes.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

namespace velm::chess {

namespace {

// The column right of the board: its middle, and the buttons' size.
constexpr int kColumnMiddle = 471;
constexpr int kButtonWidth = 121;
constexpr int kButtonHeight = 25;

QLabel* makeTitleLabel(QWidget* parent, const char* name, const QString& caption, int pixelHeight,
                       const QColor& colour) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    QFont font("Arial");
    font.setPixelSize(pixelHeight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->adjustSize();
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* button = ui::place(new QPushButton(caption, parent), name,
                             {kColumnMiddle - kButtonWidth / 2, top, kButtonWidth, kButtonHeight});
    ui::fitCaption(button);
    return button;
}

ui::LinkLabel* makeLink(QWidget* parent, const char* name, const QString& address,
                        const QString& caption, int top) {
    auto* link = new ui::LinkLabel(address, parent);
    link->setObjectName(name);
    link->setText(caption);
    link->adjustSize();
    link->move(kColumnMiddle - link->width() / 2, top);
    return link;
}

} // namespace

TChessMain::TChessMain(const MakerLinks& links, QWidget* parent)
    : ui::ToolForm("ChessMain", kCaption, parent) {
    setFont(ui::layoutFont(11));
    setFixedSize(594, 399);
    FormFill1 = new ui::FormFill(this, ui::FormFill::FillStyle::DiagonalHatch);
    FormFill1->setObjectName("FormFill1");

    ChessBoard1 = new TChessBoardView(this);
    ChessBoard1->setObjectName("ChessBoard1");
    ChessBoard1->SetSizeOfSquare(40);
    ChessBoard1->SetSizeOfBorder(2);
    ChessBoard1->SetBoardLines(true);
    ChessBoard1->SetBorderColor(0x000000);
    ChessBoard1->SetSquareColorDark(0x008000);
    ChessBoard1->SetSquareColorLight(0x000080);
    ChessBoard1->SetWhiteOnTop(true);
    ChessBoard1->SetDisplayCoords(0);
    QFont coordFont("Arial");
    coordFont.setPixelSize(9);
    ChessBoard1->SetCoordFont(coordFont);
    ChessBoard1->SetCoordColor(0xFFFFFF);
    ChessBoard1->SetAnimateMoves(true);
    ChessBoard1->SetAnimationDelay(0);
    ChessBoard1->SetResizable(false);
    ChessBoard1->SetResizeMinSize(100);
    ChessBoard1->SetResizeMaxSize(1000);
    // The computer plays neither side, as the board starts; writing that would set the engine
    // going before the view has given it its way to this thread.
    TChessBoard& board = ChessBoard1->Board();
    board.SetCustomEngine(false);
    board.SetSearchDepth(1);
    board.SetThinkingPriority(TThreadPriority::tpNormal);
    // Eight squares of 40 and a border of 2 on each side.
    ChessBoard1->setGeometry(24, 16, 324, 324);

    // "Rookwyn" with a large red "2" beside it, on one baseline, centred over the buttons.
    Label1 = makeTitleLabel(this, "Label1", "Rookwyn", 20, Qt::black);
    Label2 = makeTitleLabel(this, "Label2", "2", 48, Qt::red);
    const int titleWidth = Label1->width() + Label2->width();
    Label2->move(kColumnMiddle - titleWidth / 2 + Label1->width(), 24);
    Label1->move(kColumnMiddle - titleWidth / 2,
                 Label2->y() + Label2->fontMetrics().ascent() - Label1->fontMetrics().ascent());

    Button1 = makeButton(this, "Button1", "New Game", 128);
    Button2 = makeButton(this, "Button2", "Game Options", 168);
    Button4 = makeButton(this, "Button4", "Exit", 208);
    LinkLabel1 = makeLink(this, "LinkLabel1", links.website, QUrl(links.website).host(), 296);
    LinkLabel2 = makeLink(this, "LinkLabel2", links.mail, QUrl(links.mail).path(), 320);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kDefaultClockPeriodMs);

    connect(Button1, &QPushButton::clicked, this, &TChessMain::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TChessMain::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TChessMain::Button4Click);
    connect(Timer1, &QTimer::timeout, this, &TChessMain::Timer1Timer);
    board.OnCheck = [this](TChessBoard& sender, Square oldSq, Square newSq) {
        ChessBoard1Check(sender, oldSq, newSq);
    };
    board.OnIllegalMove = [this](TChessBoard& sender, Square square) {
        ChessBoard1IllegalMove(sender, square);
    };
    board.OnMate = [this](TChessBoard& sender, Square oldSq, Square newSq) {
        ChessBoard1Mate(sender, oldSq, newSq);
    };

    ui::centreOnScreen(this);
}

// The board goes first, while this window is still whole: ending its engine runs the event
// loop, which may deliver events to the window. A move the engine hands over meanwhile must
// not show a message from a window that is closing.
TChessMain::~TChessMain() {
    TChessBoard& board = ChessBoard1->Board();
    board.OnCheck = nullptr;
    board.OnIllegalMove = nullptr;
    board.OnMate = nullptr;
    delete ChessBoard1;
}

void TChessMain::StopClock() {
    Timer1->stop();
    if (windowTitle().isEmpty())
        setWindowTitle(kCaption);
}

// NewGame parks the engine; starting it again lets a computer playing White open the game.
void TChessMain::Button1Click() {
    TChessBoard& board = ChessBoard1->Board();
    board.NewGame();
    board.StartThinking();
}

void TChessMain::Button2Click() {
    StopClock();
    if (options_ != nullptr)
        options_->exec();
}

void TChessMain::Button4Click() {
    accept();
}

void TChessMain::Timer1Timer() {
    if (options_ == nullptr)
        return;
    if (options_->BlinkCapt->isChecked())
        setWindowTitle(windowTitle().isEmpty() ? QString(kCaption) : QString());
    if (options_->ShowMessg->isChecked()) {
        Timer1->stop();
        ui::showMessage(this, {kCaption, "Time is Up!", QMessageBox::NoIcon, QMessageBox::Ok});
    }
}

void TChessMain::ChessBoard1Check(TChessBoard&, Square, Square) {
    ui::showMessage(this, {"Check", "You are in Check", QMessageBox::Critical, QMessageBox::Ok});
}

void TChessMain::ChessBoard1IllegalMove(TChessBoard&, Square) {
    ui::showMessage(
        this, {"illegal Move", "That's an Illegal Move", QMessageBox::Critical, QMessageBox::Ok});
}

void TChessMain::ChessBoard1Mate(TChessBoard&, Square, Square) {
    ui::showMessage(this, {"Checkmate", "CheckMate!!", QMessageBox::Question, QMessageBox::Ok});
}

} // namespace velm::chess
