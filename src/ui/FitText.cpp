#include "ui/FitText.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>

namespace velm::ui {

QFont fontFitting(const QFont& font, const QString& text, int room) {
    constexpr int kMinimumPixelSize = 8;
    QFont fitted = font;
    int size = fitted.pixelSize() > 0 ? fitted.pixelSize() : QFontMetrics(fitted).height();
    while (size > kMinimumPixelSize && QFontMetrics(fitted).horizontalAdvance(text) > room) {
        fitted.setPixelSize(--size);
    }
    return fitted;
}

void fitCaption(QAbstractButton* button) {
    constexpr int kSidePadding = 8; // what the style keeps free on each side
    const QFont font =
        fontFitting(button->font(), button->text(), button->width() - 2 * kSidePadding);
    if (font != button->font())
        button->setFont(font);
}

void fitWidth(QLabel* label, int room) {
    label->setFont(fontFitting(label->font(), label->text(), room));
    label->adjustSize();
}

} // namespace velm::ui
