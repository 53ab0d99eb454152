/*
 * Tests the download calculator dialog: the names, captions and bounds of its controls, the
 * minutes it shows for a size at the chosen speed, the error it reports for a size that is no
 * integer, and closing with Exit. The fixture sends every message box through the answerer, so
 * errors are recorded as text and never block. Each test drives the shown dialog with mouse
 * clicks.
 */
#include "tools/download/Form3.h"
#include "support/QtPrinters.h"
#include "ui/MessageBoxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace velm::tools {
namespace {

class Form3Test : public testing::Test {
protected:
    void SetUp() override {
        // Records each message instead of showing a box, and answers Ok so the calling code goes
        // on as if the user had closed it.
        ui::setMessageAnswerer([this](const ui::MessageRequest& request) {
            messages.push_back(request.text);
            return QMessageBox::Ok;
        });
    }
    // Removes the answerer so that later tests do not write into this fixture's destroyed list.
    void TearDown() override { ui::setMessageAnswerer(nullptr); }

    TForm3 window;
    QStringList messages;
};

TEST_F(Form3Test, ControlsHaveTheirCaptionsAndBounds) {
    EXPECT_EQ(window.windowTitle(), "Download Calculator");
    const struct {
        const char* name;
        QString caption;
        QRect bounds;
    } controls[] = {
        {"Edit1", "500", {164, 34, 121, 21}},
        {"RadioButton1", "14.4 bps", {168, 112, 113, 17}},
        {"RadioButton2", "28.8 bps", {168, 128, 113, 17}},
        {"RadioButton3", "33.6 bps", {168, 144, 113, 17}},
        {"RadioButton4", "56 bps", {168, 160, 113, 17}},
        {"RadioButton5", "ISDN (128 bps)", {168, 176, 113, 17}},
        {"Figure", "Figure", {40, 248, 75, 25}},
        {"edit2", "", {136, 248, 121, 21}},
        {"Button1", "Exit", {72, 280, 177, 25}},
    };
    for (const auto& c : controls) {
        auto* widget = window.findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.bounds) << c.name;
        // Reads the caption through the generic text property, so line edits, radio buttons and
        // push buttons are checked the same way; edit2 starts empty.
        const QVariant text = widget->property("text");
        EXPECT_EQ(text.toString(), c.caption) << c.name;
    }
    for (const char* heading : {"Label1", "Label2", "Label3"}) {
        auto* label = window.findChild<QLabel*>(heading);
        ASSERT_NE(label, nullptr) << heading;
        EXPECT_EQ(label->font().pixelSize(), 19);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    }
    // The second speed is preset, which is why the first Figure click shows the result for 28.8.
    EXPECT_TRUE(window.RadioButton2->isChecked());
    EXPECT_TRUE(window.edit2->isReadOnly());
}

TEST_F(Form3Test, FigureShowsMinutesForTheChosenSpeed) {
    window.show();
    QTest::mouseClick(window.Figure, Qt::LeftButton);
    EXPECT_EQ(window.edit2->text(), "2");
    QTest::mouseClick(window.RadioButton1, Qt::LeftButton);
    // The radio buttons exclude one another, so choosing the first clears the preset one.
    EXPECT_FALSE(window.RadioButton2->isChecked());
    QTest::mouseClick(window.Figure, Qt::LeftButton);
    EXPECT_EQ(window.edit2->text(), "5");
    window.Edit1->setText("$200000"); // 2 GiB: its byte count does not fit 32 bits
    QTest::mouseClick(window.Figure, Qt::LeftButton);
    EXPECT_EQ(window.edit2->text(), "24855");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Form3Test, SizeThatIsNoIntegerShowsTheErrorAndKeepsTheResult) {
    window.show();
    QTest::mouseClick(window.Figure, Qt::LeftButton);
    // An empty size and a size with a unit both fail the integer conversion. Each leaves the last
    // result, 2, in place and adds exactly one message that quotes the text.
    for (const QString text : {"", "12 KB"}) {
        window.Edit1->setText(text);
        QTest::mouseClick(window.Figure, Qt::LeftButton);
        EXPECT_EQ(window.edit2->text(), "2");
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.takeLast(), "'" + text + "' is not a valid integer value.");
    }
}

TEST_F(Form3Test, ExitEndsWithOk) {
    window.show();
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

} // namespace
} // namespace velm::tools
