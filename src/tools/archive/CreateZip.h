#pragma once
// The wizard's window that creates an archive, or adds to one: the files chosen, recursion into
// folders, no compression, a password, and the archive's name. Chosen files, the name and the
// password stay from one showing to the next.

#include "tools/archive/Archiver.h"
#include "tools/archive/WizardWindow.h"

#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace velm::ui {
class FileDialog;
}

namespace velm::tools {

class TCreateZip : public WizardWindow {
    Q_OBJECT
public:
    explicit TCreateZip(QWidget* parent = nullptr);
    ~TCreateZip() override;

    // The window "Password Protect" opens; it is created after this one.
    void setPasswordWindow(QDialog* window) { passwordWindow_ = window; }

    QPushButton* Button3;
    QListWidget* ListBox1;
    QAction* RemoveFile1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox3;
    QLineEdit* Edit1;
    QCheckBox* CheckBox2;
    QProgressBar* ProgressBar1;
    QPushButton* Button2;
    QPushButton* Button1;
    ui::FileDialog* OpenDialog1;
    std::unique_ptr<TArchiver> Archiver1;

public slots:
    void Button3Click();
    void RemoveFile1Click();
    void Edit1Change();
    void CheckBox3Click();
    void CheckBox2Click();
    void Button1Click();
    void Button2Click();

private:
    void Archiver1Progress(ProgressType type, const std::string& fileName, std::int32_t size);
    void showChosenFiles();

    QDialog* passwordWindow_ = nullptr;
};

} // namespace velm::tools
