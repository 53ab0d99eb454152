#pragma once
// The chess game's options, "Game Options": timed game, play against the computer, the board's
// colours, grid lines and orientation, and saving and restoring them in an options file.
//
// The Colors tab works on the board at once; the Timed Game and Vs. Computer tabs take effect
// with OK. Every control's handler runs on each change of its state, whether the user made it
// or a restored file did, so a restored colour, grid or orientation shows on the board at once.

#include "chess/view/ChessOptionsFile.h"
#include "ui/ToolForm.h"

#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace velm::ui {
class FileDialog;
}

namespace velm::chess {

class TChessMain;

class TGameConfigMain : public ui::ToolForm {
    Q_OBJECT
public:
    // The options are those of `game`, which must outlive the dialog.
    explicit TGameConfigMain(TChessMain* game, QWidget* parent = nullptr);
    ~TGameConfigMain() override;

    QTabWidget* PageControl1;
    QWidget* TabSheet1; // "Timed Game"
    QCheckBox* TimeGame;
    QRadioButton* ShowMessg;
    QRadioButton* BlinkCapt;
    QListWidget* ListBox1;
    QWidget* TabSheet2; // "Vs. Computer"
    QCheckBox* Compuplay;
    QRadioButton* PlayBlack;
    QRadioButton* PlayWhite;
    QLabel* Label3;
    QWidget* TabSheet3; // "Colors"
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QRadioButton* RadioButton5;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QWidget* TabSheet4; // "Save / Load"
    QLabel* SvConfiglbl;
    QPushButton* Button1;
    QLabel* Label2;
    QPushButton* Button2;
    QPushButton* OKBtn;
    ui::FileDialog* SaveDialog1;
    ui::FileDialog* OpenDialog1;

    // The controls' state, and setting it as the user would, each change running its handler.
    GameOptions Options() const;
    void SetOptions(const GameOptions& options);

public slots:
    void TimeGameClick();
    void CompuplayClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void OKBtnClick();
    void Button1Click();
    void Button2Click();

private:
    void applyTimedGame();
    void applyComputerPlay();
    void showDarkSquares(int choice);
    QRadioButton* colourButton(int choice) const;

    TChessMain* game_;
    // RadioButton1 to RadioButton5, in the order of kDarkSquareChoices.
    std::array<QRadioButton*, kDarkSquareChoiceCount> colourButtons_{};
};

} // namespace velm::chess
