/*
 * Free helpers shared by the windows, each standing on its own. The only one with state is the
 * busy cursor, which pushes Qt's override cursor in its constructor and pops it in its destructor.
 */
#include "ui/Controls.h"

#include "platform/ShellOpen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace velm::ui {

QFont layoutFont(int pixelHeight) {
    QFont font = QApplication::font();
    // The families are tried in the order given. Starting from the application font keeps its
    // other attributes.
    font.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif); // without any of them: fontconfig's sans
    font.setPixelSize(pixelHeight);
    return font;
}

void centreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        // Shifting the position by the gap between the free area's centre and the frame's centre
        // centres the frame, title bar included, not just the client area.
        window->move(screen->availableGeometry().center() - window->frameGeometry().center() +
                     window->pos());
    }
}

void openHelpPage() {
    platform::shellOpen("./help/index.html");
}

// Qt keeps override cursors on a stack, so nested BusyCursor objects restore in reverse order.
BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

QLabel* placeLabel(QWidget* parent, const char* name, const QString& caption, QPoint at) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->move(at);
    label->adjustSize();
    return label;
}

} // namespace velm::ui
