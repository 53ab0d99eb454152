// The one error path: an error raised by any handler is shown in the common error box, and
// the program goes on.

#include "ui/ErrorBox.h"
#include "ui/MessageBoxes.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace velm::ui {
namespace {

TEST(ErrorBoxTest, FullStopIsAddedWhenTheLastCharacterSortsAfterIt) {
    const std::pair<QString, QString> cases[] = {
        {"Registry not opened", "Registry not opened."},
        {"Already ends.", "Already ends."},
        {"Time is Up!", "Time is Up!"},
        {"Bad value (x)", "Bad value (x)"},
        {"Failed to set data for 'N'", "Failed to set data for 'N'"},
        {"Error 5", "Error 5."},
        {"Folder /tmp/", "Folder /tmp/."},
        {"", ""},
        {QString::fromUtf8("Données"), QString::fromUtf8("Données.")},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(errorBoxText(message), shown) << message.toStdString();
}

// Any handler's error reaches the common box, and the program goes on.
TEST(ErrorBoxTest, HandlerErrorsAreShownInTheCommonBox) {
    QList<MessageRequest> shown;
    setMessageAnswerer([&](const MessageRequest& r) {
        shown.append(r);
        return QMessageBox::Ok;
    });
    QPushButton button("Fails");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        throw std::runtime_error("Registry not opened");
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    setMessageAnswerer(nullptr);

    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, "Velmora!");
    EXPECT_EQ(shown[0].text, "Registry not opened.");
    EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

} // namespace
} // namespace velm::ui
