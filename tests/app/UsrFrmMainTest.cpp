// The "User Defined" editor: its layout, the main window's load into it, saving the four
// program slots, a save the store refuses, and edits that stay while it is open.

#include "app/UsrFrmMain.h"
#include "FormsFixture.h"
#include "support/QtPrinters.h"
#include "support/StoreConditions.h"
#include "ui/FileNameEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace velm::app {
namespace {

// Puts each slot's name and then its command into one list, so two slot lists compare as plain
// strings and gtest can print them.
std::vector<std::string> flat(const UserDefinedSlots& stored) {
    std::vector<std::string> texts;
    for (const UserDefinedSlot& slot : stored) {
        texts.push_back(slot.name);
        texts.push_back(slot.command);
    }
    return texts;
}

class UsrFrmMainTest : public FormsFixture {
protected:
    // Each finished() result is stored, so a test can tell whether the editor ended accepted,
    // rejected, or not at all.
    void SetUp() override {
        FormsFixture::SetUp();
        editor = forms().UsrFrmMain;
        QObject::connect(editor, &QDialog::finished,
                         [this](int result) { endings.push_back(result); });
    }

    // Opens the editor as the main window does and runs `inside` while it is open; closes
    // it if `inside` left it open.
    void whileOpen(const std::function<void()>& inside) {
        // A zero timer fires only once an event loop runs. Modify1 opens the modal editor and runs
        // its loop, so inside() runs while the editor is open. ran being true after trigger()
        // returns shows that trigger did not return before the editor closed.
        bool ran = false;
        QTimer::singleShot(0, editor, [&] {
            ran = true;
            inside();
            // Rejecting here lets trigger() return even when inside() did not close the editor.
            if (editor->isVisible())
                editor->reject();
        });
        main->Modify1->trigger();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(editor->isVisible());
    }

    // Gives the texts in Edit1 to Edit8 order, which matches what flat() gives for the same slots.
    std::vector<QString> texts() const {
        std::vector<QString> all;
        for (QLineEdit* edit : std::initializer_list<QLineEdit*>{
                 editor->Edit1, editor->Edit2, editor->Edit3, editor->Edit4, editor->Edit5,
                 editor->Edit6, editor->Edit7, editor->Edit8})
            all.push_back(edit->text());
        return all;
    }

    TUsrFrmMain* editor = nullptr;
    std::vector<int> endings; // results of finished()
};

TEST_F(UsrFrmMainTest, ControlsHaveTheirCaptionsAndBoundsAndTheEditorItsPlace) {
    struct Control {
        const char* name;
        const char* text;
        QRect bounds;
    };
    // Each slot's pair is 30 pixels apart, and the slots are 34 pixels apart: Edit1 is at y 34,
    // Edit2 at 64 and Edit3 at 98. Odd edits start with the slot caption and even edits start
    // empty.
    const Control controls[] = {
        {"Edit1", "User Defined 1", {152, 34, 121, 21}},  {"Edit2", "", {152, 64, 121, 21}},
        {"Edit3", "User Defined 2", {152, 98, 121, 21}},  {"Edit4", "", {152, 128, 121, 21}},
        {"Edit5", "User Defined 3", {152, 162, 121, 21}}, {"Edit6", "", {152, 192, 121, 21}},
        {"Edit7", "User Defined 4", {152, 226, 121, 21}}, {"Edit8", "", {152, 256, 121, 21}},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* edit = editor->findChild<QLineEdit*>(c.name);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->geometry(), c.bounds);
        EXPECT_EQ(edit->text(), c.text);
        // Every second edit is a file name with its browse button.
        auto* fileEdit = qobject_cast<ui::FileNameEdit*>(edit);
        // An edit is a FileNameEdit exactly when its first text is empty, which holds for the
        // even, command edits only.
        EXPECT_EQ(fileEdit != nullptr, c.text[0] == '\0');
        if (fileEdit) {
            EXPECT_EQ(fileEdit->Filter, "EXE files (*.exe);;All files (*)");
        }
    }
    const struct {
        const char* name;
        const char* caption;
        int left;
        const char* edit;
    } labels[] = {
        {"Label1", "Program Name", 72, "Edit1"}, {"Label2", "File Name", 96, "Edit2"},
        {"Label3", "Program Name", 72, "Edit3"}, {"Label4", "File Name", 96, "Edit4"},
        {"Label5", "Program Name", 72, "Edit5"}, {"Label6", "File Name", 96, "Edit6"},
        {"Label7", "Program Name", 72, "Edit7"}, {"Label8", "File Name", 96, "Edit8"},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        auto* label = editor->findChild<QLabel*>(l.name);
        ASSERT_TRUE(label);
        const QRect edit = editor->findChild<QLineEdit*>(l.edit)->geometry();
        EXPECT_EQ(label->text(), l.caption);
        EXPECT_EQ(label->x(), l.left);
        // Label and edit centres may differ by one pixel at most, so rounding is allowed but a
        // label from another row is not.
        EXPECT_LE(std::abs(label->geometry().center().y() - edit.center().y()), 1);
        EXPECT_LT(label->geometry().right(), edit.left()) << "runs into its edit";
    }
    EXPECT_EQ(editor->Button3->text(), "Save and Exit");
    EXPECT_EQ(editor->Button3->geometry(), QRect(216, 288, 169, 25));

    EXPECT_EQ(editor->windowTitle(), "User Defined");
    // 414 by 344 is the client size; the frame makes the outer size 420 by 369.
    EXPECT_EQ(editor->size(), QSize(414, 344)); // outer 420 x 369
    whileOpen([&] {
        EXPECT_TRUE(editor->isModal());
        // The editor keeps a fixed position, 227 by 128, rather than being centred over the main
        // window.
        EXPECT_EQ(editor->frameGeometry().topLeft(), QPoint(227, 128)); // not centred
    });
}

TEST_F(UsrFrmMainTest, TheMainWindowsLoadShowsTheStoredSlots) {
    // The stored slots include a quoted command with a space, a fully empty slot and a name with
    // no command, to show that each reaches its edit unchanged.
    const UserDefinedSlots stored{
        {{"Editor", "gedit"}, {"Shell", "\"/opt/My Tools/term.sh\" -l"}, {"", ""}, {"Mail", ""}}};
    writeUserDefinedSlots(main->AMReg1, stored);
    // Calls the start-up load directly instead of waiting for the timer.
    main->Timer2Timer();
    EXPECT_EQ(flat(editor->editedSlots()), flat(stored));
    EXPECT_EQ(editor->Edit4->text(), "\"/opt/My Tools/term.sh\" -l");
}

// The texts are saved as they stand: empty ones replace what was stored, long commands stay
// whole.
TEST_F(UsrFrmMainTest, SaveWritesTheEightTextsAndEndsTheEditor) {
    // Old values are stored first, so the cleared third slot shows that empty text overwrites
    // them.
    writeUserDefinedSlots(
        main->AMReg1,
        {{{"Old 1", "old1"}, {"Old 2", "old2"}, {"Old 3", "old3"}, {"Old 4", "old4"}}});
    // The command is over 200 characters long, so any cut in saving would show.
    const std::string longCommand =
        "\"/opt/Long Folder/" + std::string(200, 'x') + "/run.sh\" --config=/etc/velm.conf";
    const std::vector<std::string> typed = {
        "Editor", "gedit --new-window", "", "", "Ünïcödé", "/bin/sh", "Long", longCommand};
    whileOpen([&] {
        editor->Edit1->setText("Editor");
        editor->Edit2->setText("gedit --new-window");
        editor->Edit3->clear();
        editor->Edit4->clear();
        editor->Edit5->setText(QString::fromUtf8("Ünïcödé"));
        editor->Edit6->setText("/bin/sh");
        editor->Edit7->setText("Long");
        editor->Edit8->setText(QString::fromStdString(longCommand));
        QTest::mouseClick(editor->Button3, Qt::LeftButton);
        EXPECT_FALSE(editor->isVisible());
    });
    // One Accepted ending shows that Save and Exit closed the editor itself, and that whileOpen
    // did not reject it.
    EXPECT_EQ(endings, std::vector<int>{QDialog::Accepted});
    // Reading through a second store copy, set to the same application and user and so the same
    // key path, shows that the data reached the store and is not just held in memory.
    auto other = store.reopen(); // another copy of the program reads the same store
    TAMReg settings(*other, "Velmora!");
    settings.setApplication(main->AMReg1.Application());
    settings.setUser(main->AMReg1.User());
    ASSERT_EQ(settings.keyPath(), main->AMReg1.keyPath());
    EXPECT_EQ(flat(readUserDefinedSlots(settings)), typed);
}

TEST_F(UsrFrmMainTest, TheCloseBoxAndEscapeEndTheEditorWithoutSaving) {
    // Both ways end the dialog as rejected.
    const std::function<void()> closers[] = {
        [&] { editor->close(); },
        [&] { QTest::keyClick(editor->Edit1, Qt::Key_Escape); },
    };
    for (const auto& closeEditor : closers) {
        whileOpen([&] {
            editor->Edit1->setText("Not saved");
            closeEditor();
            EXPECT_FALSE(editor->isVisible());
        });
    }
    EXPECT_EQ(endings, (std::vector<int>{QDialog::Rejected, QDialog::Rejected}));
    // The first slot's name is still empty, so neither closing saved the typed text.
    EXPECT_EQ(readUserDefinedSlots(main->AMReg1)[0].name, "");
}

// The store's error reaches the common error box; the editor stays open with what the user
// typed, to be saved again once the store takes it.
TEST_F(UsrFrmMainTest, ASaveTheStoreRefusesKeepsTheEditorOpenWithItsTexts) {
    namespace fs = std::filesystem;
    const test::AsOrdinaryUser user;
    const test::ModeChange folder(store.dir.path(),
                                  fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    // Shows that the store folder really refuses new files, so the save below must fail.
    ASSERT_FALSE(test::mayCreateIn(store.dir.path()));
    QStringList errors;
    // The error box is answered by this function, which records its title and text instead of
    // showing it.
    ui::setMessageAnswerer([&](const ui::MessageRequest& request) {
        errors << request.title + ": " + request.text;
        return QMessageBox::Ok;
    });
    whileOpen([&] {
        editor->Edit2->setText("/usr/bin/gedit");
        const auto before = texts();
        QTest::mouseClick(editor->Button3, Qt::LeftButton);
        ASSERT_EQ(errors.size(), 1);
        // Only one box appears, naming the first slot, so the save stops at the first refused key.
        EXPECT_TRUE(errors[0].startsWith("Velmora!: Failed to set data for 'User Defined 1': "))
            << errors[0].toStdString();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(texts(), before);
    });
    // The one ending is the reject from whileOpen, because the failed save did not close the
    // editor.
    EXPECT_EQ(endings, std::vector<int>{QDialog::Rejected}); // closed by the test
}

TEST_F(UsrFrmMainTest, TypedEditsStayWhenTheEditorLosesActivation) {
    // The start-up load has run, as it has long before a user opens the editor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->Timer2->isActive(); }));
    main->show();
    // show() opens the editor without Modify1, so it is not modal and the main window can take
    // activation.
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isActiveWindow(); }));
    QTest::keyClicks(editor->Edit2, "/usr/bin/gedit");
    // Selecting all first makes the typed name replace the "User Defined 1" caption instead of
    // adding to it.
    editor->Edit1->selectAll();
    QTest::keyClicks(editor->Edit1, "Editor");

    // Activation moves to the main window and back. Each wait makes sure the change really
    // happened before the texts are checked.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isActiveWindow(); }));
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isActiveWindow(); }));
    EXPECT_EQ(editor->Edit1->text(), "Editor");
    EXPECT_EQ(editor->Edit2->text(), "/usr/bin/gedit");
    // Rejected so that nothing is saved and the editor is closed for the next test.
    editor->reject();
}

} // namespace
} // namespace velm::app
