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

    // Row by row, so that Tab goes from a name to its file, then to the next name. Slot n has
    // the name edit Edit(2n-1) and the file edit Edit(2n), each with the label of that number.
    QLabel** const labels[] = {&Label1, &Label2, &Label3, &Label4,
                               &Label5, &Label6, &Label7, &Label8};
    QLineEdit** const names[] = {&Edit1, &Edit3, &Edit5, &Edit7};
    ui::FileNameEdit** const files[] = {&Edit2, &Edit4, &Edit6, &Edit8};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int top = 34 + 64 * slot;
        const QString nameNumber = QString::number(2 * slot + 1);
        const QString fileNumber = QString::number(2 * slot + 2);
        QLineEdit* name =
            ui::place(new QLineEdit(QStringLiteral("User Defined %1").arg(slot + 1), this),
                      qPrintable("Edit" + nameNumber), {{152, top}, kEditSize});
        *labels[2 * slot] =
            labelBeside(this, qPrintable("Label" + nameNumber), "Program Name", 72, name);
        auto* file = ui::place(new ui::FileNameEdit(this), qPrintable("Edit" + fileNumber),
                               {{152, top + 30}, kEditSize});
        file->Filter = "EXE files (*.exe);;All files (*)";
        *labels[2 * slot + 1] =
            labelBeside(this, qPrintable("Label" + fileNumber), "File Name", 96, file);
        *names[slot] = nameEdits_[slot] = name;
        *files[slot] = commandEdits_[slot] = file;
    }
    Button3 = ui::place(new QPushButton("Save and Exit", this), "Button3", {216, 288, 169, 25});
    ui::fitCaption(Button3);
    connect(Button3, &QPushButton::clicked, this, &TUsrFrmMain::Button3Click);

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
