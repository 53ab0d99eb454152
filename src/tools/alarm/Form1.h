#pragma once
// The Set Alarm window: sets, ends and snoozes the main window's clock alarm, and holds what
// happens when it rings (a message, a program to start, a sound that may repeat).
//
// The window works on the clock and the status line it is given (the main window's `Clock1`
// and `Label1`). The sound device and the program starter are its edges: tests hand in
// recording ones.

#include "platform/ProgramStart.h"
#include "platform/Sound.h"
#include "tools/alarm/AlarmState.h"
#include "ui/ToolForm.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QTimer;

namespace velm::ui {
class FileDialog;
class TClockPanel;
} // namespace velm::ui

namespace velm::tools {

struct AlarmDevices {
    // Makes the sound device; empty: SDL2's player.
    std::function<std::unique_ptr<platform::SoundDevice>()> makeSound;
    // Starts the ring's program; empty: platform::WinExec.
    platform::ProgramStarter startProgram;
};

class TForm1 : public ui::ToolForm {
    Q_OBJECT
public:
    // The sound file, looked for in the current folder (the program runs from its own).
    static constexpr const char* kSoundFile = "velmmus.wav";

    TForm1(ui::TClockPanel* clock, QLabel* statusLine, AlarmDevices devices = {},
           QWidget* parent = nullptr);
    ~TForm1() override;

    QLabel* Label1;
    QTimeEdit* DateTimePicker1;
    QLabel* Label3;
    QLineEdit* Edit1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox1;
    QPushButton* Button3;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QLabel* Label2;
    QSpinBox* SpinEdit1;
    QPushButton* Button4;
    QPushButton* Button1;
    QPushButton* Button2;
    std::unique_ptr<platform::SoundDevice> MediaPlayer1;
    ui::FileDialog* OpenDialog1;
    QTimer* Timer1;
    QTimer* Timer2;

    // Shows the window modally; when it is open already (the alarm rang while the user had it
    // open), brings it to the front instead. Every way of opening the window comes here.
    void ShowAlarmWindow();
    // The alarm rang: message, program, sound, flashing SNOOZE, then the window with SNOOZE
    // focused.
    void Ring();

    const alarm::AlarmStatus& Status() const { return status_; }

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void CheckBox1Click();
    void Timer1Timer();
    void Timer2Timer();

private:
    void apply(alarm::AlarmCommand command);
    void playSound();

    ui::TClockPanel* clock_;
    QLabel* statusLine_;
    platform::ProgramStarter startProgram_;
    alarm::AlarmStatus status_;
};

} // namespace velm::tools
