/*
 * Holds the Game Options dialog, which reads and changes the live game through the TChessMain it
 * is given. The colour buttons, Line Borders and White on bottom change the board as soon as they
 * toggle. The timed-game and computer-play settings take effect only when OK is pressed, through
 * applyTimedGame and applyComputerPlay. Save Config writes Options() to a file, and Restore Config
 * reads a file over the current state and hands it to SetOptions, whose toggles drive the same
 * slots a click would. The dialog registers itself with the game for its whole lifetime, so the
 * game clock's tick can read the time-up choice.
 */
#include "chess/view/GameConfigMain.h"

#include "chess/engine/ChessBoard.h"
#include "chess/view/ChessBoardView.h"
#include "chess/view/ChessMain.h"
#include "ui/Controls.h"
#include "ui/ErrorBox.h"
#include "ui/FileDialogs.h"
#include "ui/FitText.h"
#include "ui/MessageBoxes.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace velm::chess {

// RadioButton5 is index 4, so reordering kDarkSquareChoices so that "none" is no longer last stops
// the build instead of giving the board a wrong colour.
static_assert(kDarkSquareChoices[kDarkSquareChoiceCount - 1].colour == clNone,
              "\"Background Transparent\" is the board's none colour");

namespace {

constexpr int kOptionWidth = 185;
constexpr int kOptionHeight = 17;

// Checked and enabled states are set here, before the constructor connects any slot, so the
// starting states fire no handler.
template <class Button>
Button* makeOption(QWidget* page, const char* name, const QString& caption, QPoint at, bool checked,
                   bool enabled = true) {
    auto* button =
        ui::place(new Button(caption, page), name, {at.x(), at.y(), kOptionWidth, kOptionHeight});
    button->setChecked(checked);
    button->setEnabled(enabled);
    ui::fitCaption(button);
    return button;
}

QLabel* makeNote(QWidget* page, const char* name, const QString& text, QRect bounds) {
    auto* label = ui::place(new QLabel(text, page), name, bounds);
    label->setWordWrap(true);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect bounds) {
    auto* button = ui::place(new QPushButton(caption, parent), name, bounds);
    ui::fitCaption(button);
    return button;
}

QWidget* makePage(QTabWidget* pages, const char* name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(name);
    pages->addTab(page, caption);
    return page;
}

ui::FileDialog* makeFileDialog(QObject* parent, const char* name,
                               ui::FileDialogRequest::Kind kind) {
    auto* dialog = new ui::FileDialog(name, kind, true, parent);
    dialog->Filter = "Rookwyn Files (*.rkw)";
    dialog->DefaultExt = "rkw";
    return dialog;
}

// The file name is converted to the file system's local encoding because the options file is
// opened and written through plain C and POSIX calls.
std::string localName(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

} // namespace

TGameConfigMain::TGameConfigMain(TChessMain* game, QWidget* parent)
    : ui::ToolForm("GameConfigMain", "Game Options", parent), game_(game) {
    setFont(ui::layoutFont(11));
    setFixedSize(427, 300);

    PageControl1 = ui::place(new QTabWidget(this), "PageControl1", {8, 8, 411, 249});
    PageControl1->setTabPosition(QTabWidget::South);

    TabSheet1 = makePage(PageControl1, "TabSheet1", "Timed Game");
    // These two radio buttons start disabled because TimeGame starts unchecked. Radio buttons that
    // share a page are mutually exclusive, so each page's pair, and the five colours, each hold a
    // single choice.
    TimeGame = makeOption<QCheckBox>(TabSheet1, "TimeGame", "Enable Timed Game", {16, 16}, false);
    ShowMessg = makeOption<QRadioButton>(TabSheet1, "ShowMessg", "Show Message When Time Up",
                                         {32, 48}, true, false);
    BlinkCapt = makeOption<QRadioButton>(TabSheet1, "BlinkCapt", "Blink Caption When Time Up",
                                         {32, 72}, false, false);
    ListBox1 = ui::place(new QListWidget(TabSheet1), "ListBox1", {224, 16, 161, 121});
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Items are added in kTimedGameChoices order, so a row number is also the choice index that
    // TimedGamePeriodMs and GameOptions::timedFor use.
    for (const TimedGameChoice& choice : kTimedGameChoices)
        ListBox1->addItem(QString("Timed for %1 minutes").arg(choice.minutes));

    TabSheet2 = makePage(PageControl1, "TabSheet2", "Vs. Computer");
    Compuplay =
        makeOption<QCheckBox>(TabSheet2, "Compuplay", "Enable Computer Play", {16, 16}, false);
    PlayBlack = makeOption<QRadioButton>(TabSheet2, "PlayBlack", "Computer Plays Black", {32, 48},
                                         true, false);
    PlayWhite = makeOption<QRadioButton>(TabSheet2, "PlayWhite", "Computer Plays White", {32, 72},
                                         false, false);
    Label3 = ui::placeLabel(TabSheet2, "Label3", "NOTE: White always gets first move", {16, 112});

    TabSheet3 = makePage(PageControl1, "TabSheet3", "Colors");
    const char* colourNames[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
                                 "RadioButton5"};
    const char* colourCaptions[] = {"Background Green", "Background Red", "Background Blue",
                                    "Background Yellow", "Background Transparent"};
    // No colour button starts checked, so Options() reports no dark-square colour until one is
    // picked or restored.
    for (int i = 0; i < kDarkSquareChoiceCount; ++i)
        colourButtons_[static_cast<std::size_t>(i)] = makeOption<QRadioButton>(
            TabSheet3, colourNames[i], colourCaptions[i], {16, 16 + 24 * i}, false);
    RadioButton1 = colourButtons_[0];
    RadioButton2 = colourButtons_[1];
    RadioButton3 = colourButtons_[2];
    RadioButton4 = colourButtons_[3];
    RadioButton5 = colourButtons_[4];
    CheckBox1 = makeOption<QCheckBox>(TabSheet3, "CheckBox1", "Line Borders", {224, 16}, true);
    CheckBox2 = makeOption<QCheckBox>(TabSheet3, "CheckBox2", "White on bottom", {224, 40}, false);

    TabSheet4 = makePage(PageControl1, "TabSheet4", "Save / Load");
    SvConfiglbl = makeNote(TabSheet4, "SvConfiglbl",
                           "If you like your current Config, click the button below to save it.",
                           {16, 16, 369, 28});
    Button1 = makeButton(TabSheet4, "Button1", "Save Config", {16, 48, 105, 25});
    Label2 = makeNote(
        TabSheet4, "Label2",
        "If you would like to restore a favorite config, click the button below to restore it.",
        {16, 96, 369, 28});
    Button2 = makeButton(TabSheet4, "Button2", "Restore Config", {16, 128, 105, 25});

    OKBtn = makeButton(this, "OKBtn", "OK", {176, 266, 75, 25});
    OKBtn->setDefault(true);

    SaveDialog1 = makeFileDialog(this, "SaveDialog1", ui::FileDialogRequest::Kind::Save);
    OpenDialog1 = makeFileDialog(this, "OpenDialog1", ui::FileDialogRequest::Kind::Open);

    // Bound to every change of state, not only clicks, so a restored file acts as clicks do.
    connect(TimeGame, &QCheckBox::toggled, this, &TGameConfigMain::TimeGameClick);
    connect(Compuplay, &QCheckBox::toggled, this, &TGameConfigMain::CompuplayClick);
    connect(RadioButton1, &QRadioButton::toggled, this, &TGameConfigMain::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::toggled, this, &TGameConfigMain::RadioButton2Click);
    connect(RadioButton3, &QRadioButton::toggled, this, &TGameConfigMain::RadioButton3Click);
    connect(RadioButton4, &QRadioButton::toggled, this, &TGameConfigMain::RadioButton4Click);
    connect(RadioButton5, &QRadioButton::toggled, this, &TGameConfigMain::RadioButton5Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TGameConfigMain::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TGameConfigMain::CheckBox2Click);
    connect(OKBtn, &QPushButton::clicked, this, &TGameConfigMain::OKBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TGameConfigMain::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TGameConfigMain::Button2Click);

    // TChessMain's clock tick reads BlinkCapt and ShowMessg through this pointer. The destructor
    // clears it so that a later tick returns early.
    game_->SetOptionsDialog(this);
    ui::centreOnScreen(this);
}

TGameConfigMain::~TGameConfigMain() {
    game_->SetOptionsDialog(nullptr);
}

// Reads back the controls whether or not they are enabled, so a disabled time-up or side choice is
// still saved.
GameOptions TGameConfigMain::Options() const {
    GameOptions options;
    options.timedGame = TimeGame->isChecked();
    options.showMessage = ShowMessg->isChecked();
    options.computerPlay = Compuplay->isChecked();
    options.computerPlaysWhite = PlayWhite->isChecked();
    for (int i = 0; i < kDarkSquareChoiceCount; ++i)
        if (colourButton(i)->isChecked())
            options.darkSquares = i;
    options.lineBorders = CheckBox1->isChecked();
    // The list allows at most one selection; with none, timedFor stays empty and the file gets no
    // game-length line.
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (!selected.isEmpty())
        options.timedFor = ListBox1->row(selected.constFirst());
    options.whiteOnBottom = CheckBox2->isChecked();
    return options;
}

// A radio button cannot be cleared by the user, nor the list's choice undone, so an empty
// colour or game length leaves the current one.
void TGameConfigMain::SetOptions(const GameOptions& options) {
    TimeGame->setChecked(options.timedGame);
    (options.showMessage ? ShowMessg : BlinkCapt)->setChecked(true);
    Compuplay->setChecked(options.computerPlay);
    (options.computerPlaysWhite ? PlayWhite : PlayBlack)->setChecked(true);
    // ReadGameOptions sets this index only from a matching colour word, so it lies within 0 to 4.
    if (options.darkSquares)
        colourButton(*options.darkSquares)->setChecked(true);
    CheckBox1->setChecked(options.lineBorders);
    if (options.timedFor)
        ListBox1->setCurrentRow(*options.timedFor, QItemSelectionModel::ClearAndSelect);
    CheckBox2->setChecked(options.whiteOnBottom);
}

// Disabling keeps each radio button's checked state, so switching the timed game off and on again
// restores the earlier choice.
void TGameConfigMain::TimeGameClick() {
    ShowMessg->setEnabled(TimeGame->isChecked());
    BlinkCapt->setEnabled(TimeGame->isChecked());
}

void TGameConfigMain::CompuplayClick() {
    PlayBlack->setEnabled(Compuplay->isChecked());
    PlayWhite->setEnabled(Compuplay->isChecked());
}

// Each colour change toggles two buttons: going from green to red calls RadioButton1Click, which
// does nothing because its button is now unchecked, and RadioButton2Click, which sets 0x0000FF.
void TGameConfigMain::RadioButton1Click() {
    showDarkSquares(0);
}
void TGameConfigMain::RadioButton2Click() {
    showDarkSquares(1);
}
void TGameConfigMain::RadioButton3Click() {
    showDarkSquares(2);
}
void TGameConfigMain::RadioButton4Click() {
    showDarkSquares(3);
}
void TGameConfigMain::RadioButton5Click() {
    showDarkSquares(4);
}

void TGameConfigMain::CheckBox1Click() {
    game_->ChessBoard1->SetBoardLines(CheckBox1->isChecked());
}

// The box asks for White at the bottom while the board stores White on top, so a checked box sets
// SetWhiteOnTop(false).
void TGameConfigMain::CheckBox2Click() {
    game_->ChessBoard1->SetWhiteOnTop(!CheckBox2->isChecked());
}

// Only this button applies the clock and the computer's sides; the board-drawing choices were
// applied when they were toggled.
void TGameConfigMain::OKBtnClick() {
    applyTimedGame();
    applyComputerPlay();
    accept();
}

void TGameConfigMain::Button1Click() {
    if (!SaveDialog1->Execute(this))
        return;
    // The clock is at its default only if no game length has yet changed its 1000 ms interval.
    // Once OK has applied a 10-minute game, the interval is 600000, so the file gets no clock
    // line.
    const bool clockAtDefault = game_->Timer1->interval() == kDefaultClockPeriodMs;
    SaveOptionsFile(localName(SaveDialog1->FileName), WriteGameOptions(Options(), clockAtDefault));
}

void TGameConfigMain::Button2Click() {
    if (!OpenDialog1->Execute(this))
        return;
    const std::vector<std::string> lines = LoadOptionsFile(localName(OpenDialog1->FileName));
    // Reading starts from the current state because ReadGameOptions only switches settings on, so
    // lines that say nothing leave their controls as they are.
    GameOptions options = Options();
    if (!ReadGameOptions(lines, options))
        ui::showMessage(
            this, {ui::kApplicationTitle, "This is not a valid data file, results unpredictable"});
    // The options are applied even after the warning. Toggles made here redraw the board at once,
    // but the clock and computer play still wait for OK.
    SetOptions(options);
}

// The clock restarts from now, so the first tick comes a whole period after OK.
void TGameConfigMain::applyTimedGame() {
    if (!TimeGame->isChecked()) {
        game_->StopClock();
        return;
    }
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    // For example, row 1 gives 10 × 60000 = 600000 ms. With no row selected the previous interval
    // stays, which is 1000 ms if no game length has been applied before.
    if (!selected.isEmpty())
        game_->Timer1->setInterval(TimedGamePeriodMs(ListBox1->row(selected.constFirst())));
    if (game_->Timer1->interval() == kDefaultClockPeriodMs)
        ui::showMessage(this, {ui::kApplicationTitle, "Default timer setting enabled"});
    // start() on a running timer restarts it, so pressing OK again also resets a game that is
    // already running.
    game_->Timer1->start();
}

// Each write stops the engine and lets it go on, so a computer whose turn it is moves at once.
void TGameConfigMain::applyComputerPlay() {
    TChessBoard& board = game_->ChessBoard1->Board();
    const bool on = Compuplay->isChecked();
    // Both sides are always written, so switching computer play off clears whichever side the
    // computer had.
    board.SetComputerPlaysBlack(on && PlayBlack->isChecked());
    board.SetComputerPlaysWhite(on && PlayWhite->isChecked());
}

void TGameConfigMain::showDarkSquares(int choice) {
    if (colourButton(choice)->isChecked())
        game_->ChessBoard1->SetSquareColorDark(kDarkSquareChoices[choice].colour);
}

// The index is not checked; callers pass 0 to 4, matching the five entries of colourButtons_.
QRadioButton* TGameConfigMain::colourButton(int choice) const {
    return colourButtons_[static_cast<std::size_t>(choice)];
}

} // namespace velm::chess
