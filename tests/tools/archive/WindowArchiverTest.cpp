// The archiver as a window holds it: what the component has to say reaches the program's
// message boxes over that window, and a conversion shows the hourglass while it copies.

#include "tools/archive/WindowArchiver.h"

#include "ArchiveTestSupport.h"
#include "tools/archive/SelfExtractor.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace velm::tools {
namespace {

class WindowArchiverTest : public ::testing::Test {
protected:
    WindowArchiverTest() {
        // Each message the component raises is recorded as "title: text" and answered with Ok, so
        // no real box opens. The destructor clears the answerer, so no later test is left with a
        // hook that captures this fixture.
        ui::setMessageAnswerer([this](const ui::MessageRequest& request) {
            shown.push_back(request.title + ": " + request.text);
            return QMessageBox::Ok;
        });
    }
    ~WindowArchiverTest() override { ui::setMessageAnswerer(nullptr); }

    QWidget window;
    // Members are built in declaration order, so the window exists before the archiver takes its
    // address. They are destroyed in reverse, so the archiver goes first.
    std::unique_ptr<TArchiver> archiver = makeWindowArchiver(&window);
    archive::test::ArchiveFolder folder;
    QStringList shown;
};

TEST_F(WindowArchiverTest, TheComponentsMessagesAreShownOverTheWindow) {
    EXPECT_EQ(archiver->OwnerWindow(), reinterpret_cast<OwnerWindowHandle>(&window));
    // OwnerWindow hands out the widget's address, not a native handle, so asking for the owner
    // must not create the native window.
    EXPECT_FALSE(window.testAttribute(Qt::WA_WState_Created)) << "no native window made early";
    archiver->SetZipFilename(folder.write("notes.zip", std::string(100, 'x')));
    EXPECT_EQ(shown, QStringList{"Velmora!: No valid zip entries found"});
    EXPECT_EQ(archiver->EntryCount(), 0);
}

TEST_F(WindowArchiverTest, AConversionShowsTheHourglassWhileItCopies) {
    folder.write("VELMSFX.BIN", std::string(14000, 's'));
    archiver->SFXPath = folder.path("VELMSFX.BIN");
    archiver->SetZipFilename(folder.write("Data.zip", archive::test::localEntry("a.txt", "alpha") +
                                                          archive::test::endRecord()));
    std::vector<bool> hourglassAtEachBlock;
    // The previous pump is captured by value, so the wrapper records whether an override cursor is
    // set at each block and still pumps as before.
    archiver->PumpMessages = [&, pump = archiver->PumpMessages] {
        hourglassAtEachBlock.push_back(QApplication::overrideCursor() != nullptr);
        pump();
    };

    ASSERT_EQ(archiver->ZipToSelfExtractor(), archive::kConversionDone);
    EXPECT_EQ(archiver->ZipFilename(), folder.path("Data.exe"));
    EXPECT_EQ(archiver->EntryCount(), 1);
    // The archive now starts after the 14000-byte stub plus 256 more bytes.
    EXPECT_EQ(archiver->ArchiveOffset(), 14000 + 256);
    // Two blocks of the stub, one of the archive.
    EXPECT_EQ(hourglassAtEachBlock, std::vector<bool>(3, true));
    // No override cursor is left once the conversion has finished.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(shown.empty());
}

} // namespace
} // namespace velm::tools
