#include "tools/cleaner/QtScanHost.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

namespace velm::tools {

void TQtScanHost::Synchronize(const std::function<void()>& call) {
    QMetaObject::invokeMethod(
        context_, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

void TQtScanHost::Wait(const std::function<bool()>& finished) {
    // Not a QEventLoop: quitting the application ends every loop, but the walk must still be
    // served until it has handed over its end.
    while (!finished())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace velm::tools
