#pragma once
// The cipher dialog: a line of text or a whole file, encrypted or decrypted with the key typed
// in the key box. Created once; its boxes keep their contents between showings.

#include "ui/ToolForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velm::ui {
class FileDialog;
}

namespace velm::tools {

class Tcrypt : public ui::ToolForm {
    Q_OBJECT
public:
    explicit Tcrypt(QWidget* parent = nullptr);

    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit2;
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QPushButton* Button2;
    QLineEdit* Edit3;
    QCheckBox* CheckBox1;
    QPushButton* Button4;
    QGroupBox* Decrypt;
    QLineEdit* Edit4;
    QPushButton* Button5;
    QLineEdit* Edit5;
    QCheckBox* CheckBox2;
    QPushButton* Button3;
    QPushButton* Button1;
    ui::FileDialog* OpenDialog1;
    ui::FileDialog* SaveDialog1;

public slots:
    void Button2Click();
    void Button5Click();
    void Button4Click();
    void Button3Click();
    void Button1Click();

private:
    enum class Direction { Encrypt, Decrypt };
    void runFileSequence(Direction direction);
    void showPlainMessage(const QString& text);
};

} // namespace velm::tools
