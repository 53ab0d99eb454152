/*
 * Builds the Set Alarm dialog and drives the clock alarm through the alarm state table. Each
 * button, and each ring, maps to an AlarmCommand. apply turns that command's table row into timer
 * stops, a sound stop, the clock's enabled flag and the main window's status line. Ring handles a
 * ring: it plays the sound once and, while the repeat box is ticked, starts Timer1 to restart the
 * sound when it ends. It also starts Timer2, which flashes the SNOOZE caption. Start Timer and
 * SNOOZE write a new alarm time into the clock before they close the window.
 */
#include "tools/alarm/Form1.h"

#include "platform/SdlSound.h"
#include "tools/alarm/AlarmTiming.h"
#include "ui/ClockPanel.h"
#include "ui/Controls.h"
#include "ui/ErrorBox.h"
#include "ui/FileDialogs.h"
#include "ui/FitText.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>

namespace velm::tools {

namespace {

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption, QRect bounds,
                        bool checked) {
    auto* box = ui::place(new QCheckBox(caption, parent), name, bounds);
    box->setChecked(checked);
    return box;
}

// Shrinks the caption where the desktop's font is wider than the fixed box allows, keeping the
// room the style needs for the tick box.
void fitCheckBox(QCheckBox* box) {
    // The part of the size hint that the text does not take is the tick box and spacing. For
    // example, a hint of 120 with text 100 wide leaves 20, so the caption must fit in the box
    // width minus 20.
    const int overhead =
        box->sizeHint().width() - box->fontMetrics().horizontalAdvance(box->text());
    const QFont font = ui::fontFitting(box->font(), box->text(), box->width() - overhead);
    if (font != box->font())
        box->setFont(font);
}

// The locale's time of day with seconds, which the alarm keeps.
QString timeWithSeconds() {
    // A short format without seconds gains them after the minutes: "h:mm AP" becomes "h:mm:ss AP".
    // A format that already holds "ss" is left as it is.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    if (!format.contains("ss"))
        format.replace("mm", "mm:ss");
    return format;
}

QColor colourOf(alarm::StatusColour colour) {
    switch (colour) {
    case alarm::StatusColour::Black:
        return Qt::black;
    case alarm::StatusColour::Red:
        return QColor(0xff, 0x00, 0x00);
    case alarm::StatusColour::Green:
        return QColor(0x00, 0x80, 0x00);
    case alarm::StatusColour::WindowText:
        break;
    }
    // WindowText, and any value outside the enum, fall through to the text colour of the
    // application palette.
    return QApplication::palette().color(QPalette::WindowText);
}

} // namespace

TForm1::TForm1(ui::TClockPanel* clock, QLabel* statusLine, AlarmDevices devices, QWidget* parent)
    : ui::ToolForm("Form1", "Set Alarm", parent), clock_(clock), statusLine_(statusLine),
      startProgram_(std::move(devices.startProgram)) {
    setFont(ui::layoutFont(11));
    setFixedSize(320, 390); // outer 326 x 415

    Label1 = ui::place(
        new QLabel("The Velmora! Alarm can popup a message box for you when you specify.", this),
        "Label1", {8, 16, 288, 26});
    Label1->setWordWrap(true);
    DateTimePicker1 =
        ui::place(new QTimeEdit(QTime(0, 0, 0), this), "DateTimePicker1", {80, 64, 186, 21});
    DateTimePicker1->setDisplayFormat(timeWithSeconds());
    Label3 = ui::placeLabel(this, "Label3", "Message Box Says...", {96, 96});
    Edit1 = ui::place(new QLineEdit("Default Message", this), "Edit1", {24, 112, 257, 21});
    CheckBox2 = makeCheckBox(this, "CheckBox2", "No Message", {24, 144, 233, 17}, true);
    CheckBox1 =
        makeCheckBox(this, "CheckBox1", "Launch Program on alarm", {24, 171, 153, 17}, false);
    Button3 = ui::place(new QPushButton("Browse", this), "Button3", {192, 168, 75, 25});
    Button3->setEnabled(false);
    CheckBox3 = makeCheckBox(this, "CheckBox3", "Play Music on Alarm", {24, 203, 153, 17}, false);
    CheckBox4 = makeCheckBox(this, "CheckBox4", "Repeat Music until Snooze or Alarm Off",
                             {40, 235, 241, 17}, false);
    Label2 = ui::placeLabel(this, "Label2", "Snooze Delay (in Min.)", {48, 276});
    SpinEdit1 = ui::place(new QSpinBox(this), "SpinEdit1", {168, 272, 121, 21});
    // The spin box uses the same 3 to 10 range that snoozeTime clamps to, and starts at 5.
    SpinEdit1->setRange(alarm::kMinSnoozeDelay, alarm::kMaxSnoozeDelay);
    SpinEdit1->setValue(5);
    Button4 = ui::place(new QPushButton("SNOOZE", this), "Button4", {24, 312, 273, 25});
    Button1 = ui::place(new QPushButton("Start Timer", this), "Button1", {48, 352, 75, 25});
    Button1->setDefault(true);
    Button2 = ui::place(new QPushButton("End Timer", this), "Button2", {200, 352, 75, 25});
    // Label2 is narrowed so that it ends 4 pixels before the spin box.
    ui::fitWidth(Label2, SpinEdit1->x() - Label2->x() - 4);
    for (QPushButton* button : {Button3, Button4, Button1, Button2})
        ui::fitCaption(button);
    for (QCheckBox* box : {CheckBox2, CheckBox1, CheckBox3, CheckBox4})
        fitCheckBox(box);

    OpenDialog1 = new ui::FileDialog("OpenDialog1", ui::FileDialogRequest::Kind::Open, true, this);
    OpenDialog1->Title = "File to Launch";
    OpenDialog1->Filter = "Exe Files (*.exe);;All Files (*)";
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(500);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(500);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    // All three boxes share CheckBox1Click, which sets Browse from CheckBox1 alone.
    for (QCheckBox* box : {CheckBox1, CheckBox3, CheckBox4})
        connect(box, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);

    // A default starter is put in place so that Ring can call startProgram_ without checking it.
    if (!startProgram_)
        startProgram_ = [](const std::string& commandLine, int showCommand) {
            return platform::WinExec(commandLine, showCommand);
        };
    MediaPlayer1 = devices.makeSound ? devices.makeSound() : std::make_unique<platform::SdlSound>();
    // A missing file or sound system does not stop the program: Play reports it.
    MediaPlayer1->Open(kSoundFile);

    ui::centreOnScreen(this);
}

TForm1::~TForm1() {
    // Closes the sound opened in the constructor before the device itself is destroyed with the
    // form.
    MediaPlayer1->Close();
}

void TForm1::apply(alarm::AlarmCommand command) {
    // The status object changes first, so Status() already reports the new state while the widgets
    // below catch up.
    const alarm::AlarmStep& step = status_.apply(command);
    if (step.endsRepeat)
        Timer1->stop();
    if (step.endsFlashing) {
        Timer2->stop();
        Button4->setText("SNOOZE");
    }
    if (step.stopsSound)
        MediaPlayer1->Stop();
    // The clock's flag is written on every command; Ring's row sets it false.
    clock_->setAlarmEnabled(step.enabled);
    if (step.status) {
        // A string_view need not be null-terminated, so its length is passed explicitly.
        statusLine_->setText(QString::fromUtf8(step.status->text.data(),
                                               static_cast<qsizetype>(step.status->text.size())));
        QPalette palette = statusLine_->palette();
        palette.setColor(QPalette::WindowText, colourOf(step.status->colour));
        statusLine_->setPalette(palette);
        statusLine_->adjustSize(); // the line sizes itself to its text
    }
}

void TForm1::ShowAlarmWindow() {
    if (isVisible()) {
        // A second modal run of an open window is impossible; bring the open one forward.
        raise();
        activateWindow();
        return;
    }
    // exec runs a nested event loop and returns only once accept or done closes the window.
    exec();
}

void TForm1::Button1Click() {
    // The picker's time is stored before apply, so the clock already holds the new time when it is
    // enabled.
    clock_->SetAlarmTime(DateTimePicker1->time());
    apply(alarm::AlarmCommand::StartTimer);
    accept();
}

void TForm1::Button2Click() {
    apply(alarm::AlarmCommand::EndTimer);
    accept();
}

void TForm1::Button3Click() {
    OpenDialog1->Execute(this);
}

void TForm1::Button4Click() {
    apply(alarm::AlarmCommand::Snooze);
    // The snooze counts from the clock's current time, not from the picker. For example,
    // 7:58:30.250 with a delay of 5 gives 8:03:30.250.
    const QTime now = clock_->currentTime();
    const alarm::TimeOfDay next =
        alarm::snoozeTime({now.hour(), now.minute(), now.second(), now.msec()}, SpinEdit1->value());
    DateTimePicker1->setTime(QTime(next.hour, next.minute, next.second, next.millisecond));
    clock_->SetAlarmTime(DateTimePicker1->time());
    accept();
}

void TForm1::CheckBox1Click() {
    Button3->setEnabled(CheckBox1->isChecked());
}

void TForm1::Ring() {
    // CheckBox2 is "No Message" and is ticked at start-up, so by default no message box appears.
    if (!CheckBox2->isChecked())
        ui::showMessage(nullptr, {"Alarm!", Edit1->text(), QMessageBox::Warning, QMessageBox::Ok,
                                  QMessageBox::Ok});
    apply(alarm::AlarmCommand::Ring);
    if (CheckBox1->isChecked())
        startProgram_(OpenDialog1->FileName.toLocal8Bit().toStdString(),
                      platform::SW_SHOWNORMAL); // a failure is silent
    if (CheckBox3->isChecked())
        playSound();
    Button4->setEnabled(true);
    Timer2->start();
    // Focus is set before exec so that a closed window opens with SNOOZE focused. For a window
    // that is already open, ShowAlarmWindow returns at once and the later call sets the focus
    // again.
    Button4->setFocus();
    ShowAlarmWindow();
    Button4->setFocus(); // an open window has its focus elsewhere
}

// Without a sound (no file, no device) the ring goes on after saying why, so that the
// window still comes up to snooze or end the alarm. The repetition starts only once the sound
// has played, or it would repeat the error every half second.
void TForm1::playSound() {
    try {
        MediaPlayer1->Play();
    } catch (const platform::SoundError& error) {
        ui::showErrorBox(QString::fromStdString(error.what()));
        return;
    }
    // With the repeat box unticked, the sound plays once and Timer1 stays off.
    if (CheckBox4->isChecked())
        Timer1->start();
}

void TForm1::Timer1Timer() {
    // Every 500 ms: nothing happens while the sound is still playing; once it has ended, it is
    // played again.
    if (MediaPlayer1->IsPlaying())
        return;
    // Stopped while playing, so that a failing device reports once instead of every tick.
    Timer1->stop();
    MediaPlayer1->Play();
    Timer1->start();
}

void TForm1::Timer2Timer() {
    // Swaps the caption between empty and "SNOOZE" on each 500 ms tick. apply puts "SNOOZE" back
    // when it stops this timer.
    Button4->setText(Button4->text() == "SNOOZE" ? QString() : QString("SNOOZE"));
}

} // namespace velm::tools
