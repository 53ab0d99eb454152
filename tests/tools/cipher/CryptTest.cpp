/*
 * Drives the Tcrypt dialog through its buttons. Message boxes and file dialogs are answered by
 * test hooks: each message's text and title is recorded, and each file dialog request is recorded
 * and answered from a queue in which nullopt is a cancel. The tests check captions and layout,
 * encrypted text copied through the clipboard into the decrypt box, a zero byte cutting the shown
 * cipher text, and key errors. They also cover cancelled dialogs, file round trips that delete
 * sources, a source chosen as its own destination, file errors and closing with Done.
 */
#include "tools/cipher/crypt.h"
#include "support/QtPrinters.h"
#include "tools/cipher/AutokeyCipher.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace velm::tools {
namespace {

using ui::FileDialogRequest;

class CryptTest : public testing::Test {
protected:
    // The hooks are installed before the window is shown, so no real dialog ever opens.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ui::setMessageAnswerer([this](const ui::MessageRequest& request) {
            messages.push_back(request.text);
            titles.push_back(request.title);
            return QMessageBox::Ok;
        });
        ui::setFileDialogAnswerer([this](const FileDialogRequest& request) {
            requests.push_back(request);
            // An unplanned dialog fails the test and is then treated as cancelled.
            EXPECT_FALSE(answers.empty()) << "unexpected file dialog";
            std::optional<QString> answer;
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            return answer;
        });
        window.show();
    }
    void TearDown() override {
        // The hooks capture this fixture, so they are removed before it is destroyed.
        ui::setMessageAnswerer(nullptr);
        ui::setFileDialogAnswerer(nullptr);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& content) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        // A missing file reads as "<missing>", so it can never equal expected contents.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // A real mouse click makes the button emit clicked just as a user's click would.
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QTemporaryDir dir;
    Tcrypt window;
    QStringList messages;
    QStringList titles;
    std::deque<std::optional<QString>> answers; // nullopt: the user cancels
    std::vector<FileDialogRequest> requests;
};

TEST_F(CryptTest, ControlsHaveTheirCaptions) {
    EXPECT_EQ(window.objectName(), "crypt");
    EXPECT_EQ(window.windowTitle(), "Velm Encrypt - Decrypt ");
    // Each control is found by object name and its caption is read through the "text" property.
    const std::pair<const char*, const char*> controls[] = {
        {"Label3", "Key:"},
        {"Edit2", "30586"},
        {"Edit1", "Text"},
        {"Button2", "Encrypt"},
        {"Edit3", "Encrypted Text"},
        {"CheckBox1", "Delete original File after Encrypt"},
        {"Button4", "Encrypt File"},
        {"Edit4", "Text"},
        {"Button5", "Decrypt"},
        {"Edit5", "Decrypted Text"},
        {"CheckBox2", "Delete Encrypted file after decrypt"},
        {"Button3", "Decrypt File"},
        {"Button1", "Done"},
    };
    for (const auto& [name, caption] : controls) {
        auto* widget = window.findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->property("text").toString(), caption) << name;
    }
    EXPECT_EQ(window.GroupBox1->title(), "Encrypt");
    EXPECT_EQ(window.Decrypt->title(), "Decrypt");
    EXPECT_EQ(window.Decrypt->objectName(), "Decrypt");
    // Each check box sits in the group box of the direction it belongs to.
    EXPECT_EQ(window.CheckBox1->parentWidget(), window.GroupBox1);
    EXPECT_EQ(window.CheckBox2->parentWidget(), window.Decrypt);
    EXPECT_FALSE(window.CheckBox1->isChecked() || window.CheckBox2->isChecked());
    EXPECT_TRUE(window.Label2->text().startsWith("Velm Encrypt - Decrypt will encode"));
}

// Cipher text copied from the encrypt box into the decrypt box gives back the original exactly,
// control characters and all.
TEST_F(CryptTest, CipherTextCopiedIntoTheDecryptBoxGivesBackThePlainText) {
    // The non-ASCII characters give UTF-8 bytes above 0x7F; the key box starts at 30586.
    const QString plain = QString::fromUtf8("Grüße aus Köln — 42 €");
    const std::string cipher = cipher::EncryptText(plain.toUtf8().toStdString(), 30586);
    // The chosen text must give cipher bytes with no zero but with a carriage return.
    ASSERT_EQ(cipher.find('\0'), std::string::npos);
    ASSERT_NE(cipher.find('\r'), std::string::npos); // the control character most easily lost
    window.Edit1->setText(plain);
    click(window.Button2);
    // The encrypt box shows one Latin-1 character per cipher byte.
    EXPECT_EQ(window.Edit3->text(), QString::fromLatin1(cipher.data(), cipher.size()));

    // Copy and paste go through the clipboard, where a lost or changed control character would
    // break decryption.
    window.Edit3->selectAll();
    window.Edit3->copy();
    window.Edit4->clear();
    window.Edit4->paste();
    click(window.Button5);
    EXPECT_EQ(window.Edit5->text(), plain);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CryptTest, ZeroByteEndsTheShownText) {
    // A key whose cipher text of "Text" has a zero byte in the middle.
    std::uint16_t key = 0;
    // Searches keys upward for the first one whose first zero byte falls at index 2 of the cipher
    // text of "Text".
    while (cipher::EncryptText("Text", key).find('\0') != 2)
        ++key;
    window.Edit2->setText(QString::number(key));
    click(window.Button2);
    // The shown text stops at the zero byte, leaving 2 characters.
    EXPECT_EQ(window.Edit3->text().size(), 2);
    EXPECT_EQ(window.Edit3->text().toLatin1().toStdString(),
              cipher::EncryptText("Text", key).substr(0, 2));
}

TEST_F(CryptTest, BadKeyShowsTheErrorAndChangesNothing) {
    write("source", "secret");
    window.CheckBox1->setChecked(true);
    // Each bad key must give the same message from Encrypt, Decrypt and Encrypt File.
    for (const QString key : {"12a", ""}) {
        window.Edit2->setText(key);
        click(window.Button2);
        click(window.Button5);
        // Encrypt File asks for both files before it reads the key, so both answers are queued.
        answers = {path("source"), path("out")};
        click(window.Button4);
        const QString error = "'" + key + "' is not a valid integer value.";
        EXPECT_EQ(messages, QStringList({error, error, error}));
        EXPECT_EQ(titles, QStringList({"Velmora!", "Velmora!", "Velmora!"}));
        messages.clear();
        titles.clear();
    }
    // The result boxes keep their initial captions.
    EXPECT_EQ(window.Edit3->text(), "Encrypted Text");
    EXPECT_EQ(window.Edit5->text(), "Decrypted Text");
    EXPECT_EQ(read("source"), "secret");
    EXPECT_FALSE(QFile::exists(path("out")));
}

// The key is invalid, but cancelling a dialog reports the abort instead, so the key is read only
// after both dialogs.
TEST_F(CryptTest, CancelledDialogsAbortBeforeTheKeyIsRead) {
    window.Edit2->setText("not a key");
    answers = {std::nullopt};
    click(window.Button4);
    answers = {path("a"), std::nullopt};
    click(window.Button3);
    EXPECT_EQ(messages, QStringList({"Encrypt Aborted", "decrypt Aborted"}));
    EXPECT_EQ(titles, QStringList({"Velmora!", "Velmora!"}));
}

TEST_F(CryptTest, FileRoundTripDeletesSourcesAndRepeatsTheKeyAsTyped) {
    // The explicit length keeps the embedded zero byte in the 16-byte content.
    const QByteArray plain("binary\0and text\n", 16);
    write("plain", plain);
    // The leading space and plus are accepted as key 30586, and the success message repeats the
    // key as typed, hence the double space.
    window.Edit2->setText(" +30586");
    window.CheckBox1->setChecked(true);
    window.CheckBox2->setChecked(true);

    answers = {path("plain"), path("cipher")};
    click(window.Button4);
    EXPECT_FALSE(QFile::exists(path("plain")));
    const std::string expected = cipher::EncryptText(plain.toStdString(), 30586);
    EXPECT_EQ(read("cipher"), QByteArray(expected.data(), expected.size()));

    answers = {path("cipher"), path("plain")};
    click(window.Button3);
    EXPECT_FALSE(QFile::exists(path("cipher")));
    EXPECT_EQ(read("plain"), plain);
    EXPECT_EQ(messages, QStringList({"Encrypt Successful using key  +30586",
                                     "Decrypt Successful using key  +30586"}));

    // Both dialogs start at the name last chosen in them, whichever direction chose it; the
    // save dialog never asks before overwriting.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].initialFile, "");
    EXPECT_EQ(requests[2].initialFile, path("plain"));
    EXPECT_EQ(requests[3].initialFile, path("cipher"));
    // Each file operation opens the source with an Open dialog and then asks for the destination
    // with a Save dialog.
    EXPECT_EQ(requests[0].kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(requests[1].kind, FileDialogRequest::Kind::Save);
    EXPECT_FALSE(requests[1].confirmOverwrite);
}

// Deleting the source after writing the result over it would destroy the result.
TEST_F(CryptTest, SourceChosenAsDestinationIsReplacedAndKept) {
    write("data", "keep me");
    window.CheckBox1->setChecked(true);
    // The same path is chosen as source and destination while deletion of the original is checked.
    answers = {path("data"), path("data")};
    click(window.Button4);
    const std::string expected = cipher::EncryptText("keep me", 30586);
    EXPECT_EQ(read("data"), QByteArray(expected.data(), expected.size()));
    EXPECT_EQ(messages, QStringList({"Encrypt Successful using key 30586"}));
}

TEST_F(CryptTest, FileErrorStopsBeforeDeletingAndReporting) {
    write("old", "previous");
    window.CheckBox2->setChecked(true);
    // A missing source must fail before the destination "old" is touched.
    answers = {path("missing"), path("old")};
    click(window.Button3);
    // Here the source exists but the destination folder does not; with deletion checked, "old"
    // must survive.
    answers = {path("old"), path("no/such/folder/out")};
    click(window.Button3);
    // Both messages end with a period after the path.
    EXPECT_EQ(messages, QStringList({"Cannot open file " + path("missing") + ".",
                                     "Cannot create file " + path("no/such/folder/out") + "."}));
    EXPECT_EQ(read("old"), "previous");
}

TEST_F(CryptTest, DoneEndsWithOk) {
    // Done closes the dialog with QDialog::Accepted.
    click(window.Button1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

} // namespace
} // namespace velm::tools
