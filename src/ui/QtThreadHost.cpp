#include "ui/QtThreadHost.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

namespace velm::ui {

void QtThreadHost::Synchronize(const std::function<void()>& call) {
    QMetaObject::invokeMethod(
        context_, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

void QtThreadHost::Wake() {
    // An empty event is enough to end the owner's wait for more events.
    QMetaObject::invokeMethod(
        context_, [] {}, Qt::QueuedConnection);
}

void QtThreadHost::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

} // namespace velm::ui
