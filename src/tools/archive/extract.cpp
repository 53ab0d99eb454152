/*
 * Builds the extraction window: an extract button, a folder box that starts at the desktop folder,
 * exit, an open dialog for ZIP or any other file, and an archiver that keeps folder names. Each
 * showing asks for the archive and copies the box into ExtrBaseDir. Editing the box keeps
 * ExtrBaseDir in step. Extracting clears FSpecArgs, extracts, shows "Files extracted" and ends
 * with mrOk.
 */
#include "tools/archive/extract.h"

#include "platform/ShellFolders.h"
#include "tools/archive/WindowArchiver.h"
#include "tools/archive/WizardWindow.h"
#include "ui/Controls.h"
#include "ui/FileDialogs.h"
#include "ui/FitText.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace velm::tools {

Textract::Textract(QWidget* parent)
    : WizardWindow("extract", "Extract Files.", WizardScheme::BlackToBlue, {544, 178},
                   Border::Sizeable, parent) {
    setMinimumSize(360, 120);

    constexpr int left = kContentLeft;
    Button1 = ui::place(new QPushButton("Extract Files to this directory.", this), "Button1",
                        {left, 24, 177, 25});
    Edit1 = ui::place(new QLineEdit(this), "Edit1", {left + 185, 26, 227, 21});
    Edit1->setText(QString::fromStdString(platform::ShellFolders::fromEnvironment().desktop));
    Button2 = ui::place(new QPushButton("exit", this), "Button2", {453, 137, 75, 25});
    for (QPushButton* button : {Button1, Button2})
        ui::fitCaption(button);

    OpenDialog1 = new ui::FileDialog("OpenDialog1", ui::FileDialogRequest::Kind::Open, false, this);
    OpenDialog1->Filter = "Zip Files (*.zip);;anything else (*)";

    Archiver1 = makeWindowArchiver(this);
    Archiver1->ExtrOptions = {ExtrOptsEnum::ExtrDirNames};

    connect(Edit1, &QLineEdit::textChanged, this, &Textract::Edit1Change);
    connect(Button1, &QPushButton::clicked, this, &Textract::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Textract::Button2Click);
}

Textract::~Textract() = default;

// The folder box and "exit" follow the window's right and bottom edges.
void Textract::resizeEvent(QResizeEvent* event) {
    WizardWindow::resizeEvent(event);
    // At the starting width this gives 544 - 16 - 301 = 227, the built width. At the minimum width
    // of 360 it would be 43, so the 80-pixel floor keeps the box usable.
    Edit1->resize(std::max(80, width() - 16 - Edit1->x()), Edit1->height());
    // At the starting 544 by 178 size this gives 453, 137, where the constructor put exit.
    Button2->move(width() - 16 - Button2->width(), height() - 16 - Button2->height());
}

void Textract::FormActivate() {
    if (!OpenDialog1->Execute(this)) {
        ui::showMessage(this, {QApplication::applicationName(), "No ZIP file selected"});
        return;
    }
    Archiver1->SetZipFilename(OpenDialog1->FileName.toStdString());
    // The box's first text was set before textChanged was connected, so Edit1Change never copied
    // it. This line copies it, but only when an archive was chosen.
    Archiver1->ExtrBaseDir = Edit1->text().toStdString();
}

void Textract::Edit1Change() {
    Archiver1->ExtrBaseDir = Edit1->text().toStdString();
}

void Textract::Button1Click() {
    // FSpecArgs is emptied before every extraction, so nothing set there earlier carries over.
    Archiver1->FSpecArgs.clear();
    Archiver1->ExtractFiles();
    ui::showMessage(this, {QApplication::applicationName(), "Files extracted"});
    done(mrOk);
}

void Textract::Button2Click() {
    done(mrOk);
}

} // namespace velm::tools
