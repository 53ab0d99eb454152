/*
 * Gathers files into the archiver's FSpecArgs and shows them in ListBox1. It maps the check boxes
 * onto AddCompLevel and AddOptions, and on Next runs AddFiles with a progress bar driven by
 * OnProgress reports. ListBox1 mirrors FSpecArgs row by row, so every change to the files goes
 * through showChosenFiles. Each edit of the name renames the archive and lists it at once. Next
 * closes the window with mrOk whether or not the engine ran.
 */
#include "tools/archive/CreateZip.h"

#include "tools/archive/WindowArchiver.h"
#include "tools/archive/WizardWindow.h"
#include "ui/Controls.h"
#include "ui/FileDialogs.h"
#include "ui/FitText.h"
#include "ui/MessageBoxes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace velm::tools {

TCreateZip::TCreateZip(QWidget* parent)
    : WizardWindow("CreateZip", "Create New Zip File", WizardScheme::BlueToBlack, {536, 239},
                   Border::Fixed, parent) {
    constexpr int left = kContentLeft;
    Button3 = ui::place(new QPushButton("Select Files to Be Added", this), "Button3",
                        {left, 12, 161, 25});
    ListBox1 = ui::place(new QListWidget(this), "ListBox1", {left, 44, 404, 97});
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy a right-click on the list shows RemoveFile1.
    ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    RemoveFile1 = new QAction("Remove File", ListBox1);
    RemoveFile1->setObjectName("RemoveFile1");
    ListBox1->addAction(RemoveFile1);

    CheckBox1 = ui::place(new QCheckBox("Recurse Sub Directories", this), "CheckBox1",
                          {left, 152, 161, 17});
    CheckBox1->setChecked(true);
    CheckBox3 = ui::place(new QCheckBox("No Compression", this), "CheckBox3", {left, 176, 161, 17});
    CheckBox2 =
        ui::place(new QCheckBox("Password Protect", this), "CheckBox2", {left, 200, 161, 17});
    // The slots are connected only at the end of the constructor, so setting this text raises no
    // listing.
    Edit1 = ui::place(new QLineEdit("ZipName.zip", this), "Edit1", {296, 150, 224, 21});
    Edit1->setToolTip("The archive's name");
    ProgressBar1 = ui::place(new QProgressBar(this), "ProgressBar1", {296, 178, 224, 16});
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Button2 = ui::place(new QPushButton("Cancel", this), "Button2", {364, 204, 75, 25});
    Button1 = ui::place(new QPushButton("Next >>", this), "Button1", {445, 204, 75, 25});
    Button1->setDefault(true);
    for (QPushButton* button : {Button3, Button2, Button1})
        ui::fitCaption(button);

    OpenDialog1 = new ui::FileDialog("OpenDialog1", ui::FileDialogRequest::Kind::Open, false, this);
    OpenDialog1->AllowMultiSelect = true;

    Archiver1 = makeWindowArchiver(this);
    Archiver1->AddCompLevel = 9;
    // Button1Click replaces these options before each add, dropping AddFreshen and AddUpdate.
    Archiver1->AddOptions = {AddOptsEnum::AddRecurseDirs, AddOptsEnum::AddFreshen,
                             AddOptsEnum::AddUpdate, AddOptsEnum::AddZipTime};
    // Sets the name without listing, since the window is not shown yet.
    Archiver1->SetInitialZipFilename("ZipName.zip");
    Archiver1->SFXOverWriteMode = OvrOpts::OvrConfirm;
    Archiver1->SFXCaption = "Self-extracting Archive";
    Archiver1->OnProgress = [this](TArchiver&, ProgressType type, const std::string& fileName,
                                   std::int32_t size) {
        Archiver1Progress(type, fileName, size);
    };

    connect(Button3, &QPushButton::clicked, this, &TCreateZip::Button3Click);
    connect(RemoveFile1, &QAction::triggered, this, &TCreateZip::RemoveFile1Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TCreateZip::Edit1Change);
    connect(CheckBox3, &QCheckBox::clicked, this, &TCreateZip::CheckBox3Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TCreateZip::CheckBox2Click);
    connect(Button1, &QPushButton::clicked, this, &TCreateZip::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TCreateZip::Button2Click);
}

TCreateZip::~TCreateZip() = default;

void TCreateZip::showChosenFiles() {
    ListBox1->clear();
    for (const std::string& file : Archiver1->FSpecArgs)
        ListBox1->addItem(QString::fromStdString(file));
}

void TCreateZip::Button3Click() {
    // Chosen files are appended to those already there. A file chosen twice is listed twice.
    if (OpenDialog1->Execute(this)) {
        for (const QString& file : OpenDialog1->Files)
            Archiver1->FSpecArgs.push_back(file.toStdString());
    }
    showChosenFiles();
}

void TCreateZip::RemoveFile1Click() {
    const int row = ListBox1->currentRow();
    auto& files = Archiver1->FSpecArgs;
    // The row is also the index into FSpecArgs. A row of -1 means nothing is current.
    if (row < 0 || row >= static_cast<int>(files.size()) || !ListBox1->currentItem()->isSelected())
        return;
    files.erase(files.begin() + row);
    showChosenFiles();
}

void TCreateZip::Edit1Change() {
    // Every keystroke lists the archive again, so the listing's errors are raised from this slot.
    Archiver1->SetZipFilename(Edit1->text().toStdString());
}

void TCreateZip::CheckBox3Click() {
    // Level 0 stores the files and 9 is the default.
    Archiver1->AddCompLevel = CheckBox3->isChecked() ? 0 : 9;
}

// The password is asked for when the box is checked; a cancelled Password window leaves the
// password as it was.
void TCreateZip::CheckBox2Click() {
    if (CheckBox2->isChecked() && passwordWindow_)
        passwordWindow_->exec();
}

void TCreateZip::Button1Click() {
    // AddZipTime is always set. The other options come only from the boxes.
    AddOpts options{AddOptsEnum::AddZipTime};
    if (CheckBox1->isChecked())
        options.include(AddOptsEnum::AddRecurseDirs);
    if (CheckBox2->isChecked())
        options.include(AddOptsEnum::AddEncrypt);
    Archiver1->AddOptions = options;
    // AddFiles empties FSpecArgs once the engine library is loaded. If it returns before that, the
    // files stay chosen.
    ListBox1->clear();
    // At least 1, since a range of 0 to 0 shows a busy bar.
    ProgressBar1->setRange(0, std::max(1, static_cast<int>(Archiver1->FSpecArgs.size())));
    ProgressBar1->setValue(0);
    Archiver1->AddFiles();
    // The message depends only on the engine having been called, not on its result.
    if (Archiver1->EngineCalled())
        ui::showMessage(this,
                        {QApplication::applicationName(), "Zip File Created and Files Added"});
    // Closes with mrOk even when AddFiles showed an error and returned early.
    done(mrOk);
}

void TCreateZip::Button2Click() {
    done(mrCancel);
}

// The bar counts the files the engine reports against the files chosen; recursion into
// folders can report more, so it stops at its end until the engine is done.
void TCreateZip::Archiver1Progress(ProgressType type, const std::string&, std::int32_t) {
    // With 3 files chosen the range is 0 to 3. Five NewFile reports from recursion give the values
    // 1, 2, 3, 3, 3.
    if (type == ProgressType::NewFile)
        ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
    else if (type == ProgressType::EndOfBatch)
        ProgressBar1->setValue(ProgressBar1->maximum());
    // The engine call is synchronous. This repaints the bar while it runs but keeps user input
    // from re-entering the window.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace velm::tools
