#pragma once
// The Clean Disk window: builds the mask list from its check boxes, scans for matching files
// and deletes the ones the user keeps in the list.

#include "tools/cleaner/FilesScan.h"
#include "ui/QtThreadHost.h"
#include "ui/ToolForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velm::tools {

class TClean : public ui::ToolForm {
    Q_OBJECT
public:
    explicit TClean(QWidget* parent = nullptr);
    ~TClean() override;

    // Each listed line keeps the path as the file system spells it and the file's identity.
    static constexpr int kPathRole = Qt::UserRole;
    static constexpr int kIdentityRole = Qt::UserRole + 1;

    QLabel* Label1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox6;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox5;
    QLineEdit* Edit1;
    QListWidget* ListBox1;
    QPushButton* Button2;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button3;
    QLabel* Label2;
    QCheckBox* CheckBox4;
    QLabel* Label3;
    QPushButton* Button6;
    QPushButton* Button1;
    TFilesScan FilesScan1;

    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button3Click();
    void CheckBox4Click();
    void CheckBox6Click();
    void Button6Click();
    void Button1Click();
    void FilesScan1Process(TFilesScan& Sender, const std::string& Dir, std::int64_t FilesCount,
                           std::int64_t FilesSize);
    void FilesScan1EndProcess(TFilesScan& Sender, const TFilesList& FilesList,
                              std::int64_t FilesCount, std::int64_t FilesSize);

    // The close box and Escape stop a running scan as "Exit" does.
    void reject() override;

private:
    void setListButtonsEnabled(bool enabled);

    ui::QtThreadHost scanHost_;
};

} // namespace velm::tools
