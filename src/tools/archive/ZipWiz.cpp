/*
 * Builds the task chooser: a heading, a sunken frame with three choices 32 pixels apart, "Create a
 * ZIP File" preselected, and Cancel and "Next >>". Next ends this window with mrOk and then runs
 * the chosen task window modally. Cancel ends it with mrCancel. The task windows come only from
 * setTaskWindows, so until that call Next opens nothing.
 */
#include "tools/archive/ZipWiz.h"

#include "tools/archive/WizardWindow.h"
#include "ui/Controls.h"
#include "ui/FitText.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace velm::tools {

TZipWiz::TZipWiz(QWidget* parent)
    : WizardWindow("ZipWiz", "Zip File Master", WizardScheme::BlackToBlue, {390, 264},
                   Border::Fixed, parent) {
    constexpr int left = kContentLeft;
    Label1 = ui::placeLabel(this, "Label1", "I want to...", {left, 16});
    QFont heading = Label1->font();
    heading.setPixelSize(24);
    Label1->setFont(heading);
    Label1->adjustSize();

    Bevel1 = ui::place(new QFrame(this), "Bevel1", {left, 64, 258, 120});
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    // The group lets only one of the three choices be checked at a time.
    auto* choices = new QButtonGroup(this);
    const struct {
        QRadioButton** button;
        const char* name;
        const char* caption;
    } radios[] = {{&RadioButton2, "RadioButton2", "Create a ZIP File"},
                  {&RadioButton1, "RadioButton1", "Convert ZIP <> EXE"},
                  {&RadioButton3, "RadioButton3", "Extract Files"}};
    // The buttons land at tops 80, 112 and 144, inside the frame, which runs from 64 to 184.
    int top = 80;
    for (const auto& radio : radios) {
        *radio.button =
            ui::place(new QRadioButton(radio.caption, this), radio.name, {left + 24, top, 200, 17});
        choices->addButton(*radio.button);
        top += 32;
    }
    RadioButton2->setChecked(true);

    Button2 = ui::place(new QPushButton("Cancel", this), "Button2", {218, 224, 75, 25});
    Button1 = ui::place(new QPushButton("Next >>", this), "Button1", {299, 224, 75, 25});
    Button1->setDefault(true);
    for (QPushButton* button : {Button2, Button1})
        ui::fitCaption(button);

    connect(Button1, &QPushButton::clicked, this, &TZipWiz::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TZipWiz::Button2Click);
}

void TZipWiz::Button1Click() {
    // The button names do not follow the list order: RadioButton2 is create, RadioButton1 is
    // convert, and anything else means extract.
    QDialog* chosen = RadioButton2->isChecked()   ? tasks_.CreateZip
                      : RadioButton1->isChecked() ? tasks_.cool2
                                                  : tasks_.extract;
    // done hides this window first, so the chosen window opens in its place rather than over it. A
    // null entry just ends the wizard.
    done(mrOk);
    if (chosen)
        chosen->exec();
}

void TZipWiz::Button2Click() {
    done(mrCancel);
}

} // namespace velm::tools
