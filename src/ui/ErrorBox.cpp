/*
 * Shows an error in a critical box with OK, adding a full stop where the text needs one: "Disk
 * full" becomes "Disk full.", while "Disk full." stays as it is.
 */
#include "ui/ErrorBox.h"

#include "ui/MessageBoxes.h"

namespace velm::ui {

QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar('.'))
        return message + '.';
    return message;
}

void showErrorBox(const QString& message, QWidget* parent) {
    showMessage(parent, {kApplicationTitle, errorBoxText(message), QMessageBox::Critical,
                         QMessageBox::Ok, QMessageBox::Ok});
}

} // namespace velm::ui
