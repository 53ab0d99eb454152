#include "ui/ClockPanel.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <utility>

namespace velm::ui {

TClockPanel::TClockPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    tick_.setInterval(450);
    connect(&tick_, &QTimer::timeout, this, &TClockPanel::Tick);
    tick_.start();
}

void TClockPanel::setShowMode(TClockShowMode mode) {
    showMode_ = mode;
    update();
}
void TClockPanel::setTwelveHour(bool value) {
    twelveHour_ = value;
    update();
}
void TClockPanel::setLeadingZero(bool value) {
    leadingZero_ = value;
    update();
}
void TClockPanel::setShowSeconds(bool value) {
    showSeconds_ = value;
    update();
}

// The ringing check is still to come: for now the alarm is only kept.
void TClockPanel::SetAlarmTime(const QTime& time) {
    alarmTime_ = QTime(time.hour(), time.minute(), time.second());
}
void TClockPanel::setAlarmEnabled(bool value) {
    alarmEnabled_ = value;
}
void TClockPanel::setTimeSource(std::function<QDateTime()> source) {
    timeSource_ = std::move(source);
}
void TClockPanel::Tick() {
    update();
}

QTime TClockPanel::currentTime() const {
    QTime now = timeSource_ ? timeSource_().time() : QTime::currentTime();
    if (OnGetTime)
        OnGetTime(now);
    return now;
}

QString TClockPanel::digitalText(const QTime& time) const {
    int hour = time.hour();
    if (twelveHour_)
        hour = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
    QString text =
        leadingZero_ ? QString("%1").arg(hour, 2, 10, QChar('0')) : QString::number(hour);
    text += QString(":%1").arg(time.minute(), 2, 10, QChar('0'));
    if (showSeconds_)
        text += QString(":%1").arg(time.second(), 2, 10, QChar('0'));
    if (twelveHour_) {
        const QLocale locale;
        text += ' ' + (time.hour() < 12 ? locale.amText() : locale.pmText());
    }
    return text;
}

void TClockPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(1, 1, -1, -1);
    const QTime now = currentTime();
    painter.setPen(palette().color(QPalette::WindowText));
    if (showMode_ == TClockShowMode::scAnalog)
        paintAnalog(painter, area, now);
    else
        painter.drawText(area, Qt::AlignCenter, digitalText(now));
}

void TClockPanel::paintAnalog(QPainter& painter, const QRect& area, const QTime& time) {
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(area.width(), area.height());
    const QPointF centre = QRectF(area).center();
    const qreal r = side / 2.0 - 1;
    for (int i = 0; i < 12; ++i) {
        const qreal angle = qDegreesToRadians(i * 30.0);
        painter.drawPoint(centre + QPointF(r * qSin(angle), -r * qCos(angle)));
    }
    auto hand = [&](qreal sixtieths, qreal length) {
        const qreal angle = qDegreesToRadians(sixtieths * 6.0);
        painter.drawLine(centre,
                         centre + QPointF(length * r * qSin(angle), -length * r * qCos(angle)));
    };
    hand((time.hour() % 12) * 5 + time.minute() / 12, 0.6);
    hand(time.minute(), 0.8);
    if (showSeconds_)
        hand(time.second(), 0.8);
}

void TClockPanel::mousePressEvent(QMouseEvent* event) {
    clickPending_ = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

// The release that ends a double click is not a click of its own.
void TClockPanel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = clickPending_ && rect().contains(event->position().toPoint());
    clickPending_ = false;
    QFrame::mouseReleaseEvent(event);
    if (click)
        emit Click();
}

void TClockPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    clickPending_ = false;
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

} // namespace velm::ui
