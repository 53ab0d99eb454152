#pragma once
// Every message box of the program goes through here, so that a test can answer it ahead
// of time instead of a user.

#include <QMessageBox>
#include <QString>

#include <functional>

namespace velm::ui {

struct MessageRequest {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

using MessageAnswerer = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

// Shows the box modally and returns the button chosen.
QMessageBox::StandardButton showMessage(QWidget* parent, const MessageRequest& request);

// While set, boxes are not shown; the answerer sees each request and picks the button.
void setMessageAnswerer(MessageAnswerer answerer);

} // namespace velm::ui
