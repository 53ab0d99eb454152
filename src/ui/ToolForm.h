#pragma once
// Base of the tool windows: created once at start-up, shown (mostly modally) on demand and
// only hidden when closed, so their contents survive until the next showing.

#include <QDialog>

namespace velm::ui {

class ToolForm : public QDialog {
    Q_OBJECT
public:
    ToolForm(const QString& instanceName, const QString& caption, QWidget* parent = nullptr);
};

} // namespace velm::ui
