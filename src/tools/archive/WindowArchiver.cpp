#include "tools/archive/WindowArchiver.h"

#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QWidget>

#include <cstdint>

namespace velm::tools {

std::unique_ptr<TArchiver> makeWindowArchiver(QWidget* window) {
    // The engines only hand the owner back. The window's address names it without making Qt
    // create a native window for every wizard window at start-up, which costs time and, where
    // no window manager raises new windows, leaves them beneath the windows made after them.
    const auto owner = static_cast<OwnerWindowHandle>(reinterpret_cast<std::uintptr_t>(window));
    const auto show = [window](const std::string& text) {
        ui::showMessage(window, {QApplication::applicationName(), QString::fromStdString(text)});
    };
    auto archiver = std::make_unique<TArchiver>(owner, show);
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
