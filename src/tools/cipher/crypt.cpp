/*
 * Builds the cipher dialog from absolute geometry and connects its buttons. The text buttons run
 * the key box's key through EncryptText or DecryptText: plain text is carried as UTF-8 and cipher
 * text as one Latin-1 character per byte, so copied cipher text round-trips exactly. The file
 * buttons ask for a source, then a destination, and run the file cipher under a busy cursor. The
 * original is deleted afterwards only when asked and only if it is not the destination.
 */
#include "tools/cipher/crypt.h"

#include "tools/cipher/AutokeyCipher.h"
#include "tools/cipher/CipherKey.h"
#include "tools/cipher/FileCipher.h"
#include "ui/Controls.h"
#include "ui/FileDialogs.h"
#include "ui/FitText.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velm::tools {

namespace {

// The boxes hold zero-terminated text: a zero byte ends what is shown.
std::string_view upToZero(const std::string& bytes) {
    // find returns npos when there is no zero byte, and substr(0, npos) keeps the whole string;
    // "ab\0cd" shows as "ab".
    return std::string_view(bytes).substr(0, bytes.find('\0'));
}

// Plain text is typed and read as UTF-8.
std::string plainBytes(const QLineEdit* box) {
    // A non-ASCII character becomes several bytes, so the byte count can exceed the character
    // count.
    return box->text().toUtf8().toStdString();
}
QString plainText(const std::string& bytes) {
    const std::string_view shown = upToZero(bytes);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

// Cipher text is shown one character per byte, so that it can be copied into the decrypt box
// and give back exactly the bytes it stands for.
std::string cipherBytes(const QLineEdit* box) {
    // Each character from U+0000 to U+00FF gives back the one byte of that value, the inverse of
    // cipherText.
    return box->text().toLatin1().toStdString();
}
QString cipherText(const std::string& bytes) {
    const std::string_view shown = upToZero(bytes);
    return QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
}

std::string localFileName(const QString& name) {
    // Converts to the local file-name encoding so the std::string paths name the file the dialog
    // chose.
    return QFile::encodeName(name).toStdString();
}

// Captions of fixed buttons shrink rather than being cut off.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect bounds) {
    auto* button = ui::place(new QPushButton(caption, parent), name, bounds);
    ui::fitCaption(button);
    return button;
}

} // namespace

Tcrypt::Tcrypt(QWidget* parent) : ui::ToolForm("crypt", "Velm Encrypt - Decrypt ", parent) {
    setFont(ui::layoutFont(11));
    setFixedSize(538, 350);

    Label2 = new QLabel(
        "Velm Encrypt - Decrypt will encode your sensative data.  If you need to encrypt a "
        "sentance or phrase, just type it into the Text Box and hit Encrypt.  The text below "
        "will change to be the encrypted form.  For Files, Select Binary or Text, than hit the "
        "File Button, navigate to the file, and press Encrypt File.  Decrypt works similarly. "
        "Your Key MUST be a positive number, and include NO LETTERS.",
        this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setGeometry(8, 8, 522, 62);

    Label3 = new QLabel("Key:", this);
    Label3->setObjectName("Label3");
    Label3->setGeometry(8, 80, 28, 17);
    // Default key text; every action reads this box afresh through cipherKeyFromText.
    Edit2 = ui::place(new QLineEdit("30586", this), "Edit2", {40, 78, 121, 21});
    Label3->setBuddy(Edit2);

    // The two halves have the same layout, mirrored only in their captions.
    struct Half {
        QGroupBox*& group;
        const char* groupName;
        const char* groupCaption;
        QLineEdit*& input;
        const char* inputName;
        QPushButton*& textButton;
        const char* textButtonName;
        const char* textButtonCaption;
        QLineEdit*& output;
        const char* outputName;
        const char* outputText;
        QCheckBox*& deleteBox;
        const char* deleteBoxName;
        const char* deleteBoxCaption;
        QPushButton*& fileButton;
        const char* fileButtonName;
        const char* fileButtonCaption;
        int left;
    };
    // The members are bound by reference, so the loop below assigns the dialog's own fields. The
    // second half starts at 273, which is 8 + 257 + 8: one group width plus the gaps.
    const Half halves[] = {
        {GroupBox1, "GroupBox1", "Encrypt", Edit1, "Edit1", Button2, "Button2", "Encrypt", Edit3,
         "Edit3", "Encrypted Text", CheckBox1, "CheckBox1", "Delete original File after Encrypt",
         Button4, "Button4", "Encrypt File", 8},
        {Decrypt, "Decrypt", "Decrypt", Edit4, "Edit4", Button5, "Button5", "Decrypt", Edit5,
         "Edit5", "Decrypted Text", CheckBox2, "CheckBox2", "Delete Encrypted file after decrypt",
         Button3, "Button3", "Decrypt File", 273},
    };
    for (const Half& h : halves) {
        h.group =
            ui::place(new QGroupBox(h.groupCaption, this), h.groupName, {h.left, 108, 257, 201});
        // The children are placed in the group box's coordinates, so both halves share these
        // positions.
        h.input = ui::place(new QLineEdit("Text", h.group), h.inputName, {8, 22, 241, 21});
        h.textButton = makeButton(h.group, h.textButtonName, h.textButtonCaption, {8, 50, 75, 25});
        h.output = ui::place(new QLineEdit(h.outputText, h.group), h.outputName, {8, 84, 241, 21});
        h.deleteBox = ui::place(new QCheckBox(h.deleteBoxCaption, h.group), h.deleteBoxName,
                                {8, 118, 241, 17});
        h.fileButton = makeButton(h.group, h.fileButtonName, h.fileButtonCaption, {8, 146, 97, 25});
    }

    Button1 = makeButton(this, "Button1", "Done", {455, 317, 75, 25});

    OpenDialog1 = new ui::FileDialog("OpenDialog1", ui::FileDialogRequest::Kind::Open, true, this);
    // No overwrite prompt: the destination may be any file, even the source, which FileCipher
    // replaces only once the result is complete.
    SaveDialog1 = new ui::FileDialog("SaveDialog1", ui::FileDialogRequest::Kind::Save,
                                     /*confirmOverwrite=*/false, this);

    connect(Button2, &QPushButton::clicked, this, &Tcrypt::Button2Click);
    connect(Button5, &QPushButton::clicked, this, &Tcrypt::Button5Click);
    connect(Button4, &QPushButton::clicked, this, &Tcrypt::Button4Click);
    connect(Button3, &QPushButton::clicked, this, &Tcrypt::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &Tcrypt::Button1Click);
}

void Tcrypt::Button2Click() {
    const std::uint16_t key = cipher::cipherKeyFromText(Edit2->text().toStdString());
    // The cipher result may hold zero bytes; cipherText shows it only up to the first one.
    Edit3->setText(cipherText(cipher::EncryptText(plainBytes(Edit1), key)));
}

void Tcrypt::Button5Click() {
    const std::uint16_t key = cipher::cipherKeyFromText(Edit2->text().toStdString());
    // The cipher box is read back as Latin-1 bytes, and the result is shown as UTF-8 up to its
    // first zero byte.
    Edit5->setText(plainText(cipher::DecryptText(cipherBytes(Edit4), key)));
}

void Tcrypt::Button4Click() {
    runFileSequence(Direction::Encrypt);
}

void Tcrypt::Button3Click() {
    runFileSequence(Direction::Decrypt);
}

void Tcrypt::Button1Click() {
    accept();
}

void Tcrypt::showPlainMessage(const QString& text) {
    ui::showMessage(this, {QApplication::applicationName(), text});
}

void Tcrypt::runFileSequence(Direction direction) {
    const bool encrypt = direction == Direction::Encrypt;
    const QString aborted = encrypt ? "Encrypt Aborted" : "decrypt Aborted";
    // The save dialog is shown only after the open dialog is accepted, because || short-circuits;
    // cancelling either one aborts.
    if (!OpenDialog1->Execute(this) || !SaveDialog1->Execute(this)) {
        showPlainMessage(aborted);
        return;
    }
    const std::uint16_t key = cipher::cipherKeyFromText(Edit2->text().toStdString());
    const std::string source = localFileName(OpenDialog1->FileName);
    const std::string destination = localFileName(SaveDialog1->FileName);
    {
        // The busy cursor's scope ends before any message box appears.
        ui::BusyCursor busy;
        if (encrypt)
            cipher::EncryptFileTo(source, destination, key);
        else
            cipher::DecryptFileTo(source, destination, key);
    }
    // Where the source is the destination, deleting it would destroy the result just written.
    const QCheckBox* deleteBox = encrypt ? CheckBox1 : CheckBox2;
    if (deleteBox->isChecked() && !cipher::sameFile(source, destination))
        cipher::DeleteFile(source);
    // The message quotes the key box's text as typed, not the numeric key derived from it.
    showPlainMessage((encrypt ? "Encrypt Successful using key " : "Decrypt Successful using key ") +
                     Edit2->text());
}

} // namespace velm::tools
