#pragma once
// Hands a worker's calls to the event loop of the thread that owns `context`, and keeps that
// loop going while the owner waits. Not a QEventLoop: quitting the application ends every
// such loop, but a worker must still be served until it has handed over its end.

#include "threads/ThreadHost.h"

class QObject;

namespace velm::ui {

class QtThreadHost : public threads::ThreadHost {
public:
    explicit QtThreadHost(QObject* context) : context_(context) {}
    // Only from a worker: from the owning thread itself it would wait for ever.
    void Synchronize(const std::function<void()>& call) override;
    void ProcessMessages() override;
    void Wake() override;

private:
    QObject* context_;
};

} // namespace velm::ui
