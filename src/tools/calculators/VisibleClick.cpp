/*
 * Clicks the button for a typed key, then holds it drawn pressed for 100 ms. The guarded pointer
 * skips the release if the button is destroyed before the timer fires.
 */
#include "tools/calculators/VisibleClick.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>

namespace velm::tools {

void clickVisibly(QAbstractButton* button) {
    constexpr int kPressedMs = 100;
    button->click();
    button->setDown(true);
    QTimer::singleShot(kPressedMs, button, [guard = QPointer<QAbstractButton>(button)] {
        if (guard)
            guard->setDown(false);
    });
}

} // namespace velm::tools
