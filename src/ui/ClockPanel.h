#pragma once
// The main window's clock: the time as digits or as an analog face, updated every 450 ms.

#include <QDateTime>
#include <QFrame>
#include <QTime>
#include <QTimer>

#include <functional>

namespace velm::ui {

enum class TClockShowMode { scDigital, scAnalog };

class TClockPanel : public QFrame {
    Q_OBJECT
public:
    explicit TClockPanel(QWidget* parent = nullptr);

    TClockShowMode ShowMode() const { return showMode_; }
    void setShowMode(TClockShowMode mode);
    bool TwelveHour() const { return twelveHour_; }
    void setTwelveHour(bool value);
    bool LeadingZero() const { return leadingZero_; }
    void setLeadingZero(bool value);
    bool ShowSeconds() const { return showSeconds_; }
    void setShowSeconds(bool value);

    // May replace the current time before it is shown (tests fix the time this way).
    std::function<void(QTime&)> OnGetTime;

    // The clock's alarm: a time of day and an enabled flag. The ringing check runs on every
    // tick and when the system time changes; Alarm is raised once per ringing.
    void SetAlarmTime(const QTime& time); // its time-of-day part only
    QTime AlarmTime() const { return alarmTime_; }
    bool AlarmEnabled() const { return alarmEnabled_; }
    void setAlarmEnabled(bool value);

    // Where the clock reads the date and time: the system clock unless tests set another.
    void setTimeSource(std::function<QDateTime()> source);
    // One tick now, as the 450 ms timer gives them.
    void Tick();

    QTime currentTime() const;
    // The digital face's text for `time`.
    QString digitalText(const QTime& time) const;

signals:
    void Click();
    void DblClick();
    void Alarm();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void paintAnalog(class QPainter& painter, const QRect& area, const QTime& time);

    TClockShowMode showMode_ = TClockShowMode::scDigital;
    bool twelveHour_ = false;
    bool leadingZero_ = true;
    bool showSeconds_ = true;
    bool clickPending_ = false;
    QTime alarmTime_{0, 0, 0};
    bool alarmEnabled_ = false;
    std::function<QDateTime()> timeSource_;
    QTimer tick_;
};

} // namespace velm::ui
