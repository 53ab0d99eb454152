#pragma once
// The wizard's Password window: the password typed twice, then kept in the archive creation
// window's component for the rest of the run (never written anywhere).

#include "tools/archive/WizardWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velm::tools {

class TArchiver;

class TAddPass : public WizardWindow {
    Q_OBJECT
public:
    // `target` is the component that gets the password.
    explicit TAddPass(TArchiver& target, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QPushButton* Button1;
    QPushButton* Button2;

public slots:
    void Button1Click();
    void Button2Click();

private:
    TArchiver& target_;
};

} // namespace velm::tools
