#include "app/UsrFrmMain.h"

#include "app/AMReg.h"
#include "ui/Controls.h"
#include "ui/FileNameEdit.h"
#include "ui/FitText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velm::app {

namespace {

constexpr QSize kEditSize{121, 21};

// A label standing on its edit's row: its text centred on the edit's height.
QLabel* labelBeside(QWidget* parent, const char* name, const QString& caption, int left,
                    const QWidget* edit) {
    QLabel* label = ui::placeLabel(parent, name, caption, {left, edit->y()});
    label->move(left, edit->y() + (edit->height() - label->height()) / 2);
    return label;
}

} // namespace

TUsrFrmMain::TUsrFrmMain(TAMReg& settings, QWidget* parent)
    : ui::ToolForm("UsrFrmMain", "User Defined", parent), settings_(settings) {
    setFont(ui::layoutFont(11));
    setFixedSize(kClientSize);

    auto nameEdit = [this](const char* name, int top, const QString& text) {
        return ui::place(new QLineEdit(text, this), name, {{152, top}, kEditSize});
    };
    auto fileEdit = [this](const char* name, int top) {
        auto* edit = ui::place(new ui::FileNameEdit(this), name, {{152, top}, kEditSize});
        edit->Filter = "EXE files (*.exe);;All files (*)";
        return edit;
    };
    // Row by row, so that Tab goes from a name to its file, then to the next name.
    Edit1 = nameEdit("Edit1", 34, "User Defined 1");
    Label1 = labelBeside(this, "Label1", "Program Name", 72, Edit1);
    Edit2 = fileEdit("Edit2", 64);
    Label2 = labelBeside(this, "Label2", "File Name", 96, Edit2);
    Edit3 = nameEdit("Edit3", 98, "User Defined 2");
    Label3 = labelBeside(this, "Label3", "Program Name", 72, Edit3);
    Edit4 = fileEdit("Edit4", 128);
    Label4 = labelBeside(this, "Label4", "File Name", 96, Edit4);
    Edit5 = nameEdit("Edit5", 162, "User Defined 3");
    Label5 = labelBeside(this, "Label5", "Program Name", 72, Edit5);
    Edit6 = fileEdit("Edit6", 192);
    Label6 = labelBeside(this, "Label6", "File Name", 96, Edit6);
    Edit7 = nameEdit("Edit7", 226, "User Defined 4");
    Label7 = labelBeside(this, "Label7", "Program Name", 72, Edit7);
    Edit8 = fileEdit("Edit8", 256);
    Label8 = labelBeside(this, "Label8", "File Name", 96, Edit8);
    Button3 = ui::place(new QPushButton("Save and Exit", this), "Button3", {216, 288, 169, 25});
    ui::fitCaption(Button3);
    connect(Button3, &QPushButton::clicked, this, &TUsrFrmMain::Button3Click);

    nameEdits_ = {Edit1, Edit3, Edit5, Edit7};
    commandEdits_ = {Edit2, Edit4, Edit6, Edit8};
    move(kScreenPosition); // where the editor always opens, not centred
}

UserDefinedSlots TUsrFrmMain::editedSlots() const {
    UserDefinedSlots edited;
    for (int slot = 0; slot < kSlotCount; ++slot)
        edited[slot] = {nameEdits_[slot]->text().toStdString(),
                        commandEdits_[slot]->text().toStdString()};
    return edited;
}

void TUsrFrmMain::showSlots(const UserDefinedSlots& shown) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        nameEdits_[slot]->setText(QString::fromStdString(shown[slot].name));
        commandEdits_[slot]->setText(QString::fromStdString(shown[slot].command));
    }
}

void TUsrFrmMain::Button3Click() {
    writeUserDefinedSlots(settings_, editedSlots());
    accept();
}

} // namespace velm::app
