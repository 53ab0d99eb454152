#include "ui/VelmApplication.h"

#include "ui/ErrorBox.h"

namespace velm::ui {

VelmApplication::VelmApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Not the display name: xcb would append that to every window caption.
    setApplicationName(kApplicationTitle);
}

bool VelmApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showErrorBox(QString::fromStdString(error.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Unexpected error"));
    }
    return false;
}

} // namespace velm::ui
