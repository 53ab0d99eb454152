/*
 * Shows the text in blue, and in red while the mouse is over it, by replacing the palette's
 * WindowText colour. A left-button release inside the label emits clicked, then opens the address
 * with platform::shellOpen.
 */
#include "ui/LinkLabel.h"

#include "platform/ShellOpen.h"

#include <QMouseEvent>

namespace velm::ui {

namespace {
const QColor kNormal(Qt::blue);
const QColor kHover(Qt::red);
} // namespace

LinkLabel::LinkLabel(const QString& address, QWidget* parent)
    : QLabel(address, parent), address_(address) {
    setCursor(Qt::PointingHandCursor);
    setLinkColor(kNormal);
}

void LinkLabel::setLinkColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    setLinkColor(kHover);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    setLinkColor(kNormal);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Only a release still inside the label counts, so moving off it before releasing cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        platform::shellOpen(address_.toStdString());
    }
}

} // namespace velm::ui
