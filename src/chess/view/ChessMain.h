#pragma once
// The chess game's window, "Rookwyn 2": the board, New Game, Game Options and Exit, two links
// to the maker, and the game clock. Created once; Exit and the close box only hide it, so the
// game, the board and the clock go on between showings.
//
// The clock (Timer1) runs only for a timed game, started by the options dialog's OK with the
// game's length as its period. At its tick the dialog's choice decides: "Time is Up!" once,
// or the caption blinking, one change per period, until the options are opened again.

#include "chess/engine/Square.h"
#include "ui/ToolForm.h"

#include <QString>

class QLabel;
class QPushButton;
class QTimer;

namespace velm::ui {
class FormFill;
class LinkLabel;
} // namespace velm::ui

namespace velm::chess {

class TChessBoard;
class TChessBoardView;
class TGameConfigMain;

class TChessMain : public ui::ToolForm {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Rookwyn 2";

    // Where the two links lead: the maker's web site and a "mailto:" address.
    struct MakerLinks {
        QString website;
        QString mail;
    };

    explicit TChessMain(const MakerLinks& links, QWidget* parent = nullptr);
    ~TChessMain() override;

    ui::FormFill* FormFill1;
    TChessBoardView* ChessBoard1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button4;
    ui::LinkLabel* LinkLabel1;
    ui::LinkLabel* LinkLabel2;
    QTimer* Timer1;

    // The options dialog opened by Game Options, whose time-up choice the clock follows; the
    // dialog registers itself here for as long as it exists.
    void SetOptionsDialog(TGameConfigMain* dialog) { options_ = dialog; }
    TGameConfigMain* OptionsDialog() const { return options_; }

    // Stops the clock and shows the caption again if the blinking had blanked it.
    void StopClock();

public slots:
    void Button1Click();
    void Button2Click();
    void Button4Click();
    void Timer1Timer();

public:
    void ChessBoard1Check(TChessBoard& sender, Square oldSq, Square newSq);
    void ChessBoard1IllegalMove(TChessBoard& sender, Square square);
    void ChessBoard1Mate(TChessBoard& sender, Square oldSq, Square newSq);

private:
    TGameConfigMain* options_ = nullptr;
};

} // namespace velm::chess
