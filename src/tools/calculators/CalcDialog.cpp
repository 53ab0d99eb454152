#include "tools/calculators/CalcDialog.h"

#include "tools/calculators/CalcDialogForm.h"
#include "tools/calculators/CalculatorPanel.h"
#include "tools/calculators/HelpButton.h"

#include <QWidget>

namespace velm::tools {

TCalcDialog::TCalcDialog(QObject* owner) : QObject(owner) {
}

bool TCalcDialog::Execute() {
    // The form lives on the stack, so each call starts with a fresh dialog. Its parent is the
    // owner only when the owner is a widget, otherwise none.
    TCalcDialogForm form(qobject_cast<QWidget*>(parent()));
    if (helpContext_ != 0)
        addHelpButton(&form);
    form.setWindowTitle(title_);
    form.setCtl3D(ctl3D_);

    PocketCalculator& calculator = form.CalculatorPanel->calculator();
    calculator.setMemory(memory_);
    calculator.setPrecision(precision_);
    calculator.beepOnError = beepOnError_;
    calculator.OnCalcKey = OnCalcKey;
    // OnCalcKey is copied as it stands now, but OnDisplayChange is looked up on each display
    // change, so setting or clearing it during the use takes effect at once.
    calculator.OnDisplayChange = [this] {
        if (OnDisplayChange)
            OnDisplayChange();
    };
    // A stored value of zero is not passed on, so the calculator keeps its own starting state.
    if (value_ != 0)
        calculator.startWith(value_);
    // Shows the starting value before the dialog opens.
    form.refresh();

    const bool ok = form.exec() == QDialog::Accepted;
    if (ok) {
        memory_ = calculator.memory();
        const double shown = calculator.displayValue();
        // The comparison is exact, so OnChange fires for any difference at all in the shown value.
        if (shown != value_) {
            value_ = shown;
            if (OnChange)
                OnChange();
        }
    }
    return ok;
}

} // namespace velm::tools
