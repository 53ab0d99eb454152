#include "ui/FitText.h"

#include <QAbstractButton>
#include <QFontMetrics>

namespace velm::ui {

void fitCaption(QAbstractButton* button) {
    constexpr int kMinimumPixelSize = 8;
    constexpr int kSidePadding = 8; // what the style keeps free on each side
    const int room = button->width() - 2 * kSidePadding;
    QFont font = button->font();
    int size = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    while (size > kMinimumPixelSize &&
           QFontMetrics(font).horizontalAdvance(button->text()) > room) {
        font.setPixelSize(--size);
    }
    if (font != button->font())
        button->setFont(font);
}

} // namespace velm::ui
