/*
 * Builds the calculator keypad from a fixed table of button specs and owns the PocketCalculator
 * that the buttons drive. Each button is placed at 96-dpi coordinates scaled by the constructor's
 * factor, and shows a caption, the locale's decimal separator or a drawn glyph. Every click goes
 * through buttonClick: Key buttons send their key to the calculator, and the memory buttons call
 * the matching memory method. After that the memory label is refreshed and changed is emitted,
 * while OK and Cancel emit okClicked or cancelClicked instead. Keys typed on the dialog come in
 * through typeKey, which maps a key to its button where there is one. The calculator's beep, copy
 * and paste hooks are wired to the system beep and the application clipboard.
 */
#include "tools/calculators/CalculatorPanel.h"

#include "tools/calculators/CalcGlyphs.h"
#include "tools/calculators/SystemBeep.h"
#include "tools/calculators/VisibleClick.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>

#include <optional>

namespace velm::tools {

namespace {

// Text colours of the key groups: purple for the arithmetic operators and "=", navy for the memory
// and function keys, maroon for Back and Clear.
const QColor kPurple(0x80, 0x00, 0x80);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kMaroon(0x80, 0x00, 0x00);

// left and top are unscaled 96-dpi positions, and wide selects a width of 44 instead of 36. key is
// read only for Action::Key buttons and is the character processKey expects, such as Q for square
// root, R for reciprocal and _ for a sign change.
struct ButtonSpec {
    const char* name;
    const char* caption; // empty for glyph buttons; the separator's comes from the locale
    std::optional<CalcGlyph> glyph;
    TCalcButton::Action action;
    char32_t key;
    int left;
    int top;
    bool wide;
    std::optional<QColor> colour; // none: the normal button text colour
};

using A = TCalcButton::Action;
using G = CalcGlyph;

// The keypad, row by row.
const ButtonSpec kButtons[] = {
    {"OKButton", "", G::Check, A::OK, 0, 47, 6, false, {}},
    {"CancelButton", "", G::Cross, A::Cancel, 0, 85, 6, false, {}},
    {"BackButton", "<-", {}, A::Key, calckey::kBackspace, 145, 6, true, kMaroon},
    {"ClearButton", "C", {}, A::Key, U'C', 191, 6, true, kMaroon},

    {"MCButton", "MC", {}, A::MemoryClear, 0, 5, 32, false, kNavy},
    {"Button7", "7", {}, A::Key, U'7', 47, 32, false, {}},
    {"Button8", "8", {}, A::Key, U'8', 85, 32, false, {}},
    {"Button9", "9", {}, A::Key, U'9', 123, 32, false, {}},
    {"DivideButton", "/", {}, A::Key, U'/', 161, 32, false, kPurple},
    {"SqrtButton", "sqrt", {}, A::Key, U'Q', 199, 32, false, kNavy},

    {"MRButton", "MR", {}, A::MemoryRecall, 0, 5, 56, false, kNavy},
    {"Button4", "4", {}, A::Key, U'4', 47, 56, false, {}},
    {"Button5", "5", {}, A::Key, U'5', 85, 56, false, {}},
    {"Button6", "6", {}, A::Key, U'6', 123, 56, false, {}},
    {"MultiplyButton", "", G::Multiply, A::Key, U'*', 161, 56, false, kPurple},
    {"PercentButton", "%", {}, A::Key, U'%', 199, 56, false, kNavy},

    {"MSButton", "MS", {}, A::MemoryStore, 0, 5, 80, false, kNavy},
    {"Button1", "1", {}, A::Key, U'1', 47, 80, false, {}},
    {"Button2", "2", {}, A::Key, U'2', 85, 80, false, {}},
    {"Button3", "3", {}, A::Key, U'3', 123, 80, false, {}},
    {"MinusButton", "", G::Minus, A::Key, U'-', 161, 80, false, kPurple},
    {"ReciprocalButton", "1/x", {}, A::Key, U'R', 199, 80, false, kNavy},

    {"MPButton", "MP", {}, A::MemoryPlus, 0, 5, 104, false, kNavy},
    {"Button0", "0", {}, A::Key, U'0', 47, 104, false, {}},
    {"SignButton", "", G::PlusMinus, A::Key, U'_', 85, 104, false, {}},
    {"PointButton", "", {}, A::Key, U'.', 123, 104, false, {}},
    {"PlusButton", "", G::Plus, A::Key, U'+', 161, 104, false, kPurple},
    {"EqualsButton", "=", {}, A::Key, U'=', 199, 104, false, kPurple},
};

// Glyph buttons have no text, so screen readers get these names instead. The return after the
// switch covers only a value outside the enumerators.
const char* accessibleNameOf(CalcGlyph glyph) {
    switch (glyph) {
    case CalcGlyph::Cross:
        return "Cancel";
    case CalcGlyph::Check:
        return "OK";
    case CalcGlyph::PlusMinus:
        return "+/-";
    case CalcGlyph::Multiply:
        return "*";
    case CalcGlyph::Minus:
        return "-";
    case CalcGlyph::Plus:
        return "+";
    }
    return "";
}

} // namespace

TCalcButton::TCalcButton(Action action, char32_t key, QWidget* parent)
    : QPushButton(parent), action_(action), key_(key) {
    // Keys belong to the dialog, never to a focused button.
    setFocusPolicy(Qt::NoFocus);
    // Not auto-default either, so no keypad button turns into the dialog's default button and
    // takes the Enter key.
    setAutoDefault(false);
}

TCalculatorPanel::TCalculatorPanel(const NumberLocale& locale, double scale, QWidget* parent)
    : QFrame(parent), calculator_(locale) {
    setObjectName("CalculatorPanel");
    // Scales a 96-dpi measure and rounds it. At scale 1.5 the 22-pixel button height becomes 33
    // and a wide 44 becomes 66.
    const auto s = [scale](int v) {
        return qRound(v * scale);
    };
    resize(s(240), s(129));

    memoryLabel_ = new QLabel(this);
    memoryLabel_->setObjectName("MemoryLabel");
    memoryLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    memoryLabel_->setAlignment(Qt::AlignCenter);
    memoryLabel_->setGeometry(s(6), s(7), s(34), s(20));

    // buttons_ ends up in table order, and buttonForKey searches it in that order.
    for (const ButtonSpec& spec : kButtons) {
        auto* button = new TCalcButton(spec.action, spec.key, this);
        button->setObjectName(spec.name);
        button->setGeometry(s(spec.left), s(spec.top), s(spec.wide ? 44 : 36), s(22));
        if (spec.colour) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, *spec.colour);
            button->setPalette(palette);
        }
        if (spec.glyph) {
            // Read after the palette override, so each glyph takes the spec's colour, or the
            // normal button text colour when the spec has none.
            const QColor colour = button->palette().color(QPalette::ButtonText);
            // The icon uses the panel's pixel ratio at construction and is drawn only once.
            button->setIcon(calcGlyph(*spec.glyph, colour, devicePixelRatioF()));
            button->setIconSize(kCalcGlyphSize);
            button->setAccessibleName(accessibleNameOf(*spec.glyph));
        } else if (spec.key == U'.') {
            button->setText(QString::fromStdString(locale.decimalSeparator));
        } else {
            button->setText(spec.caption);
        }
        // Capturing the button lets one slot, buttonClick, serve all 28 buttons.
        connect(button, &QPushButton::clicked, this, [this, button] { buttonClick(button); });
        buttons_.push_back(button);
    }

    calculator_.OnBeep = [] {
        systemBeep();
    };
    calculator_.OnCopy = [](const std::string& text) {
        QApplication::clipboard()->setText(QString::fromStdString(text));
    };
    // With no text on the clipboard the hook answers nullopt, and paste then leaves the calculator
    // as it was.
    calculator_.OnPaste = []() -> std::optional<std::string> {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (!data || !data->hasText())
            return std::nullopt;
        return data->text().toStdString();
    };
    // Shows the state of a memory the calculator may already hold.
    updateMemoryIndicator();
}

void TCalculatorPanel::updateMemoryIndicator() {
    memoryLabel_->setText(QString::fromStdString(calculator_.memoryIndicator()));
}

void TCalculatorPanel::buttonClick(TCalcButton* button) {
    switch (button->action()) {
    case A::Key:
        calculator_.processKey(button->key());
        break;
    case A::MemoryPlus:
        calculator_.memoryPlus();
        break;
    case A::MemoryStore:
        calculator_.memoryStore();
        break;
    case A::MemoryRecall:
        calculator_.memoryRecall();
        break;
    case A::MemoryClear:
        calculator_.memoryClear();
        break;
    // The dialog may close only when confirm accepts. changed comes first because confirm may have
    // rewritten the display. When confirm refuses, control falls through to the refresh below.
    case A::OK:
        if (calculator_.confirm()) {
            emit changed();
            emit okClicked();
            return;
        }
        break;
    // Cancel touches neither the calculator nor the label, so no changed is emitted.
    case A::Cancel:
        emit cancelClicked();
        return;
    }
    updateMemoryIndicator();
    emit changed();
}

// Lowercase letters become uppercase, so "q" finds the square-root button keyed Q. ".", "," and
// the locale separator all map to the point button's ".", Enter maps to "=" and Escape to "C".
// Memory, OK and Cancel buttons never match, because only Key buttons are searched.
TCalcButton* TCalculatorPanel::buttonForKey(char32_t key) const {
    if (key >= U'a' && key <= U'z')
        key = key - U'a' + U'A';
    const std::string& separator = calculator_.locale().decimalSeparator;
    // The key is compared as one code point with the separator, so a separator of several UTF-8
    // bytes still matches a single typed character.
    const bool isSeparator = key == U'.' || key == U',' ||
                             QString::fromStdString(separator) == QString::fromUcs4(&key, 1);
    if (isSeparator)
        key = U'.';
    else if (key == calckey::kEnter)
        key = U'=';
    else if (key == calckey::kEscape)
        key = U'C';
    for (TCalcButton* button : buttons_)
        if (button->action() == A::Key && button->key() == key)
            return button;
    return nullptr;
}

// A key without a button, such as Ctrl+C (kCopy), goes straight to processKey, and changed is
// emitted whether or not anything changed.
void TCalculatorPanel::typeKey(char32_t key) {
    if (TCalcButton* button = buttonForKey(key)) {
        clickVisibly(button);
        return;
    }
    calculator_.processKey(key);
    emit changed();
}

} // namespace velm::tools
