// The archive wizard's windows with the real engine libraries: the file dialogs and message
// boxes are answered by the test, everything else (archives, folders, the peers that judge the
// archives) is real.

#include "tools/archive/AddPass.h"
#include "tools/archive/CreateZip.h"
#include "tools/archive/EngineRecordFill.h"
#include "tools/archive/EngineTexts.h"
#include "tools/archive/SelfExtractor.h"
#include "tools/archive/ZipWiz.h"
#include "tools/archive/cool2.h"
#include "tools/archive/extract.h"

#include "support/FileContents.h"
#include "support/ScopedEnvironment.h"
#include "support/TempTree.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"
#include "ui/WizardPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

namespace velm::tools {
namespace {

namespace fs = std::filesystem;

// The engines are built beside the program; this test program lives elsewhere, so that it
// finds them only where a test points it.
const std::string kEngines = VELM_ENGINE_DIR;

// The command runs through std::system, which returns the shell's exit status. The unzip, cmp and
// 7z checks below count 0 as success, and the quoting and pipes need a POSIX shell.
int shell(const std::string& command) {
    return std::system(command.c_str());
}

class WizardWindowsTest : public ::testing::Test {
protected:
    WizardWindowsTest() {
        // Windows that look in the current folder, such as the self-extractor stub search, see the
        // temporary tree. The destructor restores the starting folder.
        fs::current_path(tree.root());
        ui::setMessageAnswerer([this](const ui::MessageRequest& request) {
            shown << request.text;
            return QMessageBox::Ok;
        });
        // Queued answers are handed out first in, first out, and every request is recorded for
        // later checks on title, filter and multi-selection. An empty queue fails the test and
        // answers as if the dialog were cancelled.
        ui::setFileDialogAnswerer([this](const ui::FileDialogRequest& request) {
            requests.push_back(request);
            EXPECT_FALSE(answers.empty()) << "an unexpected file dialog";
            if (answers.empty())
                return ui::FileDialogAnswer(std::nullopt);
            ui::FileDialogAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // The create window opens this password window when its password box is checked.
        createZip.setPasswordWindow(&addPass);
        // Both archivers load the real engines from the directory the build points at.
        createZip.Archiver1->SetDLLDirectory(kEngines);
        extract.Archiver1->SetDLLDirectory(kEngines);
    }
    ~WizardWindowsTest() override {
        ui::setMessageAnswerer(nullptr);
        ui::setFileDialogAnswerer(nullptr);
        fs::current_path(startFolder);
    }

    // Missing parent folders are created first. The bytes are written in binary, and the full path
    // is returned so tests can hand it to dialogs.
    std::string write(const std::string& relative, const std::string& bytes) const {
        const std::string name = tree.path(relative);
        fs::create_directories(fs::path(name).parent_path());
        std::ofstream(name, std::ios::binary) << bytes;
        return name;
    }

    // Runs `work` once what is already due has run, and what that posted in turn: after the
    // question a window asks as it is shown.
    static void afterTheWindowsOwnWork(const std::function<void()>& work) {
        // The first zero timer runs after events already queued, and the second after whatever
        // those posted. That is late enough to come after a question a window asks while being
        // shown.
        QTimer::singleShot(0, [work] { QTimer::singleShot(0, work); });
    }

    // Runs a window modally with `whileOpen` inside once it is up, closes it if that did not,
    // and returns the window's result.
    static int runModal(QDialog& window, const std::function<void()>& whileOpen) {
        // The queued work runs inside exec's own event loop. If it leaves the window open, it is
        // rejected so the test never hangs on it. Capturing by reference is sound because exec
        // blocks until then.
        afterTheWindowsOwnWork([&] {
            whileOpen();
            if (window.isVisible())
                window.reject();
        });
        return window.exec();
    }

    // Members are initialised before the constructor body runs, so this holds the folder from
    // before the switch into the tree.
    const fs::path startFolder = fs::current_path();
    test::TempTree tree;
    QStringList shown;
    std::deque<ui::FileDialogAnswer> answers;
    std::vector<ui::FileDialogRequest> requests;
    TCreateZip createZip;
    // The password window works on the create window's archiver, so createZip must be declared
    // before it.
    TAddPass addPass{*createZip.Archiver1};
    Textract extract;
    Tcool2 cool2;
};

TEST_F(WizardWindowsTest, EveryWindowHasItsSidePanelCaptionAndSize) {
    TZipWiz zipWiz;
    const struct {
        QDialog* window;
        const char* caption;
        QSize size;
        QColor color;
        ui::BackgroundEffect effect;
    } windows[] = {
        {&zipWiz, "Zip File Master", {390, 264}, Qt::black, ui::BackgroundEffect::bdDown},
        {&createZip, "Create New Zip File", {536, 239}, Qt::blue, ui::BackgroundEffect::bdUp},
        {&addPass, "Password", {401, 205}, Qt::blue, ui::BackgroundEffect::bdUp},
        {&extract, "Extract Files.", {544, 178}, Qt::black, ui::BackgroundEffect::bdDown},
        {&cool2,
         "Quick ZIP self Extractor Builder",
         {500, 144},
         Qt::black,
         ui::BackgroundEffect::bdDown},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.caption);
        EXPECT_EQ(w.window->windowTitle(), w.caption);
        EXPECT_EQ(w.window->size(), w.size);
        auto* panel = w.window->findChild<ui::WizardPanel*>("Wizard1");
        ASSERT_NE(panel, nullptr);
        // The side panel sits at the left edge, 100 wide and as tall as the window.
        EXPECT_EQ(panel->geometry(), QRect(0, 0, 100, w.size.height()));
        EXPECT_EQ(panel->Caption, "Zip File Master");
        EXPECT_EQ(panel->Color, w.color);
        EXPECT_EQ(panel->BackGroundEffect, w.effect);
        EXPECT_EQ(panel->Picture.size(), QSize(32, 32));
    }
    // A sizeable window keeps the panel down its whole height.
    answers = {std::nullopt}; // the question it asks when shown
    extract.show();
    extract.resize(600, 300);
    // Processing events delivers the show and the resize, so the panel's height reflects the
    // layout.
    QApplication::processEvents();
    EXPECT_EQ(extract.findChild<ui::WizardPanel*>("Wizard1")->height(), 300);
}

TEST_F(WizardWindowsTest, NextOpensTheChosenWindowInPlaceOfTheChooser) {
    TZipWiz zipWiz;
    // From the cases table, RadioButton2 opens createZip, RadioButton1 opens cool2 and
    // RadioButton3 opens extract.
    zipWiz.setTaskWindows({&createZip, &cool2, &extract});
    answers = {std::nullopt, std::nullopt}; // the two windows that ask for a file at once
    const struct {
        QRadioButton* choice;
        QDialog* opens;
    } cases[] = {{zipWiz.RadioButton2, &createZip},
                 {zipWiz.RadioButton1, &cool2},
                 {zipWiz.RadioButton3, &extract}};
    // The create-archive choice is checked before anything is clicked.
    EXPECT_TRUE(zipWiz.RadioButton2->isChecked());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens->objectName().toStdString());
        c.choice->setChecked(true);
        QWidget* opened = nullptr;
        bool chooserHidden = false;
        // Next opens the chosen window with its own nested exec. The check queued before the click
        // therefore runs inside that nested loop, sees the opened window as the active modal
        // widget and the chooser hidden, then rejects it. Even so, the chooser ends with mrOk.
        const int result = runModal(zipWiz, [&] {
            afterTheWindowsOwnWork([&] {
                opened = QApplication::activeModalWidget();
                chooserHidden = !zipWiz.isVisible();
                c.opens->reject();
            });
            zipWiz.Button1->click();
        });
        EXPECT_EQ(opened, c.opens);
        EXPECT_TRUE(chooserHidden);
        EXPECT_EQ(result, mrOk);
    }
    // The create window asks nothing when shown. The two cancelled questions arrive in case order,
    // and the extract window's is the second.
    EXPECT_EQ(shown, QStringList({"No File Selected", "No ZIP file selected"}));
    // Button2 acts as Cancel. Rejecting with no click, as the close box or Escape would, gives the
    // same result.
    EXPECT_EQ(runModal(zipWiz, [&] { zipWiz.Button2->click(); }), mrCancel);
    EXPECT_EQ(runModal(zipWiz, [] {}), mrCancel) << "the close box and Escape";
}

TEST_F(WizardWindowsTest, CreatesAnArchiveOfTheChosenFilesThatUnzipAccepts) {
    const std::string first = write("docs/first.txt", "alpha\n");
    const std::string second = write("docs/second.txt", std::string(5000, 'b'));
    // The first dialog picks one file, and the second picks another plus the first again, so three
    // lines are listed.
    answers = {QStringList{QString::fromStdString(first)},
               QStringList{QString::fromStdString(second), QString::fromStdString(first)}};
    createZip.Button3->click();
    createZip.Button3->click();
    EXPECT_EQ(createZip.ListBox1->count(), 3) << "a file chosen twice is listed twice";
    EXPECT_EQ(requests.at(0).multipleFiles, true);

    createZip.Edit1->setText(QString::fromStdString(tree.path("made.zip")));
    // Button1 (Next) builds the archive from the listed files into the name typed in Edit1.
    const int result = runModal(createZip, [&] { createZip.Button1->click(); });

    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(shown, QStringList{"Zip File Created and Files Added"});
    // After success, both the list and the archiver's file arguments are emptied. The progress bar
    // counts the three listed lines even though only two entries are stored.
    EXPECT_EQ(createZip.ListBox1->count(), 0);
    EXPECT_TRUE(createZip.Archiver1->FSpecArgs.empty());
    EXPECT_EQ(createZip.ProgressBar1->value(), createZip.ProgressBar1->maximum());
    EXPECT_EQ(createZip.ProgressBar1->maximum(), 3);
    // unzip -t checks every entry's integrity, and -qq silences it. The second command extracts
    // one entry to a pipe and compares it byte for byte with the source.
    EXPECT_EQ(shell("unzip -tqq '" + tree.path("made.zip") + "'"), 0);
    EXPECT_EQ(
        shell("unzip -p '" + tree.path("made.zip") + "' '*second.txt' | cmp -s - '" + second + "'"),
        0);
    EXPECT_EQ(createZip.Archiver1->EntryCount(), 2) << "the chosen files, the twice chosen once";
}

TEST_F(WizardWindowsTest, TheTwoBoxesGiveTheFourOptionSets) {
    using enum AddOptsEnum;
    const struct {
        bool recurse;
        bool password;
        AddOpts options;
    } cases[] = {{false, false, {AddZipTime}},
                 {true, false, {AddRecurseDirs, AddZipTime}},
                 {false, true, {AddZipTime, AddEncrypt}},
                 {true, true, {AddRecurseDirs, AddZipTime, AddEncrypt}}};
    // With no engines found, no archive can be made. Each click still leaves AddOptions set from
    // the two boxes for the checks below.
    createZip.Archiver1->SetDLLDirectory(tree.folder("no-engines"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "recurse " << c.recurse << ", password " << c.password);
        createZip.CheckBox1->setChecked(c.recurse);
        createZip.CheckBox2->setChecked(c.password);
        createZip.Button1->click();
        EXPECT_EQ(createZip.Archiver1->AddOptions, c.options);
        // What the engine would be handed: folder names never kept, the archive time always.
        ZipEngParams record{};
        // FillZipRecord fills the record the engine would receive, using only the archiver's
        // settings and the given texts. No engine is called.
        FillZipRecord(*createZip.Archiver1, EngineTexts("a.zip", "", {"a.txt"}), record);
        EXPECT_EQ(record.recurseDirs, c.recurse ? ENG_TRUE : ENG_FALSE);
        EXPECT_EQ(record.encrypt, c.password ? ENG_TRUE : ENG_FALSE);
        EXPECT_EQ(record.dropDirNames, ENG_TRUE);
        EXPECT_EQ(record.zipTime, ENG_TRUE);
        // These flags stay false in all four combinations.
        for (const std::int32_t never :
             {record.update, record.freshen, record.move, record.hiddenFiles, record.forceDos})
            EXPECT_EQ(never, ENG_FALSE);
    }
    // The first click gives level 0 and the second gives level 9, so this box toggles between no
    // compression and the highest level.
    createZip.CheckBox3->click();
    EXPECT_EQ(createZip.Archiver1->AddCompLevel, 0);
    createZip.CheckBox3->click();
    EXPECT_EQ(createZip.Archiver1->AddCompLevel, 9);
}

TEST_F(WizardWindowsTest, NextRefusedKeepsTheChosenFilesForTheNextSelection) {
    const std::string file = write("a.txt", "a");
    const struct {
        const char* name;
        std::function<void()> setup;
        QString message;
    } cases[] = {
        {"no files", [] {}, "Error - no files to zip"},
        {"no archive name",
         [&] {
             createZip.Archiver1->FSpecArgs = {file};
             createZip.Edit1->clear();
         },
         "Error - no zip file specified"},
        {"no engine",
         [&] {
             createZip.Edit1->setText("ZipName.zip");
             createZip.Archiver1->SetDLLDirectory(tree.folder("no-engines"));
         },
         "ZIPENG.DLL not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The setups build on one another. The second case adds a file and clears the name, and
        // the third types a name and hides the engines, so each refusal reaches a later check.
        c.setup();
        shown.clear();
        createZip.Button1->click();
        EXPECT_EQ(shown, QStringList{c.message});
        // A refused Next clears the visible list, but the file arguments remain. A file dialog
        // cancelled from Button3 still refills the list from them.
        EXPECT_EQ(createZip.ListBox1->count(), 0);
        answers = {std::nullopt};
        createZip.Button3->click(); // even cancelled, it shows the chosen files again
        EXPECT_EQ(createZip.ListBox1->count(),
                  static_cast<int>(createZip.Archiver1->FSpecArgs.size()));
    }
    EXPECT_EQ(createZip.Archiver1->FSpecArgs, std::vector<std::string>{file});
    // None of the refusals created the archive.
    EXPECT_FALSE(fs::exists(tree.path("ZipName.zip")));
}

TEST_F(WizardWindowsTest, RemoveFileDropsTheSelectedLineOnly) {
    createZip.Archiver1->FSpecArgs = {"/a", "/b", "/c"};
    answers = {std::nullopt};
    createZip.Button3->click();
    // With no row selected, removing changes nothing.
    createZip.RemoveFile1->trigger(); // nothing selected
    EXPECT_EQ(createZip.ListBox1->count(), 3);
    createZip.ListBox1->setCurrentRow(1);
    createZip.RemoveFile1->trigger();
    // Removal drops the entry both from the archiver's arguments and from the list.
    EXPECT_EQ(createZip.Archiver1->FSpecArgs, (std::vector<std::string>{"/a", "/c"}));
    EXPECT_EQ(createZip.ListBox1->item(1)->text(), "/c");
}

TEST_F(WizardWindowsTest, ANameTypedIntoTheArchiveBoxIsListedAtEachKeystroke) {
    write("notes.txt", "just text, no archive");
    createZip.Edit1->clear();
    // Each keystroke tries to open the name typed so far. Only the complete "notes.txt" exists,
    // and it is not an archive, so exactly one message appears. Deleting and retyping the last
    // letter reaches the full name again and adds a second message.
    QTest::keyClicks(createZip.Edit1, "notes.txt");
    EXPECT_EQ(shown, QStringList{"No valid zip entries found"}) << "only the full name is a file";
    QTest::keyClick(createZip.Edit1, Qt::Key_Backspace);
    QTest::keyClicks(createZip.Edit1, "t");
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(WizardWindowsTest, ThePasswordIsKeptOnlyWhenBothBoxesAgree) {
    createZip.Archiver1->SetPassword("earlier");
    const auto type = [&](const QString& first, const QString& second) {
        addPass.Edit1->setText(first);
        addPass.Edit2->setText(second);
    };
    // Values differing only in letter case are refused and the window stays open. Matching values
    // are stored and the window closes with Ok.
    int result = runModal(addPass, [&] {
        type("secret", "secreT");
        addPass.Button2->click();
        EXPECT_TRUE(addPass.isVisible());
        type("secret", "secret");
        addPass.Button2->click();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(shown, QStringList({"Passwords do not Match", "Password Added for this session"}));
    EXPECT_EQ(createZip.Archiver1->Password(), "secret");
    EXPECT_EQ(addPass.Edit1->echoMode(), QLineEdit::Password);

    // Button1 cancels, so the matching pair typed here is discarded.
    result = runModal(addPass, [&] {
        type("other", "other");
        addPass.Button1->click();
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(createZip.Archiver1->Password(), "secret") << "Cancel leaves the password";
}

TEST_F(WizardWindowsTest, PasswordProtectAsksForThePasswordAndEncryptsWithIt) {
    const std::string file = write("secret.txt", "for your eyes only");
    createZip.Archiver1->FSpecArgs = {file};
    createZip.Edit1->setText(QString::fromStdString(tree.path("locked.zip")));
    // The timer is queued before the box is clicked because checking it opens the password window
    // modally. The timer then fires inside that window's loop, fills both fields and confirms.
    QTimer::singleShot(0, [&] {
        addPass.Edit1->setText("pa55 word");
        addPass.Edit2->setText("pa55 word");
        addPass.Button2->click();
    });
    createZip.CheckBox2->click();
    EXPECT_EQ(createZip.Archiver1->Password(), "pa55 word");
    createZip.Button1->click();

    const std::string archive = tree.path("locked.zip");
    // 7z's test succeeds with the password and fails with a wrong one, which shows the entry is
    // encrypted.
    EXPECT_EQ(shell("7z t -p'pa55 word' '" + archive + "' >/dev/null"), 0);
    EXPECT_NE(shell("7z t -pwrong '" + archive + "' >/dev/null 2>&1"), 0);
}

TEST_F(WizardWindowsTest, ExtractsTheChosenArchiveIntoTheTypedFolder) {
    write("src/top.txt", "top");
    write("src/sub/deep.txt", "deep");
    // Entries are stored relative to src, including the sub folder, so extraction must recreate
    // sub/deep.txt.
    ASSERT_EQ(shell("cd '" + tree.path("src") + "' && zip -qr ../in.zip ."), 0);
    const std::string into = tree.folder("typed");

    // This is the single answer for the archive question the extract window asks when it is shown.
    answers = {QString::fromStdString(tree.path("in.zip"))};
    const int result = runModal(extract, [&] {
        extract.Edit1->setText(QString::fromStdString(into));
        extract.Button1->click();
    });

    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(requests.at(0).filter, "Zip Files (*.zip);;anything else (*)");
    EXPECT_EQ(shown, QStringList{"Files extracted"});
    EXPECT_EQ(test::fileContents(into + "/sub/deep.txt"), "deep");
    EXPECT_EQ(test::fileContents(into + "/top.txt"), "top");
    // The fixture's destructor later restores the folder that extraction changed.
    EXPECT_EQ(fs::current_path(), fs::path(into)) << "the current folder stays changed";

    // Each showing asks once; a typed folder stays for the next archive.
    answers = {std::nullopt};
    shown.clear();
    // The short wait lets the question asked on showing run and be cancelled before the window is
    // rejected.
    runModal(extract, [] { QTest::qWait(50); });
    EXPECT_EQ(shown, QStringList{"No ZIP file selected"});
    EXPECT_EQ(extract.Edit1->text().toStdString(), into);
}

TEST_F(WizardWindowsTest, TheExtractionFolderStartsAsTheDesktop) {
    test::ScopedEnvironment environment;
    environment.set("HOME", tree.path("home")).set("XDG_CONFIG_HOME", tree.path("home/.config"));
    // A freshly built extract window reads the desktop folder from the environment set above.
    EXPECT_EQ(Textract().Edit1->text().toStdString(), tree.path("home/Desktop"));
}

TEST_F(WizardWindowsTest, ConvertsAnArchiveToASelfExtractorAndBack) {
    write("VELMSFX.BIN", std::string(14000, 's')); // found in the current folder
    write("src/a.txt", "alpha");
    ASSERT_EQ(shell("cd '" + tree.path("src") + "' && zip -q ../Data.zip a.txt"), 0);
    const std::string archive = test::fileContents(tree.path("Data.zip"));

    answers = {QString::fromStdString(tree.path("Data.zip"))};
    // Button2 turns Data.zip into Data.exe and removes the zip. Button3 turns it back, and Button1
    // closes the window.
    runModal(cool2, [&] {
        cool2.Button2->click();
        EXPECT_TRUE(fs::exists(tree.path("Data.exe")));
        EXPECT_FALSE(fs::exists(tree.path("Data.zip")));
        cool2.Button3->click();
        cool2.Button1->click();
    });
    EXPECT_EQ(requests.at(0).title, "Select ZIP File to Open.");
    EXPECT_EQ(requests.at(0).filter, "ZIP Files (*.zip)");
    EXPECT_TRUE(shown.isEmpty()) << shown.join("; ").toStdString();
    // The round trip gives back the original archive byte for byte.
    EXPECT_EQ(test::fileContents(tree.path("Data.zip")), archive);
    EXPECT_FALSE(fs::exists(tree.path("Data.exe")));

    // Converting back what is not a program says so.
    cool2.Button3->click();
    // The remaining file is the restored zip, so converting back is refused with this message.
    EXPECT_EQ(shown, QStringList{"Error: input file is not an .EXE file"});
}

} // namespace
} // namespace velm::tools
