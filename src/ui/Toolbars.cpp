#include "ui/Toolbars.h"

#include <QIcon>
#include <QProxyStyle>
#include <QToolBar>

namespace velm::ui {

namespace {

// One pixel of frame, an 11-pixel grip, no margins or spacing between buttons.
class DockToolbarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
        case PM_ToolBarFrameWidth:
            return 1;
        case PM_ToolBarHandleExtent:
            return 11;
        case PM_ToolBarItemMargin:
        case PM_ToolBarItemSpacing:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

} // namespace

void useDockToolbarMetrics(QToolBar* bar) {
    static auto* style = new DockToolbarStyle; // shared by every toolbar, lives with the process
    bar->setStyle(style);
}

QToolButton* addToolbarButton(QToolBar* bar, const QString& name, const QString& hint,
                              const QString& icon, const QString& caption, int size) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(size, size);
    if (!icon.isEmpty())
        button->setIcon(QIcon(icon));
    if (!caption.isEmpty())
        button->setText(caption);
    button->setToolButtonStyle(icon.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    bar->addWidget(button);
    return button;
}

} // namespace velm::ui
