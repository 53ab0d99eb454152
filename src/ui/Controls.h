#pragma once
// Small pieces every window is built with, so that a window's constructor reads like its
// layout table.

#include <QFont>
#include <QPoint>
#include <QRect>

class QLabel;
class QString;
class QWidget;

namespace velm::ui {

// Names the control (its objectName, by which tests and screenshots find it) and puts it at
// its bounds.
template <class Widget> Widget* place(Widget* widget, const char* name, QRect bounds) {
    widget->setObjectName(name);
    widget->setGeometry(bounds);
    return widget;
}

// The font the fixed layouts are measured in ("MS Sans Serif" in them), at a pixel height:
// Liberation Sans, or another face with Arial's widths, which are as narrow. The desktop's
// DejaVu Sans is a tenth wider; it is what remains when none of these is installed.
QFont layoutFont(int pixelHeight);

// A named label whose top left corner is at `at`, as wide and high as its caption.
QLabel* placeLabel(QWidget* parent, const char* name, const QString& caption, QPoint at);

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
