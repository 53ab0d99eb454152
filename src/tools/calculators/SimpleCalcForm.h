#pragma once
// The simple calculator window: a display and twenty buttons over the simple calculator, a
// pop-up menu to keep the window on top or hide it, and every typed key routed to a button.

#include "tools/calculators/SimpleCalculator.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace velm::tools {

// The window's texts in one of its languages.
struct SimpleCalcTexts {
    QString caption;
    QString error;
    QString stayOnTop;
    QString hide;
};
// 0 English, 1 Russian, 2 Ukrainian; other numbers give the English texts.
SimpleCalcTexts simpleCalcTexts(int language);

class TSimpleCalcForm : public QDialog {
    Q_OBJECT
public:
    explicit TSimpleCalcForm(QWidget* parent = nullptr);

    // Client size at 120 pixels per inch.
    static constexpr QSize kClientSize{205, 241};

    QLabel* DisplayPanel;
    QPushButton *ClearButton, *BackButton, *PercentButton, *DivideButton;
    QPushButton *MultiplyButton, *MinusButton, *PlusButton;
    QPushButton *PointButton, *NegativeButton, *EqualButton;
    QPushButton* NumberButtons[10]; // Button0 to Button9
    QMenu* PopupMenu;
    QAction* StayOnTop1;
    QAction* Hide1;

    const SimpleCalculator& calculator() const { return calculator_; }
    void setTexts(const SimpleCalcTexts& texts);
    // The "&Hide" item is offered only where the window is not modal.
    void setHideAvailable(bool available);
    // Keeps the window above the others, or not; the menu item shows which.
    void setStayOnTop(bool onTop);

public slots:
    void NumberButtonClick();
    void PointButtonClick();
    void NegativeButtonClick();
    void BackButtonClick();
    void ClearButtonClick();
    void DoCalc();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showNumber();

    SimpleCalculator calculator_;
};

} // namespace velm::tools
