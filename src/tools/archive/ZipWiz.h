#pragma once
// The archive wizard's first window: the user chooses to create an archive, convert one to a
// self-extracting program and back, or extract one, and "Next >>" opens that window in its
// place.

#include "tools/archive/WizardWindow.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velm::tools {

class TZipWiz : public WizardWindow {
    Q_OBJECT
public:
    explicit TZipWiz(QWidget* parent = nullptr);

    // The windows the three choices open; they are created after this one.
    struct TaskWindows {
        QDialog* CreateZip = nullptr;
        QDialog* cool2 = nullptr;
        QDialog* extract = nullptr;
    };
    void setTaskWindows(const TaskWindows& windows) { tasks_ = windows; }

    QLabel* Label1;
    QFrame* Bevel1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton3;
    QPushButton* Button2;
    QPushButton* Button1;

public slots:
    void Button1Click();
    void Button2Click();

private:
    TaskWindows tasks_;
};

} // namespace velm::tools
