/*
 * Opens the calculator window on each Execute. A modal run destroys its window when exec returns.
 * A modeless window deletes itself on close, and the guarded pointer then reads null, so while it
 * is open a second Execute only brings it forward.
 */
#include "tools/calculators/SimpleCalcDialog.h"

#include "tools/calculators/HelpButton.h"
#include "tools/calculators/SimpleCalcForm.h"

#include <QWidget>

#include <memory>

namespace velm::tools {

TSimpleCalcDialog::TSimpleCalcDialog(QObject* owner) : QObject(owner) {
}

TSimpleCalcDialog::~TSimpleCalcDialog() {
    delete form_.data();
}

TSimpleCalcForm* TSimpleCalcDialog::form() const {
    return form_.data();
}

void TSimpleCalcDialog::setLanguage(int language) {
    if (language >= 0 && language <= 2)
        language_ = language;
}

void TSimpleCalcDialog::Execute() {
    if (form_) {
        form_->raise();
        form_->activateWindow();
        return;
    }
    auto form = std::make_unique<TSimpleCalcForm>(qobject_cast<QWidget*>(parent()));
    form->setTexts(simpleCalcTexts(language_));
    if (helpContext_ != 0)
        addHelpButton(form.get());
    if (modal_) {
        // When Execute returns, the unique_ptr deletes the window, so nothing outlives a modal
        // run.
        form->exec();
        return;
    }
    form->setHideAvailable(true);
    if (stayOnTop_)
        form->setStayOnTop(true);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form_ = form.release();
    form_->show();
}

} // namespace velm::tools
