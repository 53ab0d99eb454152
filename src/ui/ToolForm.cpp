/*
 * Sets the dialog's object name and caption, and gives it only a title bar, system menu and close
 * button.
 */
#include "ui/ToolForm.h"

namespace velm::ui {

ToolForm::ToolForm(const QString& instanceName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(instanceName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
}

} // namespace velm::ui
