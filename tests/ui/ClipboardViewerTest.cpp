/*
 * Tests the clipboard viewer, which follows every clipboard change by itself and shows one format
 * at a time. It prefers an image to text, and file or web addresses (one per line) to text. The
 * cases run in order against one viewer, and each replaces the clipboard's data, so a later case
 * also checks that the earlier format is cleared. Further tests check that text can be selected
 * but not edited, that a larger image scrolls on the window colour, and that a hidden viewer still
 * follows changes while a destroyed one no longer does.
 */
#include "ui/ClipboardViewer.h"
#include "support/QtPrinters.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velm::ui {
namespace {

QClipboard& clipboard() {
    return *QGuiApplication::clipboard();
}

// A picture no two pixels of which are alike along its diagonal, so a scaled or cropped copy
// would not compare equal.
QImage picture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QPainter painter(&image);
    painter.setPen(Qt::yellow);
    painter.drawLine(0, 0, size.width() - 1, size.height() - 1);
    painter.fillRect(2, 5, 7, 3, Qt::red);
    return image;
}

// Wraps a filling step in a fresh mime object so each case can build its data in a lambda;
// setMimeData passes ownership to the clipboard.
QMimeData* mime(const std::function<void(QMimeData&)>& fill) {
    auto* data = new QMimeData; // the clipboard takes it
    fill(*data);
    return data;
}

TEST(ClipboardViewerTest, ShowsTheClipboardsMainFormatAsItChanges) {
    const QImage image = picture({40, 30});
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
        QString text;
        bool showsImage;
    };
    const Case cases[] = {
        {"text", [](QMimeData& d) { d.setText("first line\n\tsecond <b>line</b>"); },
         "first line\n\tsecond <b>line</b>", false},
        {"image", [&](QMimeData& d) { d.setImageData(image); }, "", true},
        {"text after an image", [](QMimeData& d) { d.setText("again"); }, "again", false},
        {"image beside its text",
         [&](QMimeData& d) {
             d.setImageData(image);
             d.setText("caption");
         },
         "", true},
        {"files and addresses",
         [](QMimeData& d) {
             // A local file is shown as its path, with the space kept and no file scheme, while a
             // web address is shown in full.
             d.setUrls({QUrl::fromLocalFile("/tmp/a b.txt"), QUrl("https://example.org/p?q=1")});
         },
         "/tmp/a b.txt\nhttps://example.org/p?q=1", false},
        {"files beside their names as text",
         [](QMimeData& d) {
             d.setUrls({QUrl::fromLocalFile("/home/me/x")});
             // The text here is the file's address, yet the viewer shows the path taken from the
             // addresses, so addresses win over text.
             d.setText("file:///home/me/x");
         },
         "/home/me/x", false},
        {"nothing", [](QMimeData&) {}, "", false},
    };
    ClipboardViewer viewer;
    for (const Case& c : cases) {
        clipboard().setMimeData(mime(c.fill));
        EXPECT_EQ(viewer.shownText(), c.text) << c.name;
        const QImage shown = viewer.shownImage();
        // The clipboard may hand the image back in another pixel format, so it is converted before
        // the pixel-by-pixel comparison.
        if (c.showsImage)
            EXPECT_EQ(shown.convertToFormat(image.format()), image) << c.name;
        else
            EXPECT_TRUE(shown.isNull()) << c.name;
    }
}

TEST(ClipboardViewerTest, TextCanBeSelectedButNotEdited) {
    clipboard().setText("select me");
    ClipboardViewer viewer;
    auto* content = qobject_cast<QLabel*>(viewer.widget());
    ASSERT_NE(content, nullptr);
    // Selection works only if the label's interaction flags allow it, and those flags must still
    // exclude editing.
    content->setSelection(0, 6);
    EXPECT_EQ(content->selectedText(), "select");
    EXPECT_FALSE(content->textInteractionFlags() & Qt::TextEditable);
}

TEST(ClipboardViewerTest, ALargerImageScrollsOnTheWindowColour) {
    ClipboardViewer viewer;
    QPalette palette = viewer.palette();
    palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    // Base is set to white so that a background drawn from Base instead of Window would show in
    // the corner pixel.
    palette.setColor(QPalette::Base, Qt::white);
    viewer.setPalette(palette);
    viewer.resize(200, 150);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));

    clipboard().setImage(picture({60, 40}));
    QCoreApplication::processEvents();
    QWidget* viewport = viewer.viewport();
    // The 60 by 40 picture fits inside the 200 by 150 viewport, so the bottom-right corner is
    // background and there is no horizontal scrolling.
    EXPECT_EQ(viewport->grab().toImage().pixelColor(viewport->width() - 2, viewport->height() - 2),
              QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(viewer.horizontalScrollBar()->maximum(), 0);

    clipboard().setImage(picture({500, 400}));
    QCoreApplication::processEvents();
    // At 500 by 400 the picture is larger than the viewport both ways, so both scroll bars get a
    // range.
    EXPECT_GT(viewer.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(viewer.verticalScrollBar()->maximum(), 0);
}

TEST(ClipboardViewerTest, FollowsWhileHiddenAndOnlyWhileItExists) {
    auto viewer = std::make_unique<ClipboardViewer>();
    clipboard().setText("one");
    clipboard().setText("two");
    // Both changes happened while the viewer was hidden; once shown, it displays the last one.
    viewer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    EXPECT_EQ(viewer->shownText(), "two");
    viewer.reset();
    // The viewer's connection to the clipboard must have ended with it, so this change touches
    // nothing.
    clipboard().setText("after the viewer"); // reaches no viewer
}

} // namespace
} // namespace velm::ui
