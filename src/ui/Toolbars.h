#pragma once
// Docking toolbars and their buttons: a grip, then square buttons packed without gaps,
// each with a glyph (or a caption) and its hint as a tooltip.

#include <QToolButton>

class QToolBar;

namespace velm::ui {

// Width of a docked toolbar holding `buttons` buttons of `buttonSize` pixels.
constexpr int toolbarWidth(int buttons, int buttonSize = 32) {
    return buttons * buttonSize + 13;
}

// Gives `bar` the grip and spacing that toolbarWidth() counts on.
void useDockToolbarMetrics(QToolBar* bar);

// Adds a `size` x `size` button to `bar`; `icon` may be empty for a caption-only button.
QToolButton* addToolbarButton(QToolBar* bar, const QString& name, const QString& hint,
                              const QString& icon, const QString& caption = {}, int size = 32);

} // namespace velm::ui
