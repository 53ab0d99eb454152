#pragma once
// Tool windows whose contents are still to come: each has its class, instance name and
// caption already, so that the rest of the program reaches them as it will reach the real
// ones. Each moves into a file of its own when it gets its controls.

#include "ui/ToolForm.h"

namespace velm::app {

#define VELM_PENDING_FORM(ClassName, instance, caption)                                            \
    class ClassName : public ui::ToolForm {                                                        \
    public:                                                                                        \
        explicit ClassName(QWidget* parent = nullptr) : ui::ToolForm(instance, caption, parent) {  \
            resize(420, 320);                                                                      \
        }                                                                                          \
    }

VELM_PENDING_FORM(TZipWiz, "ZipWiz", "Zip File Master");
VELM_PENDING_FORM(TCreateZip, "CreateZip", "Create New Zip File");
VELM_PENDING_FORM(TAddPass, "AddPass", "Password");
VELM_PENDING_FORM(Tcool2, "cool2", "Quick ZIP self Extractor Builder");
VELM_PENDING_FORM(Textract, "extract", "Extract Files.");

#undef VELM_PENDING_FORM

} // namespace velm::app
