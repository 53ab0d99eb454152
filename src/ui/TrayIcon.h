#pragma once
// The program's icon in the desktop's notification area: a still image or a blinking sequence,
// a hint, a popup menu on the right button whose default item a double click runs.

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

namespace velm::ui {

class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // The longest hint the notification area takes, in UTF-16 units.
    static constexpr int kMaxHintLength = 63;

    explicit TTrayIcon(QObject* parent = nullptr);

    QString Hint() const { return tray_.toolTip(); }
    // Longer hints are cut, never inside a character.
    void setHint(const QString& hint);
    // The still image, shown whenever the icon does not blink.
    QIcon Icon() const { return icon_; }
    void setIcon(const QIcon& icon);
    // The images shown in turn while blinking; emptying the list stops the blinking.
    QList<QIcon> Icons() const { return icons_; }
    void setIcons(const QList<QIcon>& icons);
    // Milliseconds per blink step.
    int Interval() const { return timer_.interval(); }
    void setInterval(int milliseconds);
    // Shown on the right button. Not owned.
    QMenu* PopupMenu() const { return menu_; }
    void setPopupMenu(QMenu* menu);
    // In the notification area or not; true from the start. The icon shows once it has an
    // image, and wherever a notification area exists or appears later.
    bool Active() const { return active_; }
    void setActive(bool active);
    // Blinking. Switching it on needs at least one image in Icons (otherwise it stays off) and
    // starts with the first; switching it off brings back the still image.
    bool Animated() const { return timer_.isActive(); }
    void setAnimated(bool animated);

    // What the notification area shows now, and the index into Icons while blinking (0 else).
    QIcon shownIcon() const { return tray_.icon(); }
    int step() const { return step_; }
    QSystemTrayIcon& systemTrayIcon() { return tray_; }

private:
    void show(const QIcon& icon);
    void advance();
    void activated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon tray_;
    QTimer timer_; // after the tray icon, so that it stops first
    QIcon icon_;
    QList<QIcon> icons_;
    QPointer<QMenu> menu_;
    int step_ = 0;
    bool active_ = true;
};

} // namespace velm::ui
