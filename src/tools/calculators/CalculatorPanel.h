#pragma once
// The keypad of the calculator dialog: 28 buttons and the memory indicator around the
// calculator's key processing. Keys typed on the dialog come here too.

#include "tools/calculators/PocketCalculator.h"

#include <QFrame>
#include <QPushButton>

#include <vector>

class QLabel;

namespace velm::tools {

// A keypad button: it sends a key to the calculator, or does one of the direct actions.
class TCalcButton : public QPushButton {
    Q_OBJECT
public:
    enum class Action { Key, MemoryPlus, MemoryStore, MemoryRecall, MemoryClear, OK, Cancel };

    TCalcButton(Action action, char32_t key, QWidget* parent);

    Action action() const { return action_; }
    char32_t key() const { return key_; }

private:
    Action action_;
    char32_t key_;
};

class TCalculatorPanel : public QFrame {
    Q_OBJECT
public:
    // Sizes at 96 pixels per inch; scale multiplies every one of them.
    TCalculatorPanel(const NumberLocale& locale, double scale, QWidget* parent = nullptr);

    PocketCalculator& calculator() { return calculator_; }
    QLabel* memoryIndicator() const { return memoryLabel_; }
    const std::vector<TCalcButton*>& buttons() const { return buttons_; }

    // A key typed on the dialog: the button that stands for it is pressed visibly; a key
    // without a button goes straight to the calculator.
    void typeKey(char32_t key);
    // Shows the memory indicator as the calculator's memory stands.
    void updateMemoryIndicator();

signals:
    // The display or the memory may have changed.
    void changed();
    void okClicked();
    void cancelClicked();

private:
    void buttonClick(TCalcButton* button);
    TCalcButton* buttonForKey(char32_t key) const;

    PocketCalculator calculator_;
    QLabel* memoryLabel_;
    std::vector<TCalcButton*> buttons_;
};

} // namespace velm::tools
