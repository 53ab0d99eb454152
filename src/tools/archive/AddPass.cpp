/*
 * Builds the archive wizard's Password window. When the two typed passwords agree, the window
 * hands the password to the archiver component and closes with mrOk; Cancel closes it with
 * mrCancel.
 */
#include "tools/archive/AddPass.h"

#include "tools/archive/Archiver.h"
#include "tools/archive/WizardWindow.h"
#include "ui/Controls.h"
#include "ui/FitText.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velm::tools {

TAddPass::TAddPass(TArchiver& target, QWidget* parent)
    : WizardWindow("AddPass", "Password", WizardScheme::BlueToBlack, {401, 205}, Border::Fixed,
                   parent),
      target_(target) {

    constexpr int left = kContentLeft;
    constexpr int boxLeft = 248;
    Label1 = ui::placeLabel(this, "Label1", "Type in your Password", {left, 44});
    Edit1 = ui::place(new QLineEdit(this), "Edit1", {boxLeft, 40, 137, 21});
    Label2 = ui::placeLabel(this, "Label2", "Re-type it to Verify", {left, 84});
    Edit2 = ui::place(new QLineEdit(this), "Edit2", {boxLeft, 80, 137, 21});
    for (QLabel* label : {Label1, Label2})
        ui::fitWidth(label, boxLeft - left - 8);
    for (QLineEdit* box : {Edit1, Edit2}) {
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet("lineedit-password-character: 42"); // "*"
        // Typing is capped at the archiver's password limit, counted in characters of the box.
        box->setMaxLength(static_cast<int>(TArchiver::kMaxPasswordLength));
    }
    Button1 = ui::place(new QPushButton("Cancel", this), "Button1", {208, 164, 75, 25});
    Button2 = ui::place(new QPushButton("Add Password", this), "Button2", {291, 164, 94, 25});
    Button2->setDefault(true);
    for (QPushButton* button : {Button1, Button2})
        ui::fitCaption(button);

    connect(Button1, &QPushButton::clicked, this, &TAddPass::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TAddPass::Button2Click);
}

void TAddPass::Button1Click() {
    done(mrCancel);
}

void TAddPass::Button2Click() {
    const QString title = QApplication::applicationName();
    // On a mismatch the window stays open with both boxes as typed, so the user can correct them.
    if (Edit1->text() != Edit2->text()) {
        ui::showMessage(this, {title, "Passwords do not Match"});
        return;
    }
    // The confirmation is shown before SetPassword runs. The password is passed on as the bytes
    // toStdString gives.
    ui::showMessage(this, {title, "Password Added for this session"});
    target_.SetPassword(Edit1->text().toStdString());
    done(mrOk);
}

} // namespace velm::tools
