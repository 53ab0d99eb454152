#include "ui/QtThreadHost.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

namespace velm::ui {

void QtThreadHost::Synchronize(const std::function<void()>& call) {
    QMetaObject::invokeMethod(
        context_, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

void QtThreadHost::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace velm::ui
