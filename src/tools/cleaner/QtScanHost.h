#pragma once
// Runs a worker-thread scan's events on the GUI thread while its event loop keeps going, so
// that windows stay alive and a folder that stops answering cannot freeze the program.

#include "tools/cleaner/ScanHost.h"

class QObject;

namespace velm::tools {

class TQtScanHost : public TScanHost {
public:
    // `context` lives on the GUI thread; the events run there.
    explicit TQtScanHost(QObject* context) : context_(context) {}
    void Synchronize(const std::function<void()>& call) override;
    void Wait(const std::function<bool()>& finished) override;

private:
    QObject* context_;
};

} // namespace velm::tools
