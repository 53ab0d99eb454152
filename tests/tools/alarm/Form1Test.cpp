/*
 * Drives the alarm window TForm1 through its real widgets, with the program's edges replaced. A
 * recording sound device, a program starter and a message answerer write every call into one
 * shared Edges log. A fixed date joined with the fixture's `now` serves as the clock panel's time.
 * whileOpen posts a zero-delay timer before opening the window modally, so the checks run inside
 * the modal loop and the window is closed afterwards. The last two tests move into a temporary
 * folder and use the real player, and DiskAudioTap captures what is played so it can be matched
 * against the shipped sound's samples.
 */
#include "tools/alarm/Form1.h"
#include "support/DiskAudioTap.h"
#include "support/QtPrinters.h"
#include "ui/ClockPanel.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace velm::tools {
namespace {

// What the window did at its edges, in order.
struct Edges {
    // Every call at the edges in order, as short lines such as "open velmmus.wav", "play" or
    // "message title: text".
    std::vector<std::string> log;
    // What IsPlaying answers; tests set it to false by hand to stand for the sound ending.
    bool playing = false;
    // When set, Play logs itself and then throws SoundError with this text instead of starting.
    std::optional<std::string> playError;
};

// A sound device that writes to the shared Edges instead of making sound; sharing the pointer lets
// the test see the calls made after the window has the device.
class RecordingSound : public platform::SoundDevice {
public:
    explicit RecordingSound(std::shared_ptr<Edges> edges) : edges_(std::move(edges)) {}
    void Open(const std::string& file) override { edges_->log.push_back("open " + file); }
    void Play() override {
        edges_->log.push_back("play");
        // The log entry comes first, so a failed play still shows as "play" while playing stays
        // false.
        if (edges_->playError)
            throw platform::SoundError(*edges_->playError);
        edges_->playing = true;
    }
    void Stop() override {
        edges_->log.push_back("stop");
        edges_->playing = false;
    }
    bool IsPlaying() override { return edges_->playing; }
    void Close() override { edges_->log.push_back("close"); }

private:
    std::shared_ptr<Edges> edges_;
};

class AlarmWindowTest : public testing::Test {
protected:
    AlarmWindowTest() {
        // The date is fixed and only the time follows `now`, so a test sets the clock by assigning
        // to `now`.
        clock->setTimeSource([this] { return QDateTime(QDate(2024, 3, 1), now); });
        // Message boxes never show: each request is logged, kept for later checks and answered Ok
        // at once.
        ui::setMessageAnswerer([this](const ui::MessageRequest& request) {
            edges->log.push_back(("message " + request.title + ": " + request.text).toStdString());
            messages.push_back(request);
            return QMessageBox::Ok;
        });
    }
    // The answerers are process-wide, so they are cleared here; otherwise a later test would call
    // lambdas that capture this destroyed fixture.
    ~AlarmWindowTest() override {
        ui::setMessageAnswerer(nullptr);
        ui::setFileDialogAnswerer(nullptr);
    }

    void makeWindow(AlarmDevices devices) {
        // Building the window already opens the sound file through the device, which is why
        // logSinceOpen drops the first log entry.
        window = std::make_unique<TForm1>(clock, statusLine, std::move(devices));
    }
    void makeRecordingWindow() {
        // The first function makes each sound device; the second stands in for starting a program,
        // logging the command with its show value and answering kExecStarted.
        makeWindow({[this] { return std::make_unique<RecordingSound>(edges); },
                    [this](const std::string& command, int show) {
                        edges->log.push_back("start " + command + " " + std::to_string(show));
                        return platform::kExecStarted;
                    }});
    }

    // Runs `open`, which shows the window modally, and `inside` while it is open; closes the
    // window if `inside` left it open.
    void whileOpen(const std::function<void()>& open, const std::function<void()>& inside) {
        bool ran = false;
        // A zero-delay timer fires only once the modal loop in `open` is running, so `inside` sees
        // the window shown; if `open` ran no loop, ran would still be false when checked.
        QTimer::singleShot(0, window.get(), [&] {
            ran = true;
            EXPECT_TRUE(window->isVisible());
            inside();
            // reject ends the modal run so that `open` returns; if a click already closed the
            // window, nothing is left to do.
            if (window->isVisible())
                window->reject();
        });
        open();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(window->isVisible());
    }
    void ring(const std::function<void()>& inside) {
        whileOpen([this] { window->Ring(); }, inside);
    }
    void expectStatus(const QString& text, const QColor& colour) {
        EXPECT_EQ(statusLine->text(), text);
        EXPECT_EQ(statusLine->palette().color(QPalette::WindowText), colour);
    }
    std::vector<std::string> logSinceOpen() const {
        // Drops the first entry, the "open velmmus.wav" written while the window was made, so the
        // log must hold at least that entry.
        return {edges->log.begin() + 1, edges->log.end()};
    }

    // The host parents the status line and the clock panel and deletes them at the end. Members
    // are destroyed in reverse order, so the window, declared last, goes first while both are
    // still alive.
    QWidget host;
    QLabel* statusLine = new QLabel("Alarm Not Active", &host);
    ui::TClockPanel* clock = new ui::TClockPanel(&host);
    // The clock's time of day, 12:00:00 unless a test changes it.
    QTime now{12, 0, 0};
    std::shared_ptr<Edges> edges = std::make_shared<Edges>();
    std::vector<ui::MessageRequest> messages;
    std::unique_ptr<TForm1> window;
};

// The status colours the window sets, compared against the label's WindowText palette entry; green
// is the half-bright 0,128,0.
const QColor kRed(255, 0, 0), kGreen(0, 128, 0), kBlack(0, 0, 0);

TEST_F(AlarmWindowTest, ControlsHaveTheirCaptionsBoundsAndStartingValues) {
    makeRecordingWindow();
    EXPECT_EQ(window->windowTitle(), "Set Alarm");
    EXPECT_EQ(window->size(), QSize(320, 390));
    const struct {
        const char* name;
        QString caption;
        QRect bounds;
    } controls[] = {
        {"Label1",
         "The Velmora! Alarm can popup a message box for you when you specify.",
         {8, 16, 288, 26}},
        {"Edit1", "Default Message", {24, 112, 257, 21}},
        {"CheckBox2", "No Message", {24, 144, 233, 17}},
        {"CheckBox1", "Launch Program on alarm", {24, 171, 153, 17}},
        {"Button3", "Browse", {192, 168, 75, 25}},
        {"CheckBox3", "Play Music on Alarm", {24, 203, 153, 17}},
        {"CheckBox4", "Repeat Music until Snooze or Alarm Off", {40, 235, 241, 17}},
        {"Button4", "SNOOZE", {24, 312, 273, 25}},
        {"Button1", "Start Timer", {48, 352, 75, 25}},
        {"Button2", "End Timer", {200, 352, 75, 25}},
    };
    for (const auto& c : controls) {
        auto* widget = window->findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.bounds) << c.name;
        EXPECT_EQ(widget->property("text").toString(), c.caption) << c.name;
    }
    EXPECT_EQ(window->findChild<QWidget*>("DateTimePicker1")->geometry(), QRect(80, 64, 186, 21));
    EXPECT_EQ(window->DateTimePicker1->time(), QTime(0, 0, 0));
    EXPECT_EQ(window->Label3->text(), "Message Box Says...");
    EXPECT_EQ(window->Label3->pos(), QPoint(96, 96));
    EXPECT_EQ(window->Label2->text(), "Snooze Delay (in Min.)");
    EXPECT_EQ(window->Label2->pos(), QPoint(48, 276));
    EXPECT_EQ(window->SpinEdit1->geometry(), QRect(168, 272, 121, 21));
    EXPECT_EQ(window->SpinEdit1->value(), 5);
    EXPECT_EQ(window->SpinEdit1->minimum(), 3);
    EXPECT_EQ(window->SpinEdit1->maximum(), 10);
    EXPECT_TRUE(window->CheckBox2->isChecked());
    for (QCheckBox* box : {window->CheckBox1, window->CheckBox3, window->CheckBox4})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    // Browse starts disabled because Launch Program starts unchecked.
    EXPECT_FALSE(window->Button3->isEnabled());
    EXPECT_TRUE(window->Button1->isDefault());
    // Both timers tick every 500 ms but start stopped.
    for (QTimer* timer : {window->Timer1, window->Timer2}) {
        EXPECT_EQ(timer->interval(), 500);
        EXPECT_FALSE(timer->isActive());
    }
    // Making the window opened the sound file and did nothing else at its edges.
    EXPECT_EQ(edges->log, std::vector<std::string>{"open velmmus.wav"});
}

TEST_F(AlarmWindowTest, CommandsSetTheClockAndTheStatusLineAndCloseTheWindow) {
    makeRecordingWindow();
    const struct {
        const char* button;
        QTime now;
        QTime picker; // set before the click
        QTime alarm;
        bool enabled;
        QString status;
        QColor colour;
    } rows[] = {
        {"Button1", {10, 0, 30}, {10, 0, 10}, {10, 0, 10}, true, "Alarm Activated", kRed},
        // SNOOZE puts now plus the delay, to the millisecond, into the picker.
        {"Button4", {23, 57, 5, 250}, {}, {0, 2, 5}, true, "Alarm Snoozing", kGreen},
        {"Button2", {23, 58, 0}, {}, {0, 2, 5}, false, "Alarm Not Active", kBlack},
    };
    // The rows run in order on one window, each starting from what the previous click left.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.button);
        now = r.now;
        if (r.picker.isValid())
            window->DateTimePicker1->setTime(r.picker);
        whileOpen(
            [this] { window->ShowAlarmWindow(); },
            [&] { QTest::mouseClick(window->findChild<QPushButton*>(r.button), Qt::LeftButton); });
        // Each button closes the window as accepted, before whileOpen would reject it.
        EXPECT_EQ(window->result(), QDialog::Accepted);
        // SNOOZE at 23:57:05.250 with the default delay of 5 gives 0:02:05. The clock's alarm time
        // is expected without milliseconds while the picker keeps the 250, and End Timer disables
        // the alarm without moving that time.
        EXPECT_EQ(clock->AlarmTime(), r.alarm);
        EXPECT_EQ(clock->AlarmEnabled(), r.enabled);
        expectStatus(r.status, r.colour);
    }
    EXPECT_EQ(window->DateTimePicker1->time(), QTime(0, 2, 5, 250));
    // Nothing was playing, yet SNOOZE still tells the device to stop; the other buttons touch no
    // device.
    EXPECT_EQ(logSinceOpen(), std::vector<std::string>{"stop"}); // SNOOZE's
}

TEST_F(AlarmWindowTest, RingWithTheStartingSettingsTurnsTheAlarmOffAndFlashesSnooze) {
    makeRecordingWindow();
    // Start Timer comes first, so the ring has an enabled alarm to turn off.
    window->Button1Click();
    ASSERT_TRUE(clock->AlarmEnabled());
    ring([&] {
        EXPECT_FALSE(clock->AlarmEnabled());
        expectStatus("Alarm Activated", kRed); // left as the user set it
        EXPECT_EQ(window->focusWidget(), window->Button4);
        EXPECT_TRUE(window->Button4->isEnabled());
        EXPECT_FALSE(window->Timer1->isActive());
        // Timer2 flashes the SNOOZE button, while Timer1, the sound's repeat, stays off with the
        // starting settings.
        ASSERT_TRUE(window->Timer2->isActive());
        QTest::qWait(1100); // the flashing runs by itself
        // Stopped so that the two direct calls below alternate the caption undisturbed: each call
        // toggles it between SNOOZE and empty.
        window->Timer2->stop();
        window->Button4->setText("SNOOZE");
        window->Timer2Timer();
        EXPECT_EQ(window->Button4->text(), "");
        window->Timer2Timer();
        EXPECT_EQ(window->Button4->text(), "SNOOZE");
    });
    EXPECT_TRUE(messages.empty()); // "No Message"
    // No sound, program or message at all.
    EXPECT_EQ(logSinceOpen(), std::vector<std::string>{});
}

TEST_F(AlarmWindowTest, RingShowsTheWholeMessageStartsTheWholeCommandAndRepeatsTheSound) {
    makeRecordingWindow();
    // Long texts check that neither the message nor the command is cut short.
    const QString message = "Time to leave for the station: the 17:42 train is the last one today";
    const QString program = "/opt/Long Folder Name For Tools/bin/remind-me-about-the-train --loud";
    window->Edit1->setText(message);
    window->CheckBox2->setChecked(false);
    window->CheckBox1->setChecked(true);
    // The command comes from the file dialog's stored name, and its spaces and arguments are kept.
    window->OpenDialog1->FileName = program;
    window->CheckBox3->setChecked(true);
    window->CheckBox4->setChecked(true);
    ring([&] {
        // The order at the ring: the message, then the program with show value 1, then the sound.
        EXPECT_EQ(logSinceOpen(),
                  (std::vector<std::string>{"message Alarm!: " + message.toStdString(),
                                            "start " + program.toStdString() + " 1", "play"}));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(messages[0].buttons, QMessageBox::Ok);
        ASSERT_TRUE(window->Timer1->isActive());
        // The repeat restarts the sound only once it has ended.
        window->Timer1Timer();
        // The sound is still playing, so the tick added nothing: four entries, the last being the
        // ring's play.
        EXPECT_EQ(edges->log.back(), "play");
        EXPECT_EQ(edges->log.size(), 4u);
        // Marking the sound as ended lets the running Timer1 restart it within two seconds, as the
        // fifth entry.
        edges->playing = false;
        EXPECT_TRUE(QTest::qWaitFor([&] { return edges->log.size() == 5; }, 2000));
        EXPECT_EQ(edges->log.back(), "play");
    });
}

// SNOOZE stops the sound and its repetition even after the repeat box was unchecked; End
// Timer ends only the repetition; Start Timer leaves both.
TEST_F(AlarmWindowTest, LeavingTheRingingWindow) {
    const struct {
        const char* button;
        bool stopsSound;
        bool repeats, flashes;
        QString status;
    } rows[] = {
        {"Button4", true, false, false, "Alarm Snoozing"},
        {"Button2", false, false, false, "Alarm Not Active"},
        {"Button1", false, true, true, "Alarm Activated"},
    };
    // Each row uses a fresh log and a fresh window, since the previous row's click left its own
    // state.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.button);
        edges = std::make_shared<Edges>();
        makeRecordingWindow();
        window->show(); // clicks reach shown boxes only
        // These two clicks turn on Play Music and its repeat before the ring.
        QTest::mouseClick(window->CheckBox3, Qt::LeftButton);
        QTest::mouseClick(window->CheckBox4, Qt::LeftButton);
        window->hide();
        ring([&] {
            QTest::mouseClick(window->CheckBox4, Qt::LeftButton);
            EXPECT_TRUE(window->Timer1->isActive()); // unchecking does not end the repetition
            // One flash step leaves the caption empty, so the check below shows that leaving the
            // window restores SNOOZE wherever the flashing ended.
            window->Timer2Timer();
            QTest::mouseClick(window->findChild<QPushButton*>(r.button), Qt::LeftButton);
        });
        // Only SNOOZE ends with a stop call and leaves the sound not playing.
        EXPECT_EQ(edges->log.back() == "stop", r.stopsSound);
        EXPECT_EQ(edges->playing, !r.stopsSound);
        EXPECT_EQ(window->Timer1->isActive(), r.repeats);
        EXPECT_EQ(window->Timer2->isActive(), r.flashes);
        if (!r.flashes) {
            EXPECT_EQ(window->Button4->text(), "SNOOZE");
        }
        EXPECT_EQ(statusLine->text(), r.status);
        if (r.stopsSound) {
            // After SNOOZE, 700 ms spans more than one 500 ms tick of Timer1, so a surviving
            // repeat would have logged another play.
            const std::size_t calls = edges->log.size();
            QTest::qWait(700);
            EXPECT_EQ(edges->log.size(), calls); // nothing starts it again
        }
        // The timers are stopped before the next row replaces the window.
        window->Timer1->stop();
        window->Timer2->stop();
    }
}

TEST_F(AlarmWindowTest, ARingWhileTheWindowIsOpenBringsItForwardWithSnoozeFocused) {
    makeRecordingWindow();
    // Static because a Qt message handler is a plain function pointer, so the lambda can capture
    // nothing.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // The offscreen platform cannot raise windows and says so; anything else counts.
            if (type != QtDebugMsg && type != QtInfoMsg && !text.contains("support raise()"))
                warnings << text;
        });
    whileOpen([this] { window->ShowAlarmWindow(); },
              [&] {
                  window->Edit1->setFocus();
                  window->Ring(); // returns at once: no second modal run
                  EXPECT_TRUE(window->isVisible());
                  // Focus moves from Edit1 to SNOOZE and the flashing starts even though the
                  // window was already showing.
                  EXPECT_EQ(window->focusWidget(), window->Button4);
                  EXPECT_TRUE(window->Timer2->isActive());
                  // End Timer closes the window, so whileOpen has nothing left to close.
                  QTest::mouseClick(window->Button2, Qt::LeftButton);
              });
    // The previous handler goes back before the check, so later tests log as before.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(AlarmWindowTest, WithoutASoundTheRingShowsTheSoundSystemsTextAndGoesOn) {
    makeRecordingWindow();
    // From now on every Play throws with this text.
    edges->playError = "Audio target 'pulseaudio' not available";
    window->CheckBox3->setChecked(true);
    window->CheckBox4->setChecked(true);
    ring([&] {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, "Velmora!");
        // The shown text is the device's text with a full stop added.
        EXPECT_EQ(messages[0].text, "Audio target 'pulseaudio' not available.");
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_FALSE(window->Timer1->isActive()); // or it would say so every half second
        EXPECT_TRUE(window->Timer2->isActive());
        EXPECT_EQ(window->focusWidget(), window->Button4);
    });
}

TEST_F(AlarmWindowTest, BrowseGoesWithLaunchProgramAndKeepsTheChosenFile) {
    makeRecordingWindow();
    std::vector<ui::FileDialogRequest> requests;
    // Answers each file dialog with a fixed path instead of showing it.
    ui::setFileDialogAnswerer([&](const ui::FileDialogRequest& request) {
        requests.push_back(request);
        return std::optional<QString>("/usr/bin/xmessage");
    });
    window->show();
    const struct {
        QCheckBox* box;
        bool browse;
    } clicks[] = {{window->CheckBox1, true},
                  {window->CheckBox3, true},
                  {window->CheckBox1, false},
                  {window->CheckBox4, false},
                  {window->CheckBox1, true}};
    // Browse follows Launch Program alone: the Play Music and Repeat clicks in between leave it as
    // it was.
    for (const auto& c : clicks) {
        QTest::mouseClick(c.box, Qt::LeftButton);
        EXPECT_EQ(window->Button3->isEnabled(), c.browse) << c.box->objectName().toStdString();
    }
    QTest::mouseClick(window->Button3, Qt::LeftButton);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "File to Launch");
    EXPECT_EQ(requests[0].filter, "Exe Files (*.exe);;All Files (*)");
    // The chosen path lands in OpenDialog1's FileName, the name the ring starts as its command.
    EXPECT_EQ(window->OpenDialog1->FileName, "/usr/bin/xmessage");
    window->hide();
}

// The window with SDL2's player: the folder it runs in holds (or lacks) the sound file.
class AlarmWindowSoundTest : public AlarmWindowTest {
protected:
    // The window opens velmmus.wav from the working folder, so each test runs inside its own empty
    // temporary folder.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path().toStdString());
    }
    // Runs before the fixture's members are destroyed, so the old working folder is back before
    // the temporary one is removed.
    void TearDown() override { std::filesystem::current_path(previous); }
    void shipSound() {
        // copy_file with default options throws if the target exists, so a folder can be shipped
        // the sound at most once.
        std::filesystem::copy_file(VELM_ALARM_SOUND, "velmmus.wav");
        std::ifstream in(VELM_ALARM_SOUND, std::ios::binary);
        const test::DiskAudioTap::Bytes file{std::istreambuf_iterator<char>(in), {}};
        // These samples are the bytes the tap should hear for one full play.
        samples.assign(file.begin() + 44, file.end()); // after the 44-byte header
    }

    QTemporaryDir folder;
    std::filesystem::path previous;
    test::DiskAudioTap::Bytes samples;
};

TEST_F(AlarmWindowSoundTest, PlaysTheShippedSoundRepeatsItAndSnoozeStopsIt) {
    // The tap is set up before any window opens a sound device.
    test::DiskAudioTap tap;
    shipSound();
    // Empty devices leave the window with its real sound player.
    makeWindow({});
    window->CheckBox3->setChecked(true);
    window->CheckBox4->setChecked(true);
    ring([&] {
        // Played to its end and started again by the repeat.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return test::DiskAudioTap::count(tap.heard(), samples) >= 2; }, 15000));
        // SNOOZE stops the sound and closes the window.
        QTest::mouseClick(window->Button4, Qt::LeftButton);
    });
    EXPECT_TRUE(messages.empty());
    QTest::qWait(200); // what the device wrote before it closed reaches the tap
    const std::size_t heard = tap.bytesHeard();
    QTest::qWait(700);
    EXPECT_EQ(tap.bytesHeard(), heard); // silent after SNOOZE
    // Counts the full copies of the sound's samples in what the tap heard.
    const int played = test::DiskAudioTap::count(tap.heard(), samples);
    EXPECT_GE(played, 2);
    EXPECT_LE(played, 3); // SNOOZE came soon after the second
}

TEST_F(AlarmWindowSoundTest, WithoutADeviceOrFileTheProgramStartsAndTheRingSaysWhy) {
    const struct {
        const char* driver;
        bool shipped;
        const char* part; // of SDL's text
    } rows[] = {{"nonexistent", true, "nonexistent"}, {"disk", false, "velmmus.wav"}};
    // The first row ships the sound but names a driver that does not exist; the second uses the
    // disk driver with no sound file, so each message must name its own cause.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.driver);
        test::DiskAudioTap tap(r.driver);
        // Shipped only if absent, since copy_file refuses to overwrite an existing file.
        if (r.shipped && !std::filesystem::exists("velmmus.wav"))
            shipSound();
        if (!r.shipped)
            std::filesystem::remove("velmmus.wav");
        messages.clear();
        makeWindow({}); // start-up goes on
        window->CheckBox3->setChecked(true);
        ring([&] {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].title, "Velmora!");
            EXPECT_TRUE(messages[0].text.contains(r.part)) << messages[0].text.toStdString();
            // The failure leaves the flashing running as on any ring.
            EXPECT_TRUE(window->Timer2->isActive());
        });
        window->Timer2->stop();
        // Nothing reached the audio driver in either row.
        EXPECT_EQ(tap.bytesHeard(), 0u);
    }
}

} // namespace
} // namespace velm::tools
