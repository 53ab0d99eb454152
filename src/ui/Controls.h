#pragma once
// Small pieces every window is built with, so that a window's constructor reads like its
// layout table.

#include <QFont>
#include <QRect>

class QWidget;

namespace velm::ui {

// Names the control (its objectName, by which tests and screenshots find it) and puts it at
// its bounds.
template <class Widget> Widget* place(Widget* widget, const char* name, QRect bounds) {
    widget->setObjectName(name);
    widget->setGeometry(bounds);
    return widget;
}

// The desktop's own sans font at a pixel height.
QFont desktopFont(int pixelHeight);

// Puts the window, frame included, in the middle of its screen's free area.
void centreOnScreen(QWidget* window);

// Opens the program's help page (beside the program, which runs from its own folder).
void openHelpPage();

// The busy cursor for as long as the object lives.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace velm::ui
