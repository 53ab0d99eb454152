/*
 * Drives the cleaning dialog through its real widgets against a temporary folder of seven small
 * files, and a recorder answers every message box instead of showing it. SetUp points the dialog's
 * scanner at that folder and shows the dialog. Each test then clicks buttons or ticks boxes and
 * checks the list lines, the scanner's settings and the recorded boxes. The check boxes choose
 * which extension masks a scan builds. A scan appends its findings to the list box and reports a
 * count and a kilobyte total, and the list buttons then remove, clear or delete listed entries.
 */
#include "tools/cleaner/Clean.h"

#include "support/QtPrinters.h"
#include "support/TempTree.h"
#include "ui/MessageBoxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace velm::tools {
namespace {

namespace fs = std::filesystem;
using velm::test::TempTree;

class CleanTest : public testing::Test {
protected:
    void SetUp() override {
        // Only a.tmp matches the default tmp mask. f.txt matches none of the masks the boxes can
        // build, so it is never listed.
        tree.file("a.tmp", 2048);
        tree.file("sub/b.bak", 1500);
        tree.file("sub/c.CHK", 10);
        tree.file("d.old", 10);
        tree.file("e.usr", 10);
        tree.file("log", 10);
        tree.file("f.txt", 10);
        // Scanning only the temporary folder keeps every test away from real disks.
        clean.FilesScan1.ScanOptions = TScanOptions::soSpecifiedDir;
        clean.FilesScan1.ScanDir = tree.root().string();
        // Every box is recorded and answered with Ok at once, so a scan never waits on a user.
        // onBox lets a test act while a box is being raised.
        ui::setMessageAnswerer([this](const ui::MessageRequest& request) {
            boxes.push_back(request);
            if (onBox)
                onBox();
            return QMessageBox::Ok;
        });
        clean.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&clean));
    }
    // Removes the answerer, so a box raised after this fixture is gone cannot reach the captured
    // this.
    void TearDown() override { ui::setMessageAnswerer(nullptr); }

    void click(QAbstractButton* button) {
        // Fails the test and names the button rather than clicking a disabled one, since a
        // disabled widget takes no mouse input.
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList lines() const {
        QStringList out;
        for (int row = 0; row < clean.ListBox1->count(); ++row)
            out << clean.ListBox1->item(row)->text();
        return out;
    }
    QString at(const std::string& relative) const {
        return QString::fromStdString(tree.path(relative));
    }
    // Remove, clear and delete change state together. A mix of states fails both this check and
    // the one below, because the second is not simply the negation of the first.
    bool listButtonsEnabled() const {
        return clean.Button4->isEnabled() && clean.Button5->isEnabled() &&
               clean.Button3->isEnabled();
    }
    bool listButtonsDisabled() const {
        return !clean.Button4->isEnabled() && !clean.Button5->isEnabled() &&
               !clean.Button3->isEnabled();
    }

    TempTree tree;
    TClean clean;
    std::vector<ui::MessageRequest> boxes;
    std::function<void()> onBox;
};

TEST_F(CleanTest, StartsIdleWithTheTempFilesAsked) {
    EXPECT_EQ(clean.objectName(), "Clean");
    EXPECT_EQ(clean.windowTitle(), "Clean Disk");
    EXPECT_EQ(clean.size(), QSize(503, 332));
    EXPECT_TRUE(listButtonsDisabled());
    EXPECT_TRUE(clean.CheckBox1->isChecked());
    EXPECT_FALSE(clean.CheckBox2->isChecked());
    // The user extension field is editable only while CheckBox6 is ticked.
    EXPECT_FALSE(clean.Edit1->isEnabled());
    EXPECT_EQ(clean.Edit1->text(), "usr");
    EXPECT_EQ(clean.FilesScan1.Attributes, TFileAttributes{TFileAttribute::faArchive});

    clean.CheckBox6->click();
    EXPECT_TRUE(clean.Edit1->isEnabled());
    clean.CheckBox6->click();
    EXPECT_FALSE(clean.Edit1->isEnabled());
    // CheckBox4 widens the asked attributes to read-only, hidden and archive together, and
    // unticking it brings back archive alone.
    clean.CheckBox4->click();
    EXPECT_EQ(clean.FilesScan1.Attributes,
              (TFileAttributes{TFileAttribute::faReadOnly, TFileAttribute::faHidden,
                               TFileAttribute::faArchive}));
    clean.CheckBox4->click();
    EXPECT_EQ(clean.FilesScan1.Attributes, TFileAttributes{TFileAttribute::faArchive});
}

TEST_F(CleanTest, TwoScansAppendTheirFindingsAndReportTheTotals) {
    // One default scan finds a.tmp; its 2048 bytes make 2 kilobytes.
    click(clean.Button2);
    EXPECT_EQ(lines(), QStringList{at("a.tmp")});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Velmora!");
    EXPECT_EQ(boxes[0].text, "Found 1 Files, adding up to 2 Kilobytes");
    EXPECT_EQ(boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_TRUE(listButtonsEnabled());
    EXPECT_FALSE(clean.Label2->text().isEmpty());

    for (QCheckBox* box :
         {clean.CheckBox1, clean.CheckBox2, clean.CheckBox3, clean.CheckBox5, clean.CheckBox6})
        box->setChecked(true);
    clean.Edit1->setText("usr, log"); // the comma starts a mask of its own
    click(clean.Button2);
    // Only the start of the user extension text gets "*.", so " log" after the comma stays a bare
    // name, and it matches the file called log.
    EXPECT_EQ(clean.FilesScan1.FileMask, "*.tmp,*.bak,*.chk,*.old,*.usr, log");
    // The second scan's lines follow the first's instead of replacing them, so a.tmp appears again
    // after the first line. The scan's own order is not fixed, which is why both lists are sorted.
    QStringList expected = lines().mid(1);
    expected.sort();
    QStringList wanted{at("a.tmp"), at("d.old"),     at("e.usr"),
                       at("log"),   at("sub/b.bak"), at("sub/c.CHK")};
    wanted.sort();
    EXPECT_EQ(lines().first(), at("a.tmp"));
    EXPECT_EQ(expected, wanted);
    ASSERT_EQ(boxes.size(), 2u);
    // The sizes add up as 2048 + 1500 + 4 × 10 = 3588 bytes. 3588 / 1024 = 3.5 is shown as 3, so
    // the total is rounded down.
    EXPECT_EQ(boxes[1].text, "Found 6 Files, adding up to 3 Kilobytes"); // 3588 bytes
}

TEST_F(CleanTest, TotalsBeyondTwoGigabytesAreShownWhole) {
    const auto big = tree.file("big.tmp");
    // 5 × 2^30 bytes plus a.tmp's 2048 make 5368711168 bytes. Divided by 1024 that is 5242882, so
    // the total is not cut to 32 bits.
    fs::resize_file(big, 5ull << 30); // sparse: takes no room
    click(clean.Button2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Found 2 Files, adding up to 5242882 Kilobytes");
}

TEST_F(CleanTest, NoMaskFindsNothing) {
    // With no box ticked the mask list is empty, and an empty list matches no name.
    clean.CheckBox1->setChecked(false);
    click(clean.Button2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Found 0 Files, adding up to 0 Kilobytes");
    EXPECT_EQ(clean.ListBox1->count(), 0);
}

TEST_F(CleanTest, AnInvalidExtensionIsReportedAndChangesNothing) {
    click(clean.Button2);
    boxes.clear();
    clean.CheckBox6->setChecked(true);
    // "*.[" opens a set at position 3 and never closes it, so the error points one past the end,
    // at 4. The earlier list and the enabled buttons are left as they were.
    clean.Edit1->setText("[");
    click(clean.Button2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "'*.[' is an invalid mask at (4)");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(lines(), QStringList{at("a.tmp")});
    EXPECT_TRUE(listButtonsEnabled());
}

TEST_F(CleanTest, RemoveClearAndDeleteWorkOnTheListedLines) {
    clean.CheckBox5->setChecked(true);
    clean.CheckBox2->setChecked(true);
    click(clean.Button2);
    ASSERT_EQ(clean.ListBox1->count(), 3);

    // Remove acts only on the current row.
    click(clean.Button4); // nothing selected: nothing removed
    EXPECT_EQ(clean.ListBox1->count(), 3);
    const int kept = lines().indexOf(at("d.old"));
    clean.ListBox1->setCurrentRow(kept);
    click(clean.Button4);
    EXPECT_EQ(clean.ListBox1->count(), 2);
    EXPECT_FALSE(lines().contains(at("d.old")));

    // A listed file replaced after the scan is someone else's file now.
    fs::remove(tree.path("sub/b.bak"));
    const auto holder = tree.file("holder"); // keeps the old inode number from coming back
    tree.file("sub/b.bak", 1);
    // The replaced b.bak now has a different identity, so delete skips it. a.tmp is removed, and
    // d.old survives because it is no longer listed. The whole list is cleared either way.
    click(clean.Button3);
    EXPECT_EQ(clean.ListBox1->count(), 0);
    EXPECT_FALSE(fs::exists(tree.path("a.tmp")));
    EXPECT_TRUE(fs::exists(tree.path("sub/b.bak")));
    EXPECT_TRUE(fs::exists(tree.path("d.old")));
    EXPECT_TRUE(listButtonsEnabled());
    EXPECT_EQ(boxes.size(), 1u); // deleting reports nothing

    click(clean.Button3); // an empty list: nothing happens
    click(clean.Button2);
    // Clear empties the list and leaves the buttons enabled.
    click(clean.Button5);
    EXPECT_EQ(clean.ListBox1->count(), 0);
    EXPECT_TRUE(listButtonsEnabled());
}

TEST_F(CleanTest, DisclaimerBox) {
    // The disclaimer is a single Ok box with the question icon and CRLF line breaks.
    click(clean.Button6);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Disclaimer");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(boxes[0].text,
              "By Using this clean disk feature you agree that Quillet Software is in NO WAY\r\n"
              "responsible for any possible damage done to you or your system by the\r\n"
              "software.  This software has been tested by Quillet Software and found to be\r\n"
              "in perfect working order, however different system configurations may cause\r\n"
              "the program to malfunction.");
}

TEST_F(CleanTest, ExitAndTheCloseBoxStopARunningScan) {
    // Thirty folders make sure the scan is still running when the handler acts on the second
    // folder entered.
    for (int i = 0; i < 30; ++i)
        tree.file("many/" + std::to_string(i) + "/x.tmp", 1);
    const struct {
        const char* how;
        std::function<void()> leave;
        int result;
    } cases[] = {
        {"Exit", [&] { clean.Button1->click(); }, QDialog::Accepted},
        {"close box", [&] { clean.close(); }, QDialog::Rejected},
    };
    // The dialog's own handler is kept and called first, so the dialog still updates as usual
    // before the test's step runs.
    const auto process = clean.FilesScan1.OnProcess;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        boxes.clear();
        clean.ListBox1->clear();
        clean.show();
        int entered = 0;
        clean.FilesScan1.OnProcess = [&](TFilesScan& sender, const std::string& dir,
                                         std::int64_t count, std::int64_t size) {
            process(sender, dir, count, size);
            // The list buttons stay disabled for as long as a scan runs.
            EXPECT_TRUE(listButtonsDisabled());
            if (++entered == 2) {
                clean.Button2->click(); // refused while the scan runs
                c.leave();
            }
        };
        click(clean.Button2);
        EXPECT_EQ(entered, 2);
        // Both ways out hide the dialog. Exit accepts it, the close box rejects it, and the
        // stopped scan's box still appears exactly once.
        EXPECT_FALSE(clean.isVisible());
        EXPECT_EQ(clean.result(), c.result);
        ASSERT_EQ(boxes.size(), 1u); // the partial result is still reported
        // The 30 x.tmp files plus a.tmp would make 31 lines, so fewer lines show the walk stopped
        // early.
        EXPECT_LT(clean.ListBox1->count(), 31);
        EXPECT_TRUE(listButtonsEnabled());
    }
}

} // namespace
} // namespace velm::tools
