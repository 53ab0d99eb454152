/*
 * Runs the Clean Disk dialog. The checked boxes and the user extension become a comma-separated
 * mask list. Find Files runs FilesScan1 over the roots from GlobalRoots on a worker thread hosted
 * by scanHost_, and the end handler fills the list with each file's path bytes and identity. Lines
 * can be removed one at a time or cleared. Delete Files passes every remaining line's path and
 * identity to deleteEntry, then empties the list. Exit and reject both call Stop on the scan
 * before closing.
 */
#include "tools/cleaner/Clean.h"

#include "platform/DeleteEntry.h"
#include "ui/Controls.h"
#include "ui/FitText.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// Each listed line carries the identity of the file it names.
Q_DECLARE_METATYPE(velm::platform::FileIdentity)

namespace velm::tools {

namespace {

constexpr QSize kClientSize(503, 332);

const char* const kDisclaimer =
    "By Using this clean disk feature you agree that Quillet Software is in NO WAY\r\n"
    "responsible for any possible damage done to you or your system by the\r\n"
    "software.  This software has been tested by Quillet Software and found to be\r\n"
    "in perfect working order, however different system configurations may cause\r\n"
    "the program to malfunction.";

} // namespace

TClean::TClean(QWidget* parent) : ui::ToolForm("Clean", "Clean Disk", parent), scanHost_(this) {
    setFont(ui::layoutFont(11));
    setFixedSize(kClientSize);

    Label1 = ui::place(new QLabel("Velmora's Built in File checker will allow you to quickly find "
                                  "un-needed files and delete them.",
                                  this),
                       "Label1", {8, 8, 487, 30});
    Label1->setWordWrap(true);

    CheckBox1 = ui::place(new QCheckBox("Look for Temp Files (*.tmp)", this), "CheckBox1",
                          {8, 44, 230, 20});
    CheckBox1->setChecked(true);
    CheckBox2 = ui::place(new QCheckBox("Look for Backup Files (*.bak)", this), "CheckBox2",
                          {8, 66, 230, 20});
    CheckBox6 = ui::place(new QCheckBox("User Define", this), "CheckBox6", {8, 88, 100, 20});
    CheckBox3 = ui::place(new QCheckBox("Look for Scan Disk Files (*.chk)", this), "CheckBox3",
                          {256, 44, 239, 20});
    CheckBox5 = ui::place(new QCheckBox("Look for Old Files (*.old)", this), "CheckBox5",
                          {256, 66, 239, 20});
    // Stays disabled until CheckBox6 is ticked; see CheckBox6Click.
    Edit1 = ui::place(new QLineEdit("usr", this), "Edit1", {112, 87, 64, 22});
    Edit1->setEnabled(false);

    ListBox1 = ui::place(new QListWidget(this), "ListBox1", {8, 114, 487, 120});
    // Single selection, so Remove Select Item takes out at most one line.
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

    Button2 = ui::place(new QPushButton("Find Files", this), "Button2", {8, 240, 115, 25});
    Button4 =
        ui::place(new QPushButton("Remove Select Item", this), "Button4", {132, 240, 115, 25});
    Button5 = ui::place(new QPushButton("Clear List", this), "Button5", {256, 240, 115, 25});
    Button3 = ui::place(new QPushButton("Delete Files", this), "Button3", {380, 240, 115, 25});
    // The list buttons stay off until a scan ends. FilesScan1Process turns them off at each
    // reported directory, and FilesScan1EndProcess turns them back on.
    setListButtonsEnabled(false);

    Label2 = ui::place(new QLabel(this), "Label2", {8, 270, 487, 18});
    Label2->setAlignment(Qt::AlignCenter);

    CheckBox4 = ui::place(new QCheckBox("Include Read Only and Hidden Files", this), "CheckBox4",
                          {8, 292, 300, 20});
    Label3 = ui::place(new QLabel("By Using this software, you agree to the Disclaimer", this),
                       "Label3", {8, 312, 300, 16});
    QPalette blue = Label3->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label3->setPalette(blue);
    Button6 = ui::place(new QPushButton("Disclaimer", this), "Button6", {332, 298, 75, 25});
    Button1 = ui::place(new QPushButton("Exit", this), "Button1", {420, 298, 75, 25});
    // With auto-default off, no button becomes the default when it gets focus.
    for (QPushButton* button : {Button2, Button4, Button5, Button3, Button6, Button1}) {
        button->setAutoDefault(false);
        ui::fitCaption(button);
    }

    FilesScan1.FileMask = "*";
    // Each listed entry must carry every attribute in this set, since the scan tests it with
    // allIn.
    FilesScan1.Attributes = {TFileAttribute::faArchive};
    FilesScan1.BuildList = true;
    FilesScan1.SetSortedList(false);
    FilesScan1.ScanOptions = TScanOptions::soGlobal;
    // Has no effect here: with a Host set, the scan's settings turn pumping off and the walk runs
    // on a worker thread.
    FilesScan1.ProcessMsg = true;
    FilesScan1.Recursive = true;
    // With a Host, Execute walks on a worker thread while scanHost_ waits, and both handlers below
    // run through the host's Synchronize.
    FilesScan1.Host = &scanHost_;
    FilesScan1.OnProcess = [this](TFilesScan& sender, const std::string& dir, std::int64_t count,
                                  std::int64_t size) {
        FilesScan1Process(sender, dir, count, size);
    };
    FilesScan1.OnEndProcess = [this](TFilesScan& sender, const TFilesList& list, std::int64_t count,
                                     std::int64_t size) {
        FilesScan1EndProcess(sender, list, count, size);
    };

    connect(Button2, &QPushButton::clicked, this, &TClean::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TClean::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TClean::Button5Click);
    connect(Button3, &QPushButton::clicked, this, &TClean::Button3Click);
    connect(CheckBox4, &QCheckBox::toggled, this, &TClean::CheckBox4Click);
    connect(CheckBox6, &QCheckBox::toggled, this, &TClean::CheckBox6Click);
    connect(Button6, &QPushButton::clicked, this, &TClean::Button6Click);
    connect(Button1, &QPushButton::clicked, this, &TClean::Button1Click);
}

TClean::~TClean() = default;

void TClean::setListButtonsEnabled(bool enabled) {
    Button4->setEnabled(enabled);
    Button5->setEnabled(enabled);
    Button3->setEnabled(enabled);
}

void TClean::Button2Click() {
    // A second scan into the same list while one runs would interleave the two.
    if (FilesScan1.Running())
        return;
    std::string masks;
    // Joins the masks with commas; ticking only the temp and backup boxes gives "*.tmp,*.bak".
    auto append = [&masks](const std::string& mask) {
        if (!masks.empty())
            masks += ',';
        masks += mask;
    };
    if (CheckBox1->isChecked())
        append("*.tmp");
    if (CheckBox2->isChecked())
        append("*.bak");
    if (CheckBox3->isChecked())
        append("*.chk");
    if (CheckBox5->isChecked())
        append("*.old");
    if (CheckBox6->isChecked())
        append("*." + QFile::encodeName(Edit1->text()).toStdString());
    FilesScan1.FileMask = masks;
    // Returns once the scan has ended and the end handler has run; an exception thrown by a
    // handler is raised again here.
    FilesScan1.Execute();
}

void TClean::Button4Click() {
    const auto selected = ListBox1->selectedItems();
    // takeItem only detaches the item, so it has to be deleted here.
    if (!selected.isEmpty())
        delete ListBox1->takeItem(ListBox1->row(selected.first()));
}

void TClean::Button5Click() {
    ListBox1->clear();
}

void TClean::Button3Click() {
    // Each deletion uses the stored path bytes and the identity recorded at scan time, not the
    // displayed text.
    for (int row = 0; row < ListBox1->count(); ++row) {
        const QListWidgetItem* item = ListBox1->item(row);
        const auto identity = item->data(kIdentityRole).value<platform::FileIdentity>();
        // A file that cannot be deleted stays; its line goes with the others.
        platform::deleteEntry(item->data(kPathRole).toByteArray().toStdString(), identity);
    }
    ListBox1->clear();
}

void TClean::CheckBox4Click() {
    // Execute copies Attributes into its settings, so a change here applies from the next Find
    // Files.
    if (CheckBox4->isChecked())
        FilesScan1.Attributes = {TFileAttribute::faReadOnly, TFileAttribute::faHidden,
                                 TFileAttribute::faArchive};
    else
        FilesScan1.Attributes = {TFileAttribute::faArchive};
}

void TClean::CheckBox6Click() {
    Edit1->setEnabled(CheckBox6->isChecked());
}

void TClean::Button6Click() {
    ui::showMessage(this, {"Disclaimer", kDisclaimer, QMessageBox::Question, QMessageBox::Ok});
}

void TClean::Button1Click() {
    FilesScan1.Stop();
    done(QDialog::Accepted);
}

void TClean::reject() {
    FilesScan1.Stop();
    ui::ToolForm::reject();
}

void TClean::FilesScan1Process(TFilesScan&, const std::string& Dir, std::int64_t, std::int64_t) {
    setListButtonsEnabled(false);
    // The directory arrives as file-name bytes and is decoded only for display.
    Label2->setText(QFile::decodeName(QByteArray::fromStdString(Dir)));
}

void TClean::FilesScan1EndProcess(TFilesScan&, const TFilesList& FilesList, std::int64_t FilesCount,
                                  std::int64_t FilesSize) {
    // The raw bytes are kept in kPathRole so Delete Files names the exact file, even when
    // decodeName cannot render the name faithfully.
    for (const auto& file : FilesList) {
        const QByteArray path = QByteArray::fromStdString(file.path);
        auto* item = new QListWidgetItem(QFile::decodeName(path));
        item->setData(kPathRole, path);
        item->setData(kIdentityRole, QVariant::fromValue(file.identity));
        ListBox1->addItem(item);
    }
    setListButtonsEnabled(true);
    // FilesSize / 1024 is integer division, so 3000 bytes shows as 2 Kilobytes.
    ui::showMessage(
        this,
        {QApplication::applicationName(),
         QString("Found %1 Files, adding up to %2 Kilobytes").arg(FilesCount).arg(FilesSize / 1024),
         QMessageBox::NoIcon, QMessageBox::Ok});
}

} // namespace velm::tools
