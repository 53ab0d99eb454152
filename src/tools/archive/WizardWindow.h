#pragma once
// What the archive wizard's windows share: the side panel down their left edge in one of two
// colour schemes, the modal results they end with, and the close box and Escape ending them
// as their "Cancel" does, and a question asked once per showing.

#include "ui/ToolForm.h"

namespace velm::ui {
class WizardPanel;
}

namespace velm::tools {

// The values a wizard window ends its modal showing with.
enum ModalResult { mrOk = 1, mrCancel = 2 };

enum class WizardScheme {
    BlackToBlue, // the task chooser, the extraction and the conversion windows
    BlueToBlack  // the archive creation and the password windows
};

class WizardWindow : public ui::ToolForm {
    Q_OBJECT
public:
    // Where a wizard window's own controls start, right of the panel.
    static constexpr int kContentLeft = 116;

    enum class Border { Fixed, Sizeable };

    // `clientSize` is the window's size without its frame.
    WizardWindow(const QString& instanceName, const QString& caption, WizardScheme scheme,
                 QSize clientSize, Border border, QWidget* parent);

    ui::WizardPanel* Wizard1;

    // Runs once each time the window is shown, after it is up, so that what it asks appears
    // over it. Nothing here; the windows that ask for a file as they open do it here.
    virtual void FormActivate() {}

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace velm::tools
