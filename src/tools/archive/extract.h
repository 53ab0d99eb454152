#pragma once
// The wizard's extraction window: asks for the archive each time it is shown, and extracts it,
// folder names kept, into the folder in its box.

#include "tools/archive/Archiver.h"
#include "tools/archive/WizardWindow.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace velm::ui {
class FileDialog;
}

namespace velm::tools {

class Textract : public WizardWindow {
    Q_OBJECT
public:
    explicit Textract(QWidget* parent = nullptr);
    ~Textract() override;

    QPushButton* Button1;
    QLineEdit* Edit1;
    QPushButton* Button2;
    ui::FileDialog* OpenDialog1;
    std::unique_ptr<TArchiver> Archiver1;

public slots:
    // Asks for the archive; run once each time the window is shown.
    void FormActivate() override;
    void Edit1Change();
    void Button1Click();
    void Button2Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace velm::tools
