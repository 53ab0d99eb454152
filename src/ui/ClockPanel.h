#pragma once
// The main window's clock: the time as digits or as an analog face, and the alarm.
//
// A 450 ms timer on the GUI thread ticks the clock. A tick redraws only what changed: the
// digital face's minute and seconds cells (update() of those cells), or the analog face's
// moved hands, which are drawn into the face's image as they move (the second hand inverted,
// so drawing it again removes it) and then shown. Then it runs the alarm's ringing check. A
// change of the system time, noticed at a tick, repaints everything.

#include "ui/clock/AnalogFace.h"
#include "ui/clock/ClockAlarm.h"
#include "ui/clock/ClockTime.h"
#include "ui/clock/DigitalFace.h"
#include "ui/clock/TimeJumpDetector.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace velm::ui {

enum class TClockShowMode { scDigital, scAnalog };
enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TClockPanel : public QWidget {
    Q_OBJECT
public:
    explicit TClockPanel(QWidget* parent = nullptr);

    // The faces. Every setter repaints.
    TClockShowMode ShowMode() const { return showMode_; }
    void setShowMode(TClockShowMode mode);
    bool TwelveHour() const { return options_.twelveHour; }
    void setTwelveHour(bool value);
    bool LeadingZero() const { return options_.leadingZero; }
    void setLeadingZero(bool value);
    bool ShowSeconds() const { return options_.showSeconds; }
    void setShowSeconds(bool value);
    // Fill of the analog face's large hour markers.
    QColor DotsColor() const { return dotsColor_; }
    void setDotsColor(const QColor& colour);
    // Fits the font's size to the digital face whenever the text's length or the size changes.
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool value);

    // The panel: background (Color), frame, and the 3-D look of the hour markers. The font
    // and its colour (the palette's WindowText) are the widget's own.
    QColor Color() const;
    void setColor(const QColor& colour);
    TBevelCut BevelInner() const { return bevelInner_; }
    void setBevelInner(TBevelCut cut);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void setBevelOuter(TBevelCut cut);
    int BevelWidth() const { return bevelWidth_; }
    void setBevelWidth(int width); // at least 1
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int width); // at least 0
    bool Ctl3D() const { return ctl3D_; }
    void setCtl3D(bool value);

    // May replace the current time before it is shown or tested (tests fix the time this way).
    std::function<void(QTime&)> OnGetTime;

    // The clock's alarm: a time of day and an enabled flag. The ringing check runs on every
    // tick and when the system time changes; Alarm is raised once per ringing, after the
    // alarm has moved on to its next time, so a handler may run a nested event loop.
    void SetAlarmTime(const QTime& time); // its time-of-day part, whole seconds
    QTime AlarmTime() const;
    int AlarmHour() const { return AlarmTime().hour(); }
    int AlarmMinute() const { return AlarmTime().minute(); }
    int AlarmSecond() const { return AlarmTime().second(); }
    bool AlarmEnabled() const { return alarm_.AlarmEnabled(); }
    void setAlarmEnabled(bool value);

    // Where the clock reads the date and time: the system clock unless tests set another.
    void setTimeSource(std::function<QDateTime()> source);
    // One tick now, as the 450 ms timer gives them.
    void Tick();

    QTime currentTime() const;
    // The digital face's text for `time`.
    QString digitalText(const QTime& time) const;
    // Where the digital face's cells stand for `time` (index from 0), in widget coordinates.
    QRect digitalCellRect(const QTime& time, int cell) const;

signals:
    void Click();
    void DblClick();
    void Alarm();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QDateTime now() const;
    clock::AnalogGeometry analogGeometry() const;
    // The client area less bevels and border.
    QRect faceArea() const;
    clock::DigitalText digitalTextAt(const clock::ClockTime& time) const;
    clock::DigitalLayout digitalLayout(const clock::DigitalText& text) const;
    void repaintAll(); // from the current time, both faces
    void tickDigital(const clock::ClockTime& time);
    void tickAnalog(const clock::ClockTime& time);
    void renderAnalog();
    void paintPanel(class QPainter& painter);
    void paintDigital(QPainter& painter, const class QRegion& region);
    void fitFont();

    TClockShowMode showMode_ = TClockShowMode::scDigital;
    clock::DigitalOptions options_;
    QColor dotsColor_{0x00, 0x80, 0x80};
    bool autoSize_ = false;
    TBevelCut bevelInner_ = TBevelCut::bvLowered;
    TBevelCut bevelOuter_ = TBevelCut::bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    bool ctl3D_ = true;
    bool clickPending_ = false;

    clock::ClockAlarm alarm_;
    std::function<QDateTime()> timeSource_;
    clock::ClockTime drawn_;  // the time the face shows
    QImage analogImage_;      // the analog face as shown; ticks draw the moved hands into it
    bool analogStale_ = true; // the image must be drawn again from drawn_
    QTimer tick_;
    QElapsedTimer monotonic_;
    clock::TimeJumpDetector jumps_;
};

} // namespace velm::ui
