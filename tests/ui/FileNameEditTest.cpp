// The file-name edit: its browse button asks through the file dialog seam, and a file dragged
// from the file manager may be dropped on it.

#include "ui/FileNameEdit.h"
#include "support/QtPrinters.h"
#include "ui/FileDialogs.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace velm::ui {
namespace {

// Fixture with one edit whose browse filter and title are set. The file dialog answerer records
// every request and returns answer, where an empty optional stands for a cancelled dialog.
class FileNameEditTest : public testing::Test {
protected:
    FileNameEditTest() {
        edit.Filter = "EXE files (*.exe);;All files (*)";
        edit.DialogTitle = "Program to Launch";
        setFileDialogAnswerer([this](const FileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    // Removes the answerer so no later test calls into this destroyed fixture.
    ~FileNameEditTest() override { setFileDialogAnswerer(nullptr); }

    // Drags `data` over the edit and drops it there; says whether the edit took the drag and
    // the drop.
    std::pair<bool, bool> dragAndDrop(QMimeData* data) {
        // A real drag reaches a drop only if the enter event is accepted. The drop is sent anyway,
        // to check that a drag refused on entering is also refused when dropped.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::LinkAction, data, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &drop);
        return {enter.isAccepted(), drop.isAccepted()};
    }

    FileNameEdit edit;
    // Set for each case; the answerer reads it at the moment the dialog is requested.
    std::optional<QString> answer;
    std::vector<FileDialogRequest> requests;
};

TEST_F(FileNameEditTest, BrowseQuotesANameWithASpaceAndACancelLeavesTheText) {
    const struct {
        const char* before;
        std::optional<QString> chosen;
        const char* after;
        const char* initialFile;
    } cases[] = {
        {"", "/usr/bin/editor.exe", "/usr/bin/editor.exe", ""},
        {"/usr/bin/editor.exe", "/opt/My Tools/run it.exe", "\"/opt/My Tools/run it.exe\"",
         "/usr/bin/editor.exe"},
        // A quoted name starts the dialog at the file itself.
        {"\"/opt/My Tools/run it.exe\" -x", std::nullopt, "\"/opt/My Tools/run it.exe\" -x",
         "/opt/My Tools/run it.exe"},
        {"notepad.exe", std::nullopt, "notepad.exe", "notepad.exe"},
    };
    // A chosen name with a space is wrapped in quotes, so it stays one program name in a command
    // line, while a cancel keeps the text, arguments included. The dialog starts at the current
    // name; when that name is quoted, the quotes and any trailing arguments are stripped first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        edit.setText(c.before);
        answer = c.chosen;
        requests.clear();
        // Triggers the browse action directly, so the edit need not be shown.
        edit.browseAction()->trigger();
        EXPECT_EQ(edit.text(), c.after);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, FileDialogRequest::Kind::Open);
        EXPECT_EQ(requests[0].initialFile, c.initialFile);
        EXPECT_EQ(requests[0].filter, "EXE files (*.exe);;All files (*)");
        EXPECT_EQ(requests[0].title, "Program to Launch");
    }
}

// The browse button sits inside the edit, which keeps its bounds; text stops short of it.
TEST_F(FileNameEditTest, BrowseButtonStandsInsideTheEditsRightEnd) {
    QWidget window;
    auto* inWindow = new FileNameEdit(&window);
    // The geometry must stay as set: placing the button must neither move nor resize the edit.
    inWindow->setGeometry(152, 64, 121, 21);
    // Forty characters are wider than the edit, so the cursor ends at the far right of the text
    // area.
    inWindow->setText(QString(40, 'x'));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(inWindow->geometry(), QRect(152, 64, 121, 21));
    const auto buttons = inWindow->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 1);
    const QRect button = buttons[0]->geometry();
    EXPECT_TRUE(buttons[0]->isVisible());
    EXPECT_TRUE(inWindow->rect().contains(button));
    // The button lies in the right half of the edit.
    EXPECT_GT(button.left(), inWindow->width() / 2);
    // The cursor at the end of a long text.
    EXPECT_LE(inWindow->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(),
              button.left());

    answer = "/usr/bin/editor.exe";
    // Clicking the tool button asks the dialog once and takes its answer, just as the browse
    // action does.
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(inWindow->text(), "/usr/bin/editor.exe");
}

TEST_F(FileNameEditTest, ALocalFileDroppedFromTheFileManagerBecomesTheTextAsItIs) {
    edit.setText("notepad.exe");
    // Only the first of the two dropped files is used, and its space is kept without quotes,
    // unlike a name chosen by browsing.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/home/ann/My Programs/run it.sh"),
                  QUrl::fromLocalFile("/home/ann/other.sh")});
    EXPECT_EQ(dragAndDrop(&data), std::make_pair(true, true));
    EXPECT_EQ(edit.text(), "/home/ann/My Programs/run it.sh");
}

TEST_F(FileNameEditTest, DropsThatAreNoLocalFileAreRefused) {
    QMimeData webAddress;
    // A web address is no local file, and plain text has no address at all. Both must be refused
    // on entering and on dropping, and the text must stay as it was.
    webAddress.setUrls({QUrl("https://velmora.example/setup.exe")});
    QMimeData plainText;
    plainText.setText("rm -rf ~");
    for (QMimeData* data : {&webAddress, &plainText}) {
        edit.setText("notepad.exe");
        EXPECT_EQ(dragAndDrop(data), std::make_pair(false, false))
            << data->formats().join(", ").toStdString();
        EXPECT_EQ(edit.text(), "notepad.exe");
    }
}

} // namespace
} // namespace velm::ui
