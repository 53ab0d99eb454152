/*
 * Drives PocketCalculator by key scripts and checks its display text, status, memory and the
 * callbacks it raises. Rig wires each callback to a counter or field, so a test can count beeps
 * and display changes, read copied text and supply clipboard contents. run sends single characters
 * to processKey and brace-wrapped names to the memory buttons. The tests cover key sequences, the
 * error state that only clear leaves, precision and locale, memory, copy and paste, key
 * replacement, confirm and startWith.
 */
#include "tools/calculators/PocketCalculator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velm::tools {
namespace {

// A calculator whose beeps, clipboard and display changes are recorded.
struct Rig {
    // The lambdas capture this, so they report into this Rig; each test builds its Rig where it is
    // used.
    explicit Rig(NumberLocale locale = {}) : calc(std::move(locale)) {
        calc.OnBeep = [this] {
            ++beeps;
        };
        calc.OnDisplayChange = [this] {
            ++displayChanges;
        };
        calc.OnCopy = [this](const std::string& text) {
            copied = text;
        };
        // Returning nullopt means the clipboard holds no text; an empty string is a text that
        // holds no number.
        calc.OnPaste = [this] {
            return clipboard;
        };
    }

    // Keys as characters; "{MP}", "{MS}", "{MR}" and "{MC}" press the memory buttons.
    Rig& run(std::string_view script) {
        while (!script.empty()) {
            // A brace starts a button name that runs up to the next closing brace.
            if (script.starts_with('{')) {
                const auto end = script.find('}');
                const auto button = script.substr(1, end - 1);
                if (button == "MP")
                    calc.memoryPlus();
                else if (button == "MS")
                    calc.memoryStore();
                else if (button == "MR")
                    calc.memoryRecall();
                else if (button == "MC")
                    calc.memoryClear();
                else
                    ADD_FAILURE() << "unknown button " << button;
                script.remove_prefix(end + 1);
            } else {
                // The cast keeps bytes above 127 from becoming negative key codes.
                calc.processKey(static_cast<unsigned char>(script.front()));
                script.remove_prefix(1);
            }
        }
        return *this;
    }
    std::string display() const { return calc.displayText(); }

    PocketCalculator calc;
    int beeps = 0;
    int displayChanges = 0;
    std::string copied;
    std::optional<std::string> clipboard;
};

struct KeyCase {
    const char* keys;
    const char* display;
    // Most sequences must not beep, so zero is the default.
    int beeps = 0;
};

TEST(PocketCalculatorTest, KeySequences) {
    // Percent takes that share of the first operand and applies the pending operator: 200+10% adds
    // 20 to give 220, 200*10% gives 20, and 200/10% divides by 0.1 to give 2000. Q and R give 3
    // for 9 and 0.25 for 4, and Error for -2 and 0. Typing stops at 15 characters with one beep;
    // the separator counts and a leading minus does not. \b erases, Esc and C/c clear, and \r acts
    // as "=".
    const KeyCase cases[] = {
        {"2+3=", "5"},
        {"2+3==", "5"}, // the pending operator is "=" then
        {"2+3=4*2=", "8"},
        {"5++2=", "7"}, // a second operator only replaces the pending one
        {"12.5+0.5=", "13"},
        {"200+10%", "220"},
        {"200-10%", "180"},
        {"200*10%", "20"},
        {"200/10%", "2000"},
        {"50%", "50"},
        {"1/3=", "0.333333333333333"},
        {"9Q", "3"},
        {"9q", "3"},
        {"4R", "0.25"},
        {"2_Q", "Error", 1},
        {"0R", "Error", 1},
        {"7/0=", "Error", 1},
        {"7/0=5+3_Q", "Error", 1}, // only clear leaves the error state
        {"7/0=C5", "5", 1},
        {"7/0=c", "0", 1},
        {"7/0=\x1b", "0", 1},
        {"5\b", "0"},
        {"5_\b", "0"},
        {"123\b", "12"},
        {"2+3=\b", "0"}, // backspace after a result starts a new number
        {".5", "0.5"},
        {",5", "0.5"},
        {"1..5", "1.5"},
        {"5_", "-5"},
        {"5__", "5"},
        {"0_", "0"},
        {"0007", "7"},
        {"2+3=7", "7"}, // a digit after a result starts a new number
        {"1234567890123456", "123456789012345", 1},
        {"5_12345678901234", "-512345678901234"}, // a leading "-" does not count
        {"5_123456789012345", "-512345678901234", 1},
        {"12345678901234.5", "12345678901234.", 1}, // the separator counts
        {"\r", "0"},
        {"2+3\r", "5"},
    };
    for (const auto& c : cases) {
        // A fresh Rig per row keeps beeps and state from leaking between sequences.
        Rig rig;
        rig.run(c.keys);
        EXPECT_EQ(rig.display(), c.display) << c.keys;
        EXPECT_EQ(rig.beeps, c.beeps) << c.keys;
    }
}

TEST(PocketCalculatorTest, OverflowIsAnErrorNotAnUnreadableDisplay) {
    Rig rig;
    std::string keys = "999999999999999";
    // Twenty-six factors of nearly 1e15 reach about 1e390, and the result must be the error state
    // rather than a display of that magnitude.
    for (int i = 0; i < 25; ++i)
        keys += "*999999999999999";
    rig.run(keys + "=");
    EXPECT_EQ(rig.display(), "Error");
    EXPECT_EQ(rig.calc.status(), PocketCalculator::Status::Error);
}

TEST(PocketCalculatorTest, PrecisionLimitsTypingAndDisplay) {
    Rig rig;
    rig.calc.setPrecision(0);
    // A precision below 2 is raised to 2.
    EXPECT_EQ(rig.calc.precision(), 2);
    rig.run("123");
    EXPECT_EQ(rig.display(), "12");
    // The third digit exceeds the two-digit limit, so it is dropped and beeps once.
    EXPECT_EQ(rig.beeps, 1);
    rig.run("C1/3=");
    EXPECT_EQ(rig.display(), "0.33");

    // With beeping on errors turned off, dividing by zero still shows Error but the beep count
    // stays 1.
    rig.calc.beepOnError = false;
    rig.run("C1/0=");
    EXPECT_EQ(rig.display(), "Error");
    EXPECT_EQ(rig.beeps, 1);
}

TEST(PocketCalculatorTest, LocaleSeparatorIsTypedShownAndRead) {
    // The first field is the decimal separator. The "." key still types a separator, but results
    // and typed numbers show ",".
    Rig rig(NumberLocale{",", "\u20ac"});
    rig.run("1.5*2=");
    EXPECT_EQ(rig.display(), "3");
    rig.run("1/4=");
    EXPECT_EQ(rig.display(), "0,25");
    rig.run("C2,5+");
    EXPECT_EQ(rig.display(), "2,5");
    rig.run("1=");
    EXPECT_EQ(rig.display(), "3,5");
}

TEST(PocketCalculatorTest, MemoryButtons) {
    Rig rig;
    rig.run("5{MS}");
    // Storing lights the "M" indicator; adding to memory leaves the display at the added number.
    EXPECT_EQ(rig.calc.memory(), 5);
    EXPECT_EQ(rig.calc.memoryIndicator(), "M");
    rig.run("3{MP}");
    EXPECT_EQ(rig.calc.memory(), 8);
    EXPECT_EQ(rig.display(), "3");

    // The recalled number is being typed, so digits extend it.
    rig.run("C{MR}");
    EXPECT_EQ(rig.display(), "8");
    rig.run("1");
    EXPECT_EQ(rig.display(), "81");

    // In the error state only MC acts.
    rig.run("/0=");
    rig.run("{MS}{MP}{MR}");
    EXPECT_EQ(rig.display(), "Error");
    EXPECT_EQ(rig.calc.memory(), 8);
    rig.run("{MC}");
    EXPECT_EQ(rig.calc.memory(), 0);
    EXPECT_EQ(rig.calc.memoryIndicator(), "");
}

TEST(PocketCalculatorTest, RecalledExponentTakesNoDigitsAndBackspaceKeepsItReadable) {
    Rig rig;
    rig.calc.setMemory(1e-7);
    rig.run("{MR}");
    // Memory shown in exponent form cannot be extended: a digit and a separator change nothing.
    EXPECT_EQ(rig.display(), "1E-7");
    rig.run("5.");
    EXPECT_EQ(rig.display(), "1E-7");
    rig.run("\b");
    EXPECT_EQ(rig.display(), "1E-");
    // The cut "1E-" is read as far as it makes sense, giving 1, so the next operation uses 1.
    EXPECT_EQ(rig.calc.displayValue(), 1);
    rig.run("+1=");
    EXPECT_EQ(rig.display(), "2");
}

TEST(PocketCalculatorTest, CopyAndPaste) {
    Rig rig;
    // Ctrl+C (\x03) copies the display text.
    rig.run("12.5\x03");
    EXPECT_EQ(rig.copied, "12.5");

    struct Case {
        std::optional<std::string> clipboard;
        const char* display;
    };
    // Pasted text is reduced to its number: " $1234.5 " shows 1234.5, "2e3" is read with its
    // exponent, and text with no number shows 0.
    const Case cases[] = {
        {" $1234.5 ", "1234.5"}, {"2e3", "2000"}, {"abc", "0"}, {"", "0"},
        {std::nullopt, "7"}, // no text: nothing happens
    };
    for (const auto& c : cases) {
        // Each row starts from 7 so the no-text row can show the display untouched.
        rig.run("C7");
        rig.clipboard = c.clipboard;
        rig.run("\x16");
        EXPECT_EQ(rig.display(), c.display) << c.clipboard.value_or("(no text)");
    }

    // Pasting leaves the status alone: after a result the next digit starts a number.
    rig.clipboard = "4";
    // Ctrl+V (\x16) after a result shows 4 but keeps the result status, so "1" replaces it instead
    // of giving 41.
    rig.run("2+3=\x16");
    rig.run("1");
    EXPECT_EQ(rig.display(), "1");
}

TEST(PocketCalculatorTest, CalcKeyEventMayReplaceKeysButNotWakeTheErrorState) {
    Rig rig;
    int seen = 0;
    // The handler gets the key by reference and can replace it; the typed lower-case x reaches it
    // as 'X'.
    rig.calc.OnCalcKey = [&](char32_t& key) {
        ++seen;
        if (key == U'X')
            key = U'*';
    };
    rig.run("6x7=");
    EXPECT_EQ(rig.display(), "42");
    const int beforeError = seen;
    rig.run("/0=5");
    // In the error state ignored keys do not raise the event.
    EXPECT_EQ(seen, beforeError + 3); // "/", "0", "=" but not the ignored "5"
}

TEST(PocketCalculatorTest, DisplayChangesAreReportedOnce) {
    Rig rig;
    rig.run("12");
    // Each typed digit reports one change.
    EXPECT_EQ(rig.displayChanges, 2);
    rig.run("+"); // nothing pending: the display stays
    EXPECT_EQ(rig.displayChanges, 2);
    rig.run("3"); // a new number shows "0" first, then the digit
    // "+" ended the entry, so "3" first resets the display to "0" and then shows the digit,
    // reporting two changes.
    EXPECT_EQ(rig.displayChanges, 4);
    rig.run("=");
    EXPECT_EQ(rig.displayChanges, 5);
}

TEST(PocketCalculatorTest, ConfirmRefusesTheErrorStateAndNormalisesTheDisplay) {
    Rig rig;
    rig.run("12.");
    // confirm accepts a typed number and drops its trailing separator.
    EXPECT_TRUE(rig.calc.confirm());
    EXPECT_EQ(rig.display(), "12");

    rig.run("/0=");
    const int beeps = rig.beeps;
    // In the error state confirm refuses and beeps once.
    EXPECT_FALSE(rig.calc.confirm());
    EXPECT_EQ(rig.beeps, beeps + 1);
}

TEST(PocketCalculatorTest, StartingFromAConfirmedValue) {
    Rig rig;
    // startWith shows the value as a result: an operator continues from it, but a digit replaces
    // it.
    rig.calc.startWith(42);
    EXPECT_EQ(rig.display(), "42");
    rig.run("+1=");
    EXPECT_EQ(rig.display(), "43");
    rig.calc.startWith(42);
    rig.run("7");
    EXPECT_EQ(rig.display(), "7");
}

} // namespace
} // namespace velm::tools
