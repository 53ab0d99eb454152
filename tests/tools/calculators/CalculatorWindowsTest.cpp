/*
 * Drives the two calculator dialogs with real key presses, mouse clicks and menu actions, checking
 * display text, memory, clipboard use, the locale's decimal separator and beeps. A hook installed
 * in SetUp counts beeps instead of sounding them, and TearDown removes it and restores the C
 * locale that some tests change. Execute blocks in a modal loop, so each test first queues its
 * checks with whileModal, which finds the active modal window of the expected type, runs the
 * checks and rejects the window if it is still open. After Execute returns, the tests read the
 * dialog's value, memory and change count.
 */
#include "support/QtPrinters.h"
#include "tools/calculators/CalcDialog.h"
#include "tools/calculators/CalcDialogForm.h"
#include "tools/calculators/CalculatorPanel.h"
#include "tools/calculators/SimpleCalcDialog.h"
#include "tools/calculators/SimpleCalcForm.h"
#include "tools/calculators/SystemBeep.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace velm::tools {
namespace {

class CalculatorWindowsTest : public testing::Test {
protected:
    void SetUp() override {
        // Every beep the calculators request is counted here, so tests can assert exactly when one
        // happens.
        setBeepHook([this] { ++beeps; });
    }
    void TearDown() override {
        setBeepHook(nullptr);
        // Tests that switch to an English or German locale would otherwise change the separators
        // seen by later tests.
        QLocale::setDefault(QLocale::c());
    }

    // Runs body on the modal window once it is shown, then makes sure it is closed, so a
    // failing check never leaves the test waiting on a dialog.
    template <typename Window> void whileModal(std::function<void(Window&)> body) {
        QTimer::singleShot(0, [body] {
            // If the modal window is missing or of another type, the cast gives null, the check
            // fails and the body is skipped.
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            EXPECT_NE(window, nullptr);
            if (!window)
                return;
            // The guard becomes null if the body closes a window that deletes itself, so the
            // window is never rejected after it is gone.
            QPointer<Window> guard(window);
            body(*window);
            if (guard && guard->isVisible())
                guard->reject();
        });
    }

    int beeps = 0;
};

QString display(TCalcDialogForm& form) {
    return form.DisplayLabel->text();
}

QPushButton* button(QWidget& window, const char* name) {
    auto* found = window.findChild<QPushButton*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST_F(CalculatorWindowsTest, CalcDialogKeepsValueAndMemoryAfterOKOnly) {
    TCalcDialog dialog;
    int changes = 0;
    dialog.OnChange = [&] {
        ++changes;
    };

    whileModal<TCalcDialogForm>([&](TCalcDialogForm& form) {
        EXPECT_EQ(form.windowTitle(), "Calculator");
        EXPECT_EQ(form.size(), TCalcDialogForm::kClientSize);
        EXPECT_EQ(form.CalculatorPanel->buttons().size(), 28u);
        EXPECT_EQ(form.CalculatorPanel->geometry().bottom(), form.height() - 1);
        EXPECT_EQ(button(form, "EqualsButton")->geometry(), QRect(199, 104, 36, 22));
        EXPECT_EQ(display(form), "0");

        QTest::keyClicks(&form, "6*7");
        QTest::keyClick(&form, Qt::Key_Return); // equals, and the dialog stays open
        EXPECT_EQ(display(form), "42");
        QTest::mouseClick(button(form, "MSButton"), Qt::LeftButton);
        EXPECT_EQ(form.CalculatorPanel->memoryIndicator()->text(), "M");
        QTest::mouseClick(button(form, "OKButton"), Qt::LeftButton);
    });
    // OK confirms the result, so Execute returns true with the display and the memory copied into
    // the dialog, and OnChange fires once.
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Value(), 42);
    EXPECT_EQ(dialog.memory(), 42);
    EXPECT_EQ(changes, 1);

    // The next use starts from the confirmed value; Cancel leaves no trace.
    whileModal<TCalcDialogForm>([&](TCalcDialogForm& form) {
        EXPECT_EQ(display(form), "42");
        EXPECT_EQ(form.CalculatorPanel->memoryIndicator()->text(), "M");
        QTest::keyClicks(&form, "9");
        // Clearing memory and typing 9 before Cancel must leave both the value and the memory at
        // 42.
        QTest::mouseClick(button(form, "MCButton"), Qt::LeftButton);
        QTest::mouseClick(button(form, "CancelButton"), Qt::LeftButton);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Value(), 42);
    EXPECT_EQ(dialog.memory(), 42);
    EXPECT_EQ(changes, 1);
}

TEST_F(CalculatorWindowsTest, CalcDialogErrorBlocksOKUntilCleared) {
    TCalcDialog dialog;
    dialog.setTitle("Sum");
    whileModal<TCalcDialogForm>([&](TCalcDialogForm& form) {
        EXPECT_EQ(form.windowTitle(), "Sum");
        // Division by zero shows Error and beeps. While the error stands, OK is refused with a
        // second beep and the form stays open.
        QTest::keyClicks(&form, "7/0=");
        EXPECT_EQ(display(form), "Error");
        EXPECT_EQ(beeps, 1);
        QTest::mouseClick(button(form, "OKButton"), Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(beeps, 2);
        QTest::keyClick(&form, Qt::Key_Escape); // clears, does not close
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(display(form), "0");
        // A trailing point adds no fraction, so 12. gives 12.
        QTest::keyClicks(&form, "12.");
        QTest::mouseClick(button(form, "OKButton"), Qt::LeftButton);
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Value(), 12);
}

TEST_F(CalculatorWindowsTest, CalcDialogClipboardKeysAndMenu) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // currency "$"
    TCalcDialog dialog;
    QClipboard* clipboard = QApplication::clipboard();
    whileModal<TCalcDialogForm>([&](TCalcDialogForm& form) {
        QTest::keyClicks(&form, "1/8=");
        QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), "0.125");

        // Pasting ignores the surrounding spaces and the locale's currency sign.
        clipboard->setText(" $2.5 ");
        QTest::keyClick(&form, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(display(form), "2.5");

        clipboard->clear();
        // The Paste item is enabled only while the clipboard holds text. Pasting text that is not
        // a number leaves 0.
        EXPECT_FALSE(form.PasteItem->isEnabled());
        clipboard->setText("nonsense");
        EXPECT_TRUE(form.PasteItem->isEnabled());
        form.PasteItem->trigger();
        EXPECT_EQ(display(form), "0");
        QTest::keyClicks(&form, "3");
        form.CopyItem->trigger();
        EXPECT_EQ(clipboard->text(), "3");
    });
    dialog.Execute();
}

TEST_F(CalculatorWindowsTest, CalcDialogUsesTheLocaleSeparator) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TCalcDialog dialog;
    whileModal<TCalcDialogForm>([&](TCalcDialogForm& form) {
        EXPECT_EQ(button(form, "PointButton")->text(), ",");
        QTest::keyClicks(&form, "1/4=");
        EXPECT_EQ(display(form), "0,25");
        // In German, both the point and the comma keys enter the decimal separator, so 2,5 plus
        // 1,5 gives 4.
        QTest::keyClicks(&form, "2.5+1,5=");
        EXPECT_EQ(display(form), "4");
        QTest::mouseClick(button(form, "OKButton"), Qt::LeftButton);
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Value(), 4);
}

TEST_F(CalculatorWindowsTest, SimpleCalcModalInRussian) {
    TSimpleCalcDialog dialog;
    dialog.setLanguage(1);
    dialog.setLanguage(7); // ignored
    // Only the first, accepted value remains.
    EXPECT_EQ(dialog.Language(), 1);
    QPointer<TSimpleCalcForm> shown;
    whileModal<TSimpleCalcForm>([&](TSimpleCalcForm& form) {
        shown = &form;
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Калькулятор"));
        EXPECT_FALSE(form.Hide1->isVisible());
        EXPECT_EQ(form.findChildren<QPushButton*>().size(), 20);
        EXPECT_EQ(form.EqualButton->objectName(), "EqualButton");
        QTest::keyClicks(&form, "2+3=");
        EXPECT_EQ(form.DisplayPanel->text(), "5");
        // Negation turns 5 into -5, adding 1 gives -4, and Enter acts as equals.
        QTest::mouseClick(form.NegativeButton, Qt::LeftButton);
        QTest::keyClicks(&form, "+1");
        QTest::keyClick(&form, Qt::Key_Enter);
        EXPECT_EQ(form.DisplayPanel->text(), "-4");
        // A digit typed after the error does not clear it. Only c does, after which 9 starts a new
        // number.
        QTest::keyClicks(&form, "7/0=5");
        EXPECT_EQ(form.DisplayPanel->text(), QString::fromUtf8("Ошибка"));
        QTest::keyClick(&form, Qt::Key_Escape); // not a calculator key: stays open
        EXPECT_TRUE(form.isVisible());
        QTest::keyClicks(&form, "c9");
        EXPECT_EQ(form.DisplayPanel->text(), "9");
        EXPECT_EQ(beeps, 0); // the simple calculator never beeps
    });
    dialog.Execute();
    EXPECT_TRUE(shown.isNull()); // destroyed when it closed
}

TEST_F(CalculatorWindowsTest, SimpleCalcModelessStaysOnTopUntilHidden) {
    TSimpleCalcDialog dialog;
    // A modeless Execute returns at once and leaves the form open.
    dialog.setModal(false);
    dialog.setStayOnTop(true);
    dialog.Execute();
    QPointer<TSimpleCalcForm> form = dialog.form();
    ASSERT_TRUE(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_TRUE(form->StayOnTop1->isChecked());
    EXPECT_TRUE(form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form->Hide1->isVisible());

    QTest::keyClicks(form, "12");
    dialog.Execute(); // brought to the front, not created again
    EXPECT_EQ(dialog.form(), form);
    EXPECT_EQ(form->DisplayPanel->text(), "12");

    form->StayOnTop1->trigger();
    EXPECT_FALSE(form->StayOnTop1->isChecked());
    EXPECT_FALSE(form->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form->isVisible());

    form->Hide1->trigger();
    // The form is deleted some time after Hide, so the check keeps retrying until the pointer
    // becomes null.
    QTRY_VERIFY(form.isNull());
    EXPECT_EQ(dialog.form(), nullptr);
}

} // namespace
} // namespace velm::tools
