#pragma once
// The wizard's conversion window: asks for an archive each time it is shown, and turns it into
// a self-extracting program, or such a program back into an archive.

#include "tools/archive/Archiver.h"
#include "tools/archive/WizardWindow.h"

#include <memory>

class QLabel;
class QPushButton;

namespace velm::ui {
class FileDialog;
}

namespace velm::tools {

class Tcool2 : public WizardWindow {
    Q_OBJECT
public:
    explicit Tcool2(QWidget* parent = nullptr);
    ~Tcool2() override;

    QLabel* Label1;
    QPushButton* Button3;
    QPushButton* Button2;
    QPushButton* Button1;
    ui::FileDialog* OpenDialog1;
    std::unique_ptr<TArchiver> Archiver1;

public slots:
    // Asks for the file; run once each time the window is shown.
    void FormActivate() override;
    void Button2Click();
    void Button3Click();
    void Button1Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace velm::tools
