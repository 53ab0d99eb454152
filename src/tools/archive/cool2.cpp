/*
 * Builds the conversion window: a short explanation, a button for each conversion, Exit, an open
 * dialog for ZIP files, and an archiver made for this window with its SFX settings. Each showing
 * asks for a file through FormActivate and hands its name to the archiver. The two buttons then
 * run a conversion on that name. Exit ends with mrOk.
 */
#include "tools/archive/cool2.h"

#include "tools/archive/WindowArchiver.h"
#include "tools/archive/WizardWindow.h"
#include "ui/Controls.h"
#include "ui/FileDialogs.h"
#include "ui/FitText.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace velm::tools {

Tcool2::Tcool2(QWidget* parent)
    : WizardWindow("cool2", "Quick ZIP self Extractor Builder", WizardScheme::BlackToBlue,
                   {500, 144}, Border::Sizeable, parent) {
    // The conversion buttons reach x = 116 + 160 + 150 = 426, so a minimum width of 440 keeps them
    // whole.
    setMinimumSize(440, 130);

    constexpr int left = kContentLeft;
    Label1 = ui::place(new QLabel("A self extracting archive can be distributed, and when run, "
                                  "will extract files by itself.",
                                  this),
                       "Label1", {left, 12, 368, 32});
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Button3 =
        ui::place(new QPushButton("Convert EXE to Zip", this), "Button3", {left, 56, 150, 25});
    Button2 = ui::place(new QPushButton("Create Zip Self Extractor", this), "Button2",
                        {left + 160, 56, 150, 25});
    Button1 = ui::place(new QPushButton("Exit", this), "Button1", {409, 103, 75, 25});
    for (QPushButton* button : {Button3, Button2, Button1})
        ui::fitCaption(button);

    OpenDialog1 = new ui::FileDialog("OpenDialog1", ui::FileDialogRequest::Kind::Open, false, this);
    OpenDialog1->Filter = "ZIP Files (*.zip)";
    OpenDialog1->Title = "Select ZIP File to Open.";

    Archiver1 = makeWindowArchiver(this);
    // These settings go into each program made here: asking for the command line and for files,
    // confirming before overwriting, and a caption, with the default folder and command line left
    // empty.
    Archiver1->SFXOptions = {SFXOptsEnum::SFXAskCmdLine, SFXOptsEnum::SFXAskFiles};
    Archiver1->SFXOverWriteMode = OvrOpts::OvrConfirm;
    Archiver1->SFXCaption = "Velmora! Velm ZIP Self Extractor";
    Archiver1->SFXDefaultDir.clear();
    Archiver1->SFXCommandLine.clear();

    connect(Button2, &QPushButton::clicked, this, &Tcool2::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tcool2::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &Tcool2::Button1Click);
}

Tcool2::~Tcool2() = default;

// The text takes the window's width, "Exit" stays in its bottom right corner.
void Tcool2::resizeEvent(QResizeEvent* event) {
    WizardWindow::resizeEvent(event);
    // The window starts 500 wide, so the text gets 500 - 16 - 116 = 368 pixels, the width it was
    // built with, and it grows or shrinks with the window.
    Label1->resize(width() - 16 - Label1->x(), Label1->height());
    // At the starting 500 by 144 size this gives 409, 103, the constructor's position for Exit.
    Button1->move(width() - 16 - Button1->width(), height() - 16 - Button1->height());
}

void Tcool2::FormActivate() {
    // When the dialog is cancelled, the archiver keeps whatever file name it held before, so the
    // buttons work on that earlier file, if there is one.
    if (!OpenDialog1->Execute(this)) {
        ui::showMessage(this, {QApplication::applicationName(), "No File Selected"});
        return;
    }
    Archiver1->SetZipFilename(OpenDialog1->FileName.toStdString());
}

// The component's own messages are all the user needs of either conversion.
void Tcool2::Button2Click() {
    // The result is not used; failures reach the user only through the archiver's own messages.
    Archiver1->ZipToSelfExtractor();
}

void Tcool2::Button3Click() {
    Archiver1->SelfExtractorToZip();
}

void Tcool2::Button1Click() {
    done(mrOk);
}

} // namespace velm::tools
