/*
 * Draws a fixed-width child widget at the window's top-left corner: a vertical gradient, a
 * one-line caption and a centred picture, all painted in paintEvent. It filters its parent
 * window's resize events to follow the window's height.
 */
#include "ui/WizardPanel.h"

#include "ui/Controls.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace velm::ui {

namespace {
constexpr int kMargin = 8;
}

WizardPanel::WizardPanel(QWidget* window) : QWidget(window) {
    setFont(layoutFont(11));
    // The starting height comes from the window; later heights come from eventFilter.
    setGeometry(0, 0, kWidth, window->height());
    window->installEventFilter(this);
}

QRect WizardPanel::captionRect() const {
    // The caption is one text line tall and is inset by kMargin at the left, right and top.
    return {kMargin, kMargin, width() - 2 * kMargin, fontMetrics().height()};
}

QRect WizardPanel::pictureRect() const {
    // The picture is centred horizontally, kMargin below the caption: at the panel's width of 100,
    // x = (100 - 32) / 2 = 34.
    return {(width() - kPictureSize) / 2, captionRect().bottom() + 1 + kMargin, kPictureSize,
            kPictureSize};
}

void WizardPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool fromTop = BackGroundEffect == BackgroundEffect::bdDown;
    // Stop 0, which holds Color, is at the top for bdDown and at the bottom otherwise.
    QLinearGradient gradient(0, fromTop ? 0 : height(), 0, fromTop ? height() : 0);
    gradient.setColorAt(0, Color);
    gradient.setColorAt(1, ColorFade);
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::red);
    painter.drawText(captionRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Caption);
    if (!Picture.isNull())
        painter.drawPixmap(pictureRect(), Picture);
}

bool WizardPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        resize(kWidth, parentWidget()->height());
    // Returning the base result lets the resize still reach the window.
    return QWidget::eventFilter(watched, event);
}

} // namespace velm::ui
