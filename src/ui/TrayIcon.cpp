/*
 * Wraps a QSystemTrayIcon and a QTimer that cycles through a list of images. Every image change
 * goes through show, which also sets visibility from the active flag and from whether the image is
 * null. The blinking state is the timer's running state, and step_ indexes icons_ and goes back to
 * 0 whenever blinking starts or stops. A double click runs the enabled default action of the popup
 * menu.
 */
#include "ui/TrayIcon.h"

#include <QAction>

namespace velm::ui {

TTrayIcon::TTrayIcon(QObject* parent) : QObject(parent) {
    // Each blink step lasts 750 ms until setInterval changes it.
    timer_.setInterval(750);
    connect(&timer_, &QTimer::timeout, this, &TTrayIcon::advance);
    connect(&tray_, &QSystemTrayIcon::activated, this, &TTrayIcon::activated);
}

void TTrayIcon::setHint(const QString& hint) {
    // left keeps UTF-16 units 0 to 62. If unit 62 is the high half of a pair whose low half was
    // cut off, chop drops it and the hint ends at 62 units.
    QString cut = hint.left(kMaxHintLength);
    if (cut.size() < hint.size() && cut.back().isHighSurrogate())
        cut.chop(1);
    tray_.setToolTip(cut);
}

void TTrayIcon::setIcon(const QIcon& icon) {
    icon_ = icon;
    // While blinking, the still image is only stored; setAnimated(false) shows it later.
    if (!Animated())
        show(icon_);
}

void TTrayIcon::setIcons(const QList<QIcon>& icons) {
    icons_ = icons;
    if (!Animated())
        return;
    if (icons_.isEmpty()) {
        setAnimated(false);
        return;
    }
    // A shorter list can leave step_ past its end, so the sequence restarts: step_ 4 with three
    // new images becomes 0.
    if (step_ >= icons_.size())
        step_ = 0;
    show(icons_[step_]);
}

void TTrayIcon::setInterval(int milliseconds) {
    // Zero or negative intervals become 1 ms.
    timer_.setInterval(qMax(1, milliseconds));
}

void TTrayIcon::setPopupMenu(QMenu* menu) {
    menu_ = menu;
    tray_.setContextMenu(menu);
}

void TTrayIcon::setActive(bool active) {
    active_ = active;
    if (!active_)
        setAnimated(false);
    // Showing the current image again makes visibility follow the new flag.
    show(tray_.icon());
}

void TTrayIcon::setAnimated(bool animated) {
    // Does nothing when the state is unchanged, or when blinking is asked for with no images.
    if (animated == Animated() || (animated && icons_.isEmpty()))
        return;
    step_ = 0;
    if (animated) {
        show(icons_[0]);
        timer_.start();
    } else {
        timer_.stop();
        show(icon_);
    }
}

void TTrayIcon::show(const QIcon& icon) {
    tray_.setIcon(icon);
    // Qt docks a visible icon as soon as a notification area exists, also one that starts
    // later; without an image there would be nothing to dock.
    tray_.setVisible(active_ && !icon.isNull());
}

void TTrayIcon::advance() {
    // Wraps around, so with three images step 2 goes to 0. icons_ is not empty here because
    // setIcons stops blinking when the list empties.
    step_ = (step_ + 1) % static_cast<int>(icons_.size());
    show(icons_[step_]);
}

void TTrayIcon::activated(QSystemTrayIcon::ActivationReason reason) {
    // menu_ is a QPointer, so a menu that has been destroyed reads as null here.
    if (reason != QSystemTrayIcon::DoubleClick || menu_ == nullptr)
        return;
    QAction* action = menu_->defaultAction();
    if (action != nullptr && action->isEnabled())
        action->trigger();
}

} // namespace velm::ui
