#pragma once
// The "User Defined" editor: the names and command lines of the four program slots, saved
// to the settings store.
//
// The editor shows what it was last given (`showSlots`, from the main window's load) and
// keeps unsaved edits while it stays open; Save and the close box both end it through
// done(), so that whoever listens to finished() hears of every closing.

#include "app/UserDefinedSlot.h"
#include "ui/ToolForm.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velm::ui {
class FileNameEdit;
}

namespace velm::app {

class TAMReg;

class TUsrFrmMain : public ui::ToolForm {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{414, 344}; // outer 420 x 369
    static constexpr QPoint kScreenPosition{227, 128};

    explicit TUsrFrmMain(TAMReg& settings, QWidget* parent = nullptr);

    // Slot 1 to 4: a "Program Name" label and name edit, then a "File Name" label and file
    // edit.
    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    ui::FileNameEdit* Edit2;
    QLabel* Label3;
    QLineEdit* Edit3;
    QLabel* Label4;
    ui::FileNameEdit* Edit4;
    QLabel* Label5;
    QLineEdit* Edit5;
    QLabel* Label6;
    ui::FileNameEdit* Edit6;
    QLabel* Label7;
    QLineEdit* Edit7;
    QLabel* Label8;
    ui::FileNameEdit* Edit8;
    QPushButton* Button3;

    // The eight texts as they stand.
    UserDefinedSlots editedSlots() const;
    void showSlots(const UserDefinedSlots& shown);

public slots:
    // Saves the eight texts, empty ones included, and closes the editor. A store that refuses
    // the save raises its error and leaves the editor open with the texts.
    void Button3Click();

private:
    TAMReg& settings_;
    std::array<QLineEdit*, kSlotCount> nameEdits_;
    std::array<ui::FileNameEdit*, kSlotCount> commandEdits_;
};

} // namespace velm::app
