#include "ui/FitText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtGlobal>

namespace velm::ui {

namespace {

// Kept free on each side between a caption and the frame, so letters never touch it.
constexpr int kCaptionBreathing = 2;

// Room for a caption: the width the button's style draws it in (inside the frame of a push
// button, right of the indicator of a check box or radio button), less the breathing space.
int captionRoom(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement area = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button) != nullptr) {
        area = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(button) != nullptr) {
        area = QStyle::SE_RadioButtonContents;
    } else if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
    }
    return button->style()->subElementRect(area, &option, button).width() - 2 * kCaptionBreathing;
}

} // namespace

QFont fontFitting(const QFont& font, const QString& text, int room) {
    QFont fitted = font;
    int size = fitted.pixelSize() > 0 ? fitted.pixelSize() : QFontMetrics(fitted).height();
    while (size > kSmallestReadablePixelSize &&
           QFontMetrics(fitted).horizontalAdvance(text) > room) {
        fitted.setPixelSize(--size);
    }
    return fitted;
}

bool fitCaption(QAbstractButton* button) {
    const int room = captionRoom(button);
    const QFont font = fontFitting(button->font(), button->text(), room);
    if (font != button->font())
        button->setFont(font);
    if (QFontMetrics(font).horizontalAdvance(button->text()) <= room)
        return true;
    qWarning("Caption \"%s\" of %s is wider than its button even at %d pixels",
             qUtf8Printable(button->text()), qUtf8Printable(button->objectName()),
             kSmallestReadablePixelSize);
    return false;
}

void fitWidth(QLabel* label, int room) {
    label->setFont(fontFitting(label->font(), label->text(), room));
    label->adjustSize();
}

} // namespace velm::ui
