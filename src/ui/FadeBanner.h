#pragma once
// A picture that dissolves into a second one pixel by pixel, in random order.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace velm::ui {

class FadeBanner : public QWidget {
    Q_OBJECT
public:
    FadeBanner(const QImage& first, const QImage& second, QWidget* parent = nullptr);

    // Pixels taken over per step, and milliseconds between steps.
    int DissolveRate() const { return dissolveRate_; }
    void setDissolveRate(int value) { dissolveRate_ = qMax(1, value); }
    int SwapDelay() const { return swapDelay_; }
    void setSwapDelay(int value) { swapDelay_ = qMax(0, value); }
    // With AutoReverse each run goes back to the picture the last one started from;
    // without it every run dissolves from the first picture to the second.
    bool AutoReverse() const { return autoReverse_; }
    void setAutoReverse(bool value) { autoReverse_ = value; }

    void Execute();
    bool running() const { return timer_.isActive(); }
    // 0 while the first picture shows, 1 while the second does.
    int shownPicture() const { return shown_; }

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step();

    QImage pictures_[2];
    QImage canvas_;
    std::vector<int> order_;
    std::size_t next_ = 0;
    int target_ = 1;
    int shown_ = 0;
    int dissolveRate_ = 152;
    int swapDelay_ = 5;
    bool autoReverse_ = true;
    QTimer timer_;
};

} // namespace velm::ui
