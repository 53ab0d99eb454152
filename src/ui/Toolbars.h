#pragma once
// Docking toolbars and their buttons: a grip, then square buttons packed without gaps,
// each with a glyph (or a caption) and its hint as a tooltip.

#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace velm::ui {

// Width of a docked toolbar holding `buttons` buttons of `buttonSize` pixels.
constexpr int toolbarWidth(int buttons, int buttonSize = 32) {
    return buttons * buttonSize + 13;
}

// A toolbar of a main window's top dock, which keeps to one row.
//
// Docked, it has a fixed size: an 11-pixel grip and its buttons. Dragged just below the row,
// where Qt would open a second row, it is offered a place in the row instead; should it be
// docked into a row of its own all the same, it joins the first row, before the first
// toolbar whose middle lies right of where it was dropped.
//
// Floating at rest, its grip becomes a small caption, the toolbar's title and a close box,
// that drags it as the grip does. Qt floats toolbars as frameless windows, so no window
// manager would give them one. Closing hides the toolbar.
class DockToolbar : public QToolBar {
    Q_OBJECT
public:
    DockToolbar(const QString& title, QSize dockedSize, QWidget* parent);

    // Floating, and wide enough for the caption: while Qt drags a toolbar it gives it its
    // docked size, and the grip stands in for the caption.
    bool showsCaption() const;

    // The docked size, while floating too: a drag back over the dock makes room for that.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the pointer of a drag just below the row is held instead: on the row, so that
    // Qt opens the gap in the row rather than a row of its own below it.
    bool pinToRow(QPoint pointer, QPoint* pinned) const;
    void floatingChanged(bool floating);
    void makeRoomForCaption();
    void placeCloseBox();
    // The toolbar of the row this one goes before if dropped where it is: the first whose
    // middle lies right of its left edge; none at the end of the row.
    QToolBar* toolbarAfterDrop() const;
    void joinFirstRow();

    QSize dockedSize_;
    QAbstractButton* closeBox_;
    QPointer<QToolBar> dropBefore_; // as the row was when the toolbar was last dropped
};

// A toolbar that stays where its window puts it: it neither moves nor floats. It has a
// DockToolbar's frame and packing, and its first button stands 11 pixels from its left edge,
// frame included, where a movable toolbar's grip would end.
class FixedToolbar : public QToolBar {
    Q_OBJECT
public:
    FixedToolbar(const QString& title, QSize size, QWidget* parent);
};

// Adds a button of `size` to `bar`; `icon` may be empty for a caption-only button.
QToolButton* addToolbarButton(QToolBar* bar, const QString& name, const QString& hint,
                              const QString& icon, const QString& caption = {},
                              QSize size = {32, 32});

// Shows `glyph` on the button, or its caption again when the glyph is null.
void setButtonGlyph(QToolButton* button, const QIcon& glyph);

} // namespace velm::ui
