#pragma once
// The side panel of a wizard's windows: a strip down the window's left edge filled with a
// gradient, a caption at its top and a picture under it. It stays on the left edge and takes
// the window's height when the window is resized.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace velm::ui {

// Where the gradient runs from Color to ColorFade: bdUp starts at the bottom, bdDown at the
// top.
enum class BackgroundEffect { bdUp, bdDown };

class WizardPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 100;
    static constexpr int kPictureSize = 32;

    explicit WizardPanel(QWidget* window);

    QColor Color = Qt::blue;
    QColor ColorFade = Qt::black;
    BackgroundEffect BackGroundEffect = BackgroundEffect::bdUp;
    QString Caption;
    QPixmap Picture;

    // Where the caption and the picture go.
    QRect captionRect() const;
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace velm::ui
