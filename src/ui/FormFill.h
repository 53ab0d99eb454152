#pragma once
// A window's patterned background: fills its parent, stays behind the other controls and
// follows the parent's size. The patterns are quiet, in muted colours, so that the controls
// in front stay easy to read.

#include <QPixmap>
#include <QWidget>

namespace velm::ui {

class FormFill : public QWidget {
    Q_OBJECT
public:
    enum class FillStyle { DiagonalHatch, Weave, Dots };

    explicit FormFill(QWidget* parent, FillStyle style = FillStyle::DiagonalHatch);

    FillStyle Style() const { return style_; }
    void SetStyle(FillStyle style);

    // One tile of the pattern; the fill repeats it from the top left corner.
    static QPixmap Tile(FillStyle style);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FillStyle style_;
    QPixmap tile_;
};

} // namespace velm::ui
