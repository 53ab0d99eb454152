#include "tools/archive/WindowArchiver.h"

#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QWidget>

namespace velm::tools {

std::unique_ptr<TArchiver> makeWindowArchiver(QWidget* window) {
    auto archiver = std::make_unique<
        TArchiver>(static_cast<OwnerWindowHandle>(window->winId()), [window](
                                                                        const std::string& text) {
        ui::showMessage(window, {QApplication::applicationName(), QString::fromStdString(text)});
    });
    archiver->ShowBusy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // Repaints only: a click during a conversion must not start another one.
    archiver->PumpMessages = [] {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return archiver;
}

} // namespace velm::tools
