/*
 * Draws the clock as digits or as an analog face and keeps it current with a 450 ms timer. Each
 * Tick reads the time through now(). After a system-time jump it repaints everything; otherwise it
 * asks the digital or analog planner what changed, invalidates only that, and then runs the alarm
 * check. drawn_ holds the time the face shows, and the analog face lives in analogImage_, which
 * renderAnalog draws whole while analogStale_ is set and tickAnalog patches between full paints.
 * The appearance setters and font, palette, style and locale changes all end in repaintAll, which
 * resets drawn_ to now and marks the image stale.
 */
#include "ui/ClockPanel.h"

#include "ui/ClockPainting.h"

#include <QGuiApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <utility>

namespace velm::ui {

namespace {

// The screen's densities and the points corrected by them, read once per process when the
// first clock is created: a clock does not follow its window to another screen.
struct FaceScreen {
    clock::ClockScreen screen;
    clock::ClockPointTable points;
};

// Computed on the first call only, by a static local set from a lambda. If Qt reports no primary
// screen, the 1024 by 768 values with zero physical size stay in force. The corrected point table
// is always built from whichever screen record was chosen.
const FaceScreen& faceScreen() {
    static const FaceScreen face = [] {
        FaceScreen f;
        f.screen = clock::MakeClockScreen(1024, 768, 0, 0);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize pixels = screen->size();
            const QSizeF mm = screen->physicalSize();
            // The physical size arrives in millimetres as reals and is rounded to whole
            // millimetres before the screen record is made.
            f.screen = clock::MakeClockScreen(pixels.width(), pixels.height(), qRound(mm.width()),
                                              qRound(mm.height()));
        }
        f.points = clock::CorrectedClockPoints(f.screen);
        return f;
    }();
    return face;
}

// Drops milliseconds, so only hour, minute and second reach the clock code.
clock::ClockTime toClock(const QTime& time) {
    return {time.hour(), time.minute(), time.second()};
}

// A wall time is the date as a Julian day number plus the milliseconds since that day's midnight;
// for 12:00:00.000 the second part is 43200000.
clock::WallTime toWall(const QDateTime& moment) {
    return {moment.date().toJulianDay(), moment.time().msecsSinceStartOfDay()};
}

clock::ClockRect toClock(const QRect& r) {
    return {r.left(), r.top(), r.width(), r.height()};
}

QRect toQt(const clock::ClockRect& r) {
    return {r.left, r.top, r.width, r.height};
}

// The pixels a line or a kite covers, with a pixel to spare.
void include(QRect& dirty, const clock::ClockPoint& a, const clock::ClockPoint& b) {
    // normalized() turns the two points into a right-way-round rectangle whatever the line's
    // direction. The rectangle is grown by one pixel on every side and united into dirty; an empty
    // dirty simply becomes that rectangle.
    dirty |= QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)).normalized().adjusted(-1, -1, 1, 1);
}

// A kite is covered by covering each of its lines in turn.
void include(QRect& dirty, const clock::HandKite& kite) {
    for (const auto& line : kite.Lines())
        include(dirty, line.from, line.to);
}

// Draws width one-pixel rings from the outside in and shrinks rect by one pixel on each side per
// ring, so the caller's rect ends just inside the bevel. bvNone draws nothing and leaves rect as
// it was. Raised puts the light colour top and left and the dark colour bottom and right; lowered
// swaps them. The loop stops early once the rect has no area left.
void drawBevel(QPainter& painter, QRect& rect, TBevelCut cut, int width, const QColor& light,
               const QColor& dark) {
    if (cut == TBevelCut::bvNone)
        return;
    const QColor& topLeft = cut == TBevelCut::bvRaised ? light : dark;
    const QColor& bottomRight = cut == TBevelCut::bvRaised ? dark : light;
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        painter.fillRect(rect.left(), rect.top(), rect.width(), 1, topLeft);
        painter.fillRect(rect.left(), rect.top(), 1, rect.height(), topLeft);
        painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
        painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

} // namespace

// Calling faceScreen() here fixes the screen reading at the first clock's creation. drawn_ starts
// at the current time, and the alarm starts at 00:00:00 with the current moment passed as its
// reference. The jump detector gets its first sample, whose result is ignored, before the timer
// starts ticking.
TClockPanel::TClockPanel(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted here, so Qt need not paint the parent beneath first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    faceScreen();
    const QDateTime start = now();
    drawn_ = toClock(start.time());
    alarm_.SetAlarmTime(0, toWall(start));
    // The alarm's callback only forwards to the Alarm signal.
    alarm_.OnAlarm = [this] {
        emit Alarm();
    };
    monotonic_.start();
    jumps_.Step(QDateTime::currentMSecsSinceEpoch(), monotonic_.elapsed());
    tick_.setInterval(450);
    connect(&tick_, &QTimer::timeout, this, &TClockPanel::Tick);
    tick_.start();
}

void TClockPanel::setShowMode(TClockShowMode mode) {
    showMode_ = mode;
    repaintAll();
}
// The 12-hour setting, seconds, auto-size and the frame sizes change the widest text or the face
// area, so they refit the font before repainting. The other setters only repaint.
void TClockPanel::setTwelveHour(bool value) {
    options_.twelveHour = value;
    fitFont();
    repaintAll();
}
void TClockPanel::setLeadingZero(bool value) {
    options_.leadingZero = value;
    repaintAll();
}
void TClockPanel::setShowSeconds(bool value) {
    options_.showSeconds = value;
    fitFont();
    repaintAll();
}
void TClockPanel::setDotsColor(const QColor& colour) {
    dotsColor_ = colour;
    repaintAll();
}
void TClockPanel::setAutoSize(bool value) {
    autoSize_ = value;
    fitFont();
    repaintAll();
}

QColor TClockPanel::Color() const {
    return palette().color(QPalette::Window);
}
void TClockPanel::setColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p); // repaints through changeEvent
}
void TClockPanel::setBevelInner(TBevelCut cut) {
    bevelInner_ = cut;
    fitFont();
    repaintAll();
}
void TClockPanel::setBevelOuter(TBevelCut cut) {
    bevelOuter_ = cut;
    fitFont();
    repaintAll();
}
void TClockPanel::setBevelWidth(int width) {
    bevelWidth_ = qMax(width, 1);
    fitFont();
    repaintAll();
}
void TClockPanel::setBorderWidth(int width) {
    borderWidth_ = qMax(width, 0);
    fitFont();
    repaintAll();
}
void TClockPanel::setCtl3D(bool value) {
    ctl3D_ = value;
    repaintAll();
}

// Invalid times are ignored. Milliseconds are dropped, so 07:30:15.250 is stored as 07:30:15, and
// the current moment read through now() is passed along with it.
void TClockPanel::SetAlarmTime(const QTime& time) {
    if (!time.isValid())
        return;
    const QTime whole(time.hour(), time.minute(), time.second());
    alarm_.SetAlarmTime(whole.msecsSinceStartOfDay(), toWall(now()));
}
QTime TClockPanel::AlarmTime() const {
    // The alarm keeps milliseconds since midnight, which are turned back into a QTime here.
    return QTime::fromMSecsSinceStartOfDay(alarm_.AlarmTime());
}
void TClockPanel::setAlarmEnabled(bool value) {
    alarm_.setAlarmEnabled(value);
}

// A new source is a new time line: the face shows its time and the alarm is due by it.
void TClockPanel::setTimeSource(std::function<QDateTime()> source) {
    timeSource_ = std::move(source);
    // The alarm time itself stays the same; only the reference moment is taken from the new
    // source.
    alarm_.SetAlarmTime(alarm_.AlarmTime(), toWall(now()));
    repaintAll();
}

// The time is read once and serves both the face and the alarm. The jump detector is fed the wall
// clock and the monotonic elapsed time; when it reports a jump, the whole face is repainted
// instead of planned. While the widget is hidden, drawn_ just follows the time and the analog
// image is marked stale. The alarm check runs in every branch.
void TClockPanel::Tick() {
    const QDateTime moment = now();
    const clock::ClockTime time = toClock(moment.time());
    const bool jumped = jumps_.Step(QDateTime::currentMSecsSinceEpoch(), monotonic_.elapsed());
    if (jumped) {
        repaintAll();
    } else if (!isVisible()) {
        // Nothing to draw on; the next show paints everything.
        drawn_ = time;
        analogStale_ = true;
    } else if (showMode_ == TClockShowMode::scAnalog) {
        tickAnalog(time);
    } else {
        tickDigital(time);
    }
    alarm_.Check(toWall(moment));
}

// The time source, or the system clock when none is set, gives the moment. OnGetTime may then
// rewrite its time of day while the date stays as it is; if the handler leaves an invalid time,
// the original time is kept.
QDateTime TClockPanel::now() const {
    QDateTime moment = timeSource_ ? timeSource_() : QDateTime::currentDateTime();
    if (OnGetTime) {
        QTime time = moment.time();
        OnGetTime(time);
        if (time.isValid())
            moment.setTime(time);
    }
    return moment;
}

QTime TClockPanel::currentTime() const {
    return now().time();
}

// The AM and PM texts come from the widget's locale, so the repaint on LocaleChange picks up new
// ones.
clock::DigitalText TClockPanel::digitalTextAt(const clock::ClockTime& time) const {
    const QLocale loc = locale();
    return clock::MakeDigitalText(time, options_, loc.amText().toStdString(),
                                  loc.pmText().toStdString());
}

QString TClockPanel::digitalText(const QTime& time) const {
    const clock::DigitalText text = digitalTextAt(toClock(time));
    // The cells and the suffix are joined as they are, with nothing added between them.
    return QString::fromStdString(text.cells + text.suffix);
}

// Measures with the widget's font: the advance of '8' stands for a cell's width, the font height
// for its height, and the suffix is measured as a whole string.
clock::DigitalLayout TClockPanel::digitalLayout(const clock::DigitalText& text) const {
    const QFontMetrics metrics(font());
    return clock::LayoutDigital(toClock(faceArea()), static_cast<int>(text.cells.size()),
                                metrics.horizontalAdvance(QLatin1Char('8')), metrics.height(),
                                metrics.horizontalAdvance(QString::fromStdString(text.suffix)));
}

QRect TClockPanel::digitalCellRect(const QTime& time, int cell) const {
    // Lays out the text for the given time rather than the one shown, so the rectangle matches
    // what that time would display.
    return toQt(digitalLayout(digitalTextAt(toClock(time))).Cell(cell));
}

clock::AnalogGeometry TClockPanel::analogGeometry() const {
    // Uses the screen read once by faceScreen, not the screen the widget is on now.
    return clock::AnalogLayout(toClock(faceArea()), faceScreen().screen);
}

// For example, border 2 with both bevels set at width 1 gives an inset of 4, so a 100 by 40 widget
// has a 92 by 32 face at (4, 4). A bvNone bevel takes no room, just as drawBevel shrinks nothing
// for it in paintPanel.
QRect TClockPanel::faceArea() const {
    int inset = borderWidth_;
    if (bevelOuter_ != TBevelCut::bvNone)
        inset += bevelWidth_;
    if (bevelInner_ != TBevelCut::bvNone)
        inset += bevelWidth_;
    return rect().adjusted(inset, inset, -inset, -inset);
}

// Resetting drawn_ here makes later partial digital updates and the next analog render both start
// from now; update() then queues one full paint.
void TClockPanel::repaintAll() {
    drawn_ = toClock(now().time());
    analogStale_ = true;
    update();
}

// The planner gets the shown time and the new one. drawn_ moves on before any invalidation, so the
// coming paint draws the new time. Only the listed cells are invalidated, at their positions in
// the new time's layout, and an empty list invalidates nothing.
void TClockPanel::tickDigital(const clock::ClockTime& time) {
    const clock::DigitalTickPlan plan = clock::PlanDigitalTick(drawn_, time, options_);
    drawn_ = time;
    if (plan.full) {
        update();
        return;
    }
    if (plan.cells.empty())
        return;
    const clock::DigitalLayout layout = digitalLayout(digitalTextAt(time));
    for (int cell : plan.cells)
        update(toQt(layout.Cell(cell)));
}

void TClockPanel::tickAnalog(const clock::ClockTime& time) {
    if (analogStale_) { // a full paint is on its way and will draw this time
        drawn_ = time;
        update();
        return;
    }
    // Otherwise the planner decides which of the three steps below run, from the time shown and
    // the new one.
    const clock::AnalogTickPlan plan = clock::PlanAnalogTick(drawn_, time, options_.showSeconds);
    const clock::AnalogGeometry g = analogGeometry();
    const clock::ClockPointTable& points = faceScreen().points;
    QRect dirty;
    {
        // The painter works on the image, not the widget, and its block ends before update(), so
        // the image is finished when the region is shown.
        QPainter painter(&analogImage_);
        // The old second hand is removed first, by inverting it again at its old position, so the
        // hour and minute hands are never drawn over an inverted second hand.
        if (plan.eraseSecondHand) {
            const clock::HandLine old = clock::SecondHand(g, points, drawn_.second);
            invertSecondHand(painter, g, points, drawn_.second);
            include(dirty, old.from, old.to);
        }
        // Moving hands are erased by drawing them at the old time in the background colour, then
        // drawn at the new time in the text colour. Both positions go into the dirty area.
        if (plan.moveHands) {
            drawHands(painter, g, points, drawn_, Color());
            drawHands(painter, g, points, time, palette().color(QPalette::WindowText));
            for (const clock::ClockTime& t : {drawn_, time}) {
                include(dirty, clock::HourHand(g, points, t));
                include(dirty, clock::MinuteHand(g, points, t));
            }
        }
        // The new second hand goes on last, inverted, so the next tick can remove it the same way.
        if (plan.drawSecondHand) {
            const clock::HandLine hand = clock::SecondHand(g, points, time.second);
            invertSecondHand(painter, g, points, time.second);
            include(dirty, hand.from, hand.to);
        }
    }
    // drawn_ changes only now because the erasing steps above need the old positions.
    drawn_ = time;
    if (!dirty.isEmpty())
        update(dirty);
}

// Builds the whole face at the device pixel ratio. The image has size times ratio physical pixels,
// so a 120 by 80 widget at ratio 2 gives a 240 by 160 image, and setting the image's ratio lets
// the painter work in widget coordinates. The panel and frame come first, then the face with hands
// at drawn_; after that the image is no longer stale.
void TClockPanel::renderAnalog() {
    const qreal ratio = devicePixelRatioF();
    analogImage_ = QImage(size() * ratio, QImage::Format_RGB32);
    analogImage_.setDevicePixelRatio(ratio);
    QPainter painter(&analogImage_);
    paintPanel(painter);
    const QPalette& p = palette();
    const AnalogColours colours{Color(),
                                p.color(QPalette::WindowText),
                                dotsColor_,
                                p.color(QPalette::Light),
                                p.color(QPalette::Dark),
                                p.color(QPalette::Shadow),
                                ctl3D_};
    paintAnalogFace(painter, analogGeometry(), faceScreen().points, colours, drawn_,
                    options_.showSeconds);
    analogStale_ = false;
}

// Fills the whole widget with the background, then draws the outer bevel, leaves the border gap
// and draws the inner bevel. drawBevel shrinks r as it draws, so the border is measured inside the
// outer bevel and the inner bevel sits inside the border.
void TClockPanel::paintPanel(QPainter& painter) {
    QRect r = rect();
    painter.fillRect(r, Color());
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    drawBevel(painter, r, bevelOuter_, bevelWidth_, light, dark);
    r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
    drawBevel(painter, r, bevelInner_, bevelWidth_, light, dark);
}

// The panel is painted under the whole widget, and Qt clips the painting to the event's region.
// Only cells that touch the region are cleared and drawn, each character centred in its cell. The
// suffix is drawn left aligned only when there is one and it lies in the region.
void TClockPanel::paintDigital(QPainter& painter, const QRegion& region) {
    paintPanel(painter);
    const clock::DigitalText text = digitalTextAt(drawn_);
    const clock::DigitalLayout layout = digitalLayout(text);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QColor background = Color();
    for (int i = 0; i < layout.cellCount; ++i) {
        const QRect cell = toQt(layout.Cell(i));
        if (!region.intersects(cell))
            continue;
        painter.fillRect(cell, background);
        // text.cells holds one character per cell, indexed the same way as the layout.
        painter.drawText(cell, Qt::AlignCenter, QString(QLatin1Char(text.cells[i])));
    }
    const QRect suffix = toQt(layout.Suffix());
    if (!text.suffix.empty() && region.intersects(suffix))
        painter.drawText(suffix, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(text.suffix));
}

// For the analog face, the image is redrawn when it is stale or when its size no longer matches
// the widget at the current ratio. Each rectangle of the region is then copied from the image with
// the source scaled by the ratio; at ratio 2 the widget rectangle (10, 10, 5, 5) reads the image
// at (20, 20, 10, 10).
void TClockPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (showMode_ == TClockShowMode::scAnalog) {
        const qreal ratio = devicePixelRatioF();
        if (analogStale_ || analogImage_.size() != size() * ratio)
            renderAnalog();
        for (const QRect& r : event->region())
            painter.drawImage(
                QRectF(r), analogImage_,
                QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
        return;
    }
    // A full paint shows the current time; a partial one the time its cells were updated for.
    if ((QRegion(rect()) - event->region()).isEmpty())
        drawn_ = toClock(now().time());
    paintDigital(painter, event->region());
}

// A new size makes the analog image out of date and may change the fitted font.
void TClockPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    analogStale_ = true;
    fitFont();
}

// Colours, fonts, the locale's AM and PM texts: the desktop's settings changed.
void TClockPanel::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::LocaleChange:
        // setFont in fitFont also arrives here as a FontChange, so a refitted font repaints
        // without fitFont doing it.
        repaintAll();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

// The largest pixel size at which the widest text of the current settings fits, so the size
// does not change with the time of day.
void TClockPanel::fitFont() {
    if (!autoSize_)
        return;
    const QRect area = faceArea();
    // 12:59:59 or 23:59:59 is taken as the longest text. Only its cell count is used, with each
    // cell measured as wide as '8'.
    const clock::DigitalText widest = digitalTextAt({options_.twelveHour ? 12 : 23, 59, 59});
    const QLocale loc = locale();
    QFont f = font();
    // Tries pixel sizes from the face's height down to 2 and stops at the first that fits in both
    // width and height. If none fits, size 2 is kept; with a face at most one pixel high the loop
    // does not run and the font is left alone.
    for (int px = qMax(area.height(), 1); px > 1; --px) {
        f.setPixelSize(px);
        const QFontMetrics m(f);
        // In 12-hour mode a space and the wider of the locale's AM and PM texts are added, so the
        // size stays the same between morning and afternoon.
        const int suffix = options_.twelveHour ? m.horizontalAdvance(QLatin1Char(' ')) +
                                                     qMax(m.horizontalAdvance(loc.amText()),
                                                          m.horizontalAdvance(loc.pmText()))
                                               : 0;
        const int width =
            static_cast<int>(widest.cells.size()) * m.horizontalAdvance(QLatin1Char('8')) + suffix;
        if (width <= area.width() && m.height() <= area.height())
            break;
    }
    // setFont is called only when something differs, because each call repaints through
    // changeEvent.
    if (f != font())
        setFont(f);
}

void TClockPanel::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms a click; a press of any other button disarms a pending one.
    clickPending_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

// The release that ends a double click is not a click of its own.
void TClockPanel::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs an armed press and a release inside the widget. The flag is cleared before the
    // base handler and the signal run.
    const bool click = clickPending_ && rect().contains(event->position().toPoint());
    clickPending_ = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        emit Click();
}

void TClockPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Disarms the press so the release that follows emits no Click. Only the left button emits
    // DblClick, and the base class handler is not called.
    clickPending_ = false;
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

} // namespace velm::ui
