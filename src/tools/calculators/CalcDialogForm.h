#pragma once
// The calculator dialog: the display above the keypad, the Copy/Paste pop-up menu, and the
// routing of every key typed on the dialog to the keypad.

#include "tools/calculators/PocketCalculator.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenu;

namespace velm::tools {

class TCalculatorPanel;

class TCalcDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalcDialogForm(QWidget* parent = nullptr);

    // Client size at 96 pixels per inch.
    static constexpr QSize kClientSize{242, 159};

    TCalculatorPanel* CalculatorPanel;
    QLabel* DisplayLabel;
    QMenu* PopupMenu;
    QAction* CopyItem;
    QAction* PasteItem;

    // Whether the display and keypad look sunken (three-dimensional) or flat.
    void setCtl3D(bool ctl3D);
    // Shows the calculator's display text and memory indicator as they stand.
    void refresh();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updatePasteItem();
};

// What the calculators take from the user's locale.
NumberLocale currentNumberLocale();

} // namespace velm::tools
