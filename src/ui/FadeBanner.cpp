/*
 * Dissolves one picture into another by copying pixels from the target picture into a canvas, in
 * shuffled order, one batch per timer step. The constructor flattens both pictures onto the window
 * colour at the first picture's size. Execute shuffles every pixel index and starts the timer.
 * Each step copies up to DissolveRate pixels and repaints; when all pixels are copied, it records
 * the newly shown picture and emits finished.
 */
#include "ui/FadeBanner.h"

#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

namespace velm::ui {

FadeBanner::FadeBanner(const QImage& first, const QImage& second, QWidget* parent)
    : QWidget(parent) {
    // Transparent parts show the window's colour, as they would on the window itself.
    auto opaque = [this](const QImage& picture, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(palette().color(QPalette::Window));
        QPainter painter(&image);
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
        return image;
    };
    pictures_[0] = opaque(first, first.size());
    // The second picture is scaled to the first picture's size, because the canvas and the pixel
    // order use the first picture's dimensions.
    pictures_[1] = opaque(second, first.size());
    canvas_ = pictures_[0];
    setFixedSize(canvas_.size());
    connect(&timer_, &QTimer::timeout, this, &FadeBanner::step);
}

void FadeBanner::Execute() {
    if (running())
        return;
    order_.resize(static_cast<std::size_t>(canvas_.width()) *
                  static_cast<std::size_t>(canvas_.height()));
    std::iota(order_.begin(), order_.end(), 0);
    std::shuffle(order_.begin(), order_.end(), *QRandomGenerator::global());
    next_ = 0;
    // With AutoReverse the canvas still holds the last target, so the next run dissolves back from
    // it.
    if (!autoReverse_) {
        shown_ = 0;
        canvas_ = pictures_[0];
    }
    target_ = 1 - shown_;
    timer_.start(swapDelay_);
}

void FadeBanner::step() {
    const QImage& target = pictures_[target_];
    const int width = canvas_.width();
    for (int n = 0; n < dissolveRate_ && next_ < order_.size(); ++n, ++next_) {
        // Index i is the pixel at column i mod width, row i div width; with width 100, index 250
        // is (50, 2).
        const int x = order_[next_] % width;
        const int y = order_[next_] / width;
        canvas_.setPixel(x, y, target.pixel(x, y));
    }
    update();
    if (next_ < order_.size())
        return;
    timer_.stop();
    shown_ = target_;
    emit finished();
}

void FadeBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

} // namespace velm::ui
