/*
 * The answerer is a function-local static, empty until setMessageAnswerer; while it is empty,
 * showMessage shows a modal QMessageBox instead.
 */
#include "ui/MessageBoxes.h"

namespace velm::ui {

namespace {
MessageAnswerer& answerer() {
    static MessageAnswerer instance;
    return instance;
}
} // namespace

void setMessageAnswerer(MessageAnswerer a) {
    answerer() = std::move(a);
}

QMessageBox::StandardButton showMessage(QWidget* parent, const MessageRequest& request) {
    if (answerer())
        return answerer()(request);
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    // With NoButton, QMessageBox chooses the default button itself.
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace velm::ui
