#include "ui/Toolbars.h"

#include "ui/Controls.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QProxyStyle>
#include <QStyleOptionToolBar>

namespace velm::ui {

namespace {

constexpr int kGripExtent = 11;
constexpr int kCaptionPadding = 4;
constexpr int kCloseBoxSize = 14;
// Qt offers a row of its own to a toolbar dragged up to some 80 pixels below the row; three
// rows' height covers that.
constexpr int kRowsHeldBelow = 3;

QFont captionFont() {
    return layoutFont(11);
}

// The caption of a floating toolbar: its title, then room for the close box.
int captionExtent(const QWidget* bar) {
    return kCaptionPadding + QFontMetrics(captionFont()).horizontalAdvance(bar->windowTitle()) +
           kCaptionPadding + kCloseBoxSize + kCaptionPadding / 2;
}

bool captioned(const QWidget* widget) {
    const auto* bar = qobject_cast<const DockToolbar*>(widget);
    return bar != nullptr && bar->showsCaption();
}

// The close box of a floating toolbar's caption: a small button face with a cross, plain
// enough to read on the caption's colour.
class CloseBox : public QAbstractButton {
public:
    explicit CloseBox(QWidget* parent) : QAbstractButton(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& colours = palette();
        painter.setPen(colours.color(QPalette::Dark));
        painter.setBrush(colours.color(isDown() ? QPalette::Mid : QPalette::Button));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter.setPen(QPen(colours.color(QPalette::ButtonText), 1.5));
        const QRectF cross = QRectF(rect()).adjusted(4, 4, -4, -4);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
};

// One pixel of frame, an 11-pixel grip, no margins or spacing between buttons. Floating, the
// grip is the caption.
class DockToolbarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_ToolBarFrameWidth:
            return 1;
        case PM_ToolBarHandleExtent:
            return captioned(widget) ? captionExtent(widget) : kGripExtent;
        case PM_ToolBarItemMargin:
        case PM_ToolBarItemSpacing:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_IndicatorToolBarHandle || !captioned(widget)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QPalette& palette = option->palette;
        painter->fillRect(option->rect, palette.color(QPalette::Active, QPalette::Highlight));
        painter->setPen(palette.color(QPalette::Active, QPalette::HighlightedText));
        painter->setFont(captionFont());
        const QRect title = option->rect.adjusted(
            kCaptionPadding, 0, -(kCaptionPadding + kCloseBoxSize + kCaptionPadding / 2), 0);
        painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          widget->windowTitle());
    }
};

// Shared by every toolbar; lives with the process.
QStyle* dockStyle() {
    static auto* const style = new DockToolbarStyle;
    return style;
}

} // namespace

DockToolbar::DockToolbar(const QString& title, QSize dockedSize, QWidget* parent)
    : QToolBar(title, parent), dockedSize_(dockedSize), closeBox_(new CloseBox(this)) {
    setStyle(dockStyle());
    setFixedSize(dockedSize_);

    closeBox_->setObjectName("CloseBox");
    closeBox_->setToolTip("Close");
    closeBox_->setFocusPolicy(Qt::NoFocus);
    closeBox_->setFixedSize(kCloseBoxSize, kCloseBoxSize);
    closeBox_->hide();
    connect(closeBox_, &QAbstractButton::clicked, this, &QWidget::close);
    connect(this, &QToolBar::topLevelChanged, this, &DockToolbar::floatingChanged);
}

bool DockToolbar::showsCaption() const {
    return isWindow() && width() >= dockedSize_.width() - kGripExtent + captionExtent(this);
}

QSize DockToolbar::sizeHint() const {
    return dockedSize_;
}

QSize DockToolbar::minimumSizeHint() const {
    return dockedSize_;
}

bool DockToolbar::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        QPoint pinned;
        if (isWindow() && (move->buttons() & Qt::LeftButton) &&
            pinToRow(move->globalPosition().toPoint(), &pinned)) {
            const QPoint local = mapFromGlobal(pinned);
            QMouseEvent onRow(move->type(), local, local, pinned, move->button(), move->buttons(),
                              move->modifiers(), move->pointingDevice());
            return QToolBar::event(&onRow);
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // A drag ends here; Qt then docks the toolbar (animated) or leaves it floating.
        if (isWindow())
            dropBefore_ = toolbarAfterDrop();
        break;
    case QEvent::Show:
        // Qt shows a toolbar anew when it floats it: as a drag starts (the button still held;
        // Qt keeps the docked size during drags) and when a drag leaves it floating.
        if (isWindow() && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
            QMetaObject::invokeMethod(this, &DockToolbar::makeRoomForCaption, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QToolBar::event(event);
}

bool DockToolbar::pinToRow(QPoint pointer, QPoint* pinned) const {
    const auto* window = qobject_cast<const QMainWindow*>(parentWidget());
    if (window == nullptr)
        return false;
    const QWidget* menu = window->menuWidget();
    const int rowTop = menu != nullptr && menu->isVisible() ? menu->geometry().bottom() + 1 : 0;
    const int rowBottom = rowTop + dockedSize_.height();
    const QPoint at = window->mapFromGlobal(pointer);
    if (at.x() < 0 || at.x() >= window->width() || at.y() < rowBottom ||
        at.y() >= rowBottom + kRowsHeldBelow * dockedSize_.height())
        return false;
    *pinned = window->mapToGlobal(QPoint(at.x(), rowTop + dockedSize_.height() / 2));
    return true;
}

void DockToolbar::resizeEvent(QResizeEvent* event) {
    QToolBar::resizeEvent(event);
    placeCloseBox();
}

void DockToolbar::floatingChanged(bool floating) {
    if (floating)
        return; // the caption comes once the toolbar is at rest
    setFixedSize(dockedSize_);
    // Qt is still docking it; the row is put right once it has finished.
    QMetaObject::invokeMethod(this, &DockToolbar::joinFirstRow, Qt::QueuedConnection);
}

void DockToolbar::makeRoomForCaption() {
    if (!isWindow())
        return;
    // The buttons keep their size after the caption, which is wider than the grip. The least
    // size stays the docked one, by which Qt sizes the gap for a drag back over the dock.
    setMinimumSize(dockedSize_);
    setMaximumSize(dockedSize_.width() - kGripExtent + captionExtent(this), dockedSize_.height());
    resize(maximumSize());
}

void DockToolbar::placeCloseBox() {
    closeBox_->setVisible(showsCaption());
    QStyleOptionToolBar option;
    initStyleOption(&option);
    const QRect caption = style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
    closeBox_->move(caption.right() + 1 - kCaptionPadding / 2 - kCloseBoxSize,
                    caption.top() + (caption.height() - kCloseBoxSize) / 2);
}

QToolBar* DockToolbar::toolbarAfterDrop() const {
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    if (window == nullptr)
        return nullptr;
    const int left = window->mapFromGlobal(mapToGlobal(QPoint(0, 0))).x();
    QToolBar* after = nullptr;
    for (QToolBar* bar : window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (bar == this || bar->isHidden() || bar->isFloating() || !bar->isMovable() ||
            window->toolBarArea(bar) != Qt::TopToolBarArea)
            continue;
        if (bar->x() + bar->width() / 2 > left && (after == nullptr || bar->x() < after->x()))
            after = bar;
    }
    return after;
}

void DockToolbar::joinFirstRow() {
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    if (window == nullptr || isFloating() || window->toolBarArea(this) != Qt::TopToolBarArea)
        return;
    bool folded = false;
    for (QToolBar* bar : window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (window->toolBarArea(bar) == Qt::TopToolBarArea && window->toolBarBreak(bar)) {
            window->removeToolBarBreak(bar);
            folded = true;
        }
    }
    if (!folded)
        return; // dropped into the row itself, where Qt put it

    // Folding appended it to the row; it goes where it was dropped instead.
    if (dropBefore_ != nullptr && !dropBefore_->isHidden() && !dropBefore_->isFloating() &&
        window->toolBarArea(dropBefore_) == Qt::TopToolBarArea)
        window->insertToolBar(dropBefore_, this);
    else
        window->addToolBar(Qt::TopToolBarArea, this);
}

FixedToolbar::FixedToolbar(const QString& title, QSize size, QWidget* parent)
    : QToolBar(title, parent) {
    setStyle(dockStyle());
    setMovable(false);
    setFloatable(false);
    setFixedSize(size);
    // Qt leaves no room for a grip on a toolbar that cannot move; a blank one keeps it.
    auto* gripRoom = new QWidget(this);
    gripRoom->setObjectName("GripRoom");
    gripRoom->setFixedSize(kGripExtent - style()->pixelMetric(QStyle::PM_ToolBarFrameWidth), 1);
    addWidget(gripRoom);
}

QToolButton* addToolbarButton(QToolBar* bar, const QString& name, const QString& hint,
                              const QString& icon, const QString& caption, QSize size) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(size);
    if (!icon.isEmpty())
        button->setIcon(QIcon(icon));
    if (!caption.isEmpty())
        button->setText(caption);
    button->setToolButtonStyle(icon.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    bar->addWidget(button);
    return button;
}

void setButtonGlyph(QToolButton* button, const QIcon& glyph) {
    button->setIcon(glyph);
    button->setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

} // namespace velm::ui
