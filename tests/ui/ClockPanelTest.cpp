/*
 * Tests the clock panel and the painting helpers behind it. The fixture feeds the panel a time it
 * controls through the time source and ticks it by hand, so no timer is involved. A paint recorder
 * collects the region of every paint event, and onScreen reads the window from the screen, so what
 * a partial repaint left behind can be compared with a full paint. Digital ticks must redraw only
 * the cells whose text changed, analog ticks only part of the face, and each setter the whole
 * control. The painting helpers are checked on plain images, and the alarm must ring only once per
 * matching second, even from a nested event loop.
 */
#include "ui/ClockPanel.h"
#include "ui/ClockPainting.h"

#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace velm::ui {
namespace {

// Records the region of every paint event the clock gets.
class PaintRecorder : public QObject {
public:
    // Installed on the clock so every event passes through eventFilter before the clock handles
    // it.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
        // Regions are united, so several paints between two checks add up; a full paint makes the
        // region the whole rectangle.
        if (event->type() == QEvent::Paint)
            painted |= static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the clock paint as usual; the recorder only watches.
        return false;
    }
};

// The main window's clock at a time the test sets.
class ClockPanelTest : public ::testing::Test {
protected:
    // Starts at 9:58:59, one second before a minute change; tests move it with tickAt or setTime.
    QDateTime time{QDate(2026, 3, 2), QTime(9, 58, 59)};
    TClockPanel clock;

    void SetUp() override {
        // The clock reads this member on every tick, so changing time and then calling Tick
        // simulates time passing.
        clock.setTimeSource([this] { return time; });
        clock.resize(138, 49);
        QFont font("Arial");
        font.setPixelSize(19);
        clock.setFont(font);
        // Twelve hours without a leading zero make 9 o'clock a single digit, and the cell numbers
        // in the digital test rely on that.
        clock.setTwelveHour(true);
        clock.setLeadingZero(false);
    }
    void show() {
        clock.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&clock));
        settle();
    }
    // Several passes of the event loop, so that queued updates, and the paint events they lead to,
    // are handled before the test looks.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // What is on the screen, as opposed to grab(), which paints the whole control afresh.
    QImage onScreen() {
        settle();
        // Reading the window from the screen shows what partial repaints actually left there,
        // whereas grab would hide a stale cell by repainting everything.
        const QImage image = clock.screen()->grabWindow(clock.winId()).toImage();
        EXPECT_EQ(image.size(), clock.size());
        return image;
    }
    // The face painted in full at the current time.
    QImage fullPaint() {
        // Setting a property to its own value still repaints the whole control, as the settings
        // test requires, so this forces a full paint without changing anything.
        clock.setShowSeconds(clock.ShowSeconds());
        return onScreen();
    }
    void tickAt(const QTime& t) {
        time.setTime(t);
        clock.Tick();
    }
};

TEST_F(ClockPanelTest, DigitalTickRedrawsOnlyTheChangedCells) {
    struct Case {
        const char* name;
        QTime from, to;
        std::vector<int> cells; // empty: the whole control
    };
    // In "9:58:59" the cells count characters from 0: the hour is cell 0, the minutes 2 and 3, the
    // seconds 5 and 6. A new second redraws both seconds cells, and a new minute redraws both
    // minute cells and both seconds cells. With the two-digit hour 10 every cell moves right by
    // one, giving 3, 4, 6 and 7. Going from 9:59:59 to 10:00:00 adds a digit to the text, so the
    // whole control is redrawn.
    const Case cases[] = {
        {"new second", QTime(9, 58, 58), QTime(9, 58, 59), {5, 6}},
        {"new minute", QTime(9, 58, 59), QTime(9, 59, 0), {2, 3, 5, 6}},
        {"new minute, two-digit hour", QTime(22, 58, 59), QTime(22, 59, 0), {3, 4, 6, 7}},
        {"new hour", QTime(9, 59, 59), QTime(10, 0, 0), {}},
    };
    show();
    for (const Case& c : cases) {
        time.setTime(c.from);
        fullPaint();
        // Created after the full paint so it records only what the tick causes; it is destroyed,
        // and so removed from the clock, at the end of each pass.
        PaintRecorder recorder(&clock);
        tickAt(c.to);
        const QImage afterTick = onScreen();

        // An empty cell list stands for the whole control; otherwise the rectangles of the listed
        // cells at the new time are united.
        QRegion expected = c.cells.empty() ? QRegion(clock.rect()) : QRegion();
        for (int cell : c.cells)
            expected |= clock.digitalCellRect(c.to, cell);
        EXPECT_EQ(recorder.painted, expected) << c.name;
        // The cells redrawn show what a full paint shows.
        EXPECT_EQ(afterTick, fullPaint()) << c.name;
    }
}

TEST_F(ClockPanelTest, DigitalFaceShowsTheLocalesAmAndPmTexts) {
    const QLocale locale;
    // The AM and PM markers come from the clock's locale rather than a fixed string; after
    // setLocale the German PM text is used.
    EXPECT_EQ(clock.digitalText(QTime(9, 5, 7)), "9:05:07 " + locale.amText());
    EXPECT_EQ(clock.digitalText(QTime(21, 5, 7)), "9:05:07 " + locale.pmText());
    clock.setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(clock.digitalText(QTime(21, 5, 7)), "9:05:07 " + QLocale(QLocale::German).pmText());
}

TEST_F(ClockPanelTest, EverySettingRepaintsTheWholeControl) {
    struct Case {
        const char* name;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"ShowMode",
         [&] {
             clock.setShowMode(TClockShowMode::scAnalog);
         }},
        {"TwelveHour",
         [&] {
             clock.setTwelveHour(false);
         }},
        {"LeadingZero",
         [&] {
             clock.setLeadingZero(true);
         }},
        {"ShowSeconds",
         [&] {
             clock.setShowSeconds(false);
         }},
        {"DotsColor",
         [&] {
             clock.setDotsColor(Qt::red);
         }},
        {"Color",
         [&] {
             clock.setColor(Qt::yellow);
         }},
        {"Ctl3D",
         [&] {
             clock.setCtl3D(false);
         }},
        {"BevelWidth",
         [&] {
             clock.setBevelWidth(3);
         }},
        {"BorderWidth",
         [&] {
             clock.setBorderWidth(2);
         }},
        {"BevelInner",
         [&] {
             clock.setBevelInner(TBevelCut::bvRaised);
         }},
        {"Font",
         [&] {
             clock.setFont(QFont("DejaVu Sans", 12));
         }},
    };
    show();
    for (const Case& c : cases) {
        PaintRecorder recorder(&clock);
        c.set();
        settle();
        // Every setter, even one that only changes a colour, must invalidate the whole rectangle.
        EXPECT_EQ(recorder.painted, QRegion(clock.rect())) << c.name;
    }
}

TEST_F(ClockPanelTest, AnalogTicksLeaveTheFaceAsAFullPaintDrawsIt) {
    clock.setShowMode(TClockShowMode::scAnalog);
    // Runs at the default panel size and at a large square, so faces of two different sizes are
    // checked.
    for (const QSize size : {QSize(138, 49), QSize(300, 300)}) {
        clock.resize(size);
        time.setTime(QTime(10, 8, 30));
        show();
        const QImage start = fullPaint();
        struct Step {
            const char* name;
            QTime to;
        };
        const Step steps[] = {{"next second", QTime(10, 8, 31)},
                              {"next minute", QTime(10, 9, 0)},
                              {"next hour", QTime(11, 0, 1)}};
        for (const Step& s : steps) {
            PaintRecorder recorder(&clock);
            tickAt(s.to);
            const QImage afterTick = onScreen();
            EXPECT_FALSE(recorder.painted.isEmpty()) << s.name;
            // A tick must repaint something but not everything, because the hands are updated in
            // place.
            EXPECT_NE(recorder.painted, QRegion(clock.rect())) << s.name << ": not a full paint";
            EXPECT_EQ(afterTick, fullPaint()) << s.name << " at " << size.width();
        }
        // Back to the start by ticks alone: every hand inverted or painted over is restored.
        tickAt(QTime(10, 8, 30));
        // Ticking back to 10:08:30 must reproduce the first image pixel for pixel.
        EXPECT_EQ(onScreen(), start) << size.width();
    }
}

TEST(ClockPaintingTest, SecondHandDrawnTwiceLeavesTheFaceAsItWas) {
    // A fixed screen description, so the computed layout is the same on every machine.
    const clock::ClockScreen screen = clock::MakeClockScreen(1280, 1024, 0, 0);
    const AnalogColours colours{QColor(0xf0, 0xf0, 0xf0), QColor(0x80, 0, 0x80),
                                QColor(0, 0x80, 0x80),    Qt::white,
                                QColor(0xa0, 0xa0, 0xa0), Qt::black};
    // The first area is the default 138 by 49 panel less two pixels on each side; the second is a
    // large square. Each is checked at several seconds, including both ends of the minute.
    for (const clock::ClockRect area : {clock::ClockRect{2, 2, 134, 45}, {2, 2, 396, 396}}) {
        const clock::AnalogGeometry g = clock::AnalogLayout(area, screen);
        QImage face(area.width + 4, area.height + 4, QImage::Format_RGB32);
        face.fill(Qt::gray);
        {
            QPainter painter(&face);
            paintAnalogFace(painter, g, clock::kClockPoints, colours, {10, 8, 0}, false);
        }
        for (int second : {0, 8, 15, 37, 59}) {
            QImage once = face, twice = face;
            {
                QPainter painter(&once);
                // A single inversion must visibly change the face.
                invertSecondHand(painter, g, clock::kClockPoints, second);
            }
            {
                QPainter painter(&twice);
                invertSecondHand(painter, g, clock::kClockPoints, second);
                invertSecondHand(painter, g, clock::kClockPoints, second);
            }
            EXPECT_NE(once, face) << second;
            // Drawing by inversion undoes itself, which is how a tick can erase the old second
            // hand without repainting the face.
            EXPECT_EQ(twice, face) << second;
            QImage withSeconds = face;
            {
                QPainter painter(&withSeconds);
                paintAnalogFace(painter, g, clock::kClockPoints, colours, {10, 8, second}, true);
            }
            // A full paint with seconds shown must equal the face without seconds plus one
            // inversion, so partial and full paints agree.
            EXPECT_EQ(withSeconds, once) << second;
        }
    }
}

TEST(ClockPaintingTest, LargeMarkersAre3DWithMinuteDotsSmallOnesPlain) {
    const clock::ClockScreen screen = clock::MakeClockScreen(1280, 1024, 0, 0);
    const QColor background(0xf0, 0xf0, 0xf0), font(0x80, 0, 0x80), dots(0, 0x80, 0x80);
    const QColor highlight(Qt::white), shadow(0xa0, 0xa0, 0xa0), frame(Qt::black);
    const AnalogColours colours{background, font, dots, highlight, shadow, frame};
    auto render = [&](const clock::AnalogGeometry& g) {
        // The image is the face plus two pixels to the right and below, so the bottom-right frame
        // pixels fit inside it.
        QImage image(g.face.left + g.face.width + 2, g.face.top + g.face.height + 2,
                     QImage::Format_RGB32);
        QPainter painter(&image);
        paintAnalogFace(painter, g, clock::kClockPoints, colours, {0, 0, 0}, false);
        return image;
    };

    const clock::AnalogGeometry large = clock::AnalogLayout({0, 0, 400, 400}, screen);
    ASSERT_TRUE(large.LargeMarkers());
    const QImage big = render(large);
    const clock::ClockRect m = clock::HourMarker(large, clock::kClockPoints, 15);
    // Large hour markers are raised: a light edge at the top-left, the dots colour inside, and the
    // frame colour at the bottom-right.
    EXPECT_EQ(big.pixelColor(m.left, m.top), QColor(0, 0xff, 0xff)); // light edge of teal
    EXPECT_EQ(big.pixelColor(m.left + m.width / 2, m.top + m.height / 2), dots);
    EXPECT_EQ(big.pixelColor(m.left + m.width - 1, m.top + m.height - 1), frame);
    const clock::ClockPoint dot = clock::FacePoint(large, clock::kClockPoints, 17);
    // Minute dots are sunken: shadow above and to the left, background in the middle, highlight
    // below and to the right. Minute 17 is not an hour position, so only the dot is there.
    EXPECT_EQ(big.pixelColor(dot.x - 1, dot.y - 1), shadow);
    EXPECT_EQ(big.pixelColor(dot.x, dot.y), background);
    EXPECT_EQ(big.pixelColor(dot.x + 1, dot.y + 1), highlight);

    const clock::AnalogGeometry small = clock::AnalogLayout({0, 0, 134, 45}, screen);
    ASSERT_FALSE(small.LargeMarkers());
    const QImage little = render(small);
    const clock::ClockRect s = clock::HourMarker(small, clock::kClockPoints, 15);
    // On a small face the hour marker is a flat block in the font colour, and no minute dot is
    // drawn.
    EXPECT_EQ(little.pixelColor(s.left, s.top), font);
    EXPECT_EQ(little.pixelColor(s.left + s.width - 1, s.top + s.height - 1), font);
    const clock::ClockPoint none = clock::FacePoint(small, clock::kClockPoints, 17);
    EXPECT_EQ(little.pixelColor(none.x, none.y), background);
    EXPECT_EQ(little.pixelColor(none.x + 1, none.y + 1), background);
}

TEST_F(ClockPanelTest, AlarmRingsOnceEvenWhenTheHandlerTicksInANestedLoop) {
    QSignalSpy spy(&clock, &TClockPanel::Alarm);
    int nested = 0;
    QObject::connect(&clock, &TClockPanel::Alarm, [&] {
        if (nested++ == 0) { // as a modal box would: the event loop goes on ticking
            // Both nested ticks fall in the alarm second or after it, and neither may ring again.
            tickAt(QTime(10, 0, 0, 700));
            tickAt(QTime(10, 0, 1, 100));
        }
    });
    time.setTime(QTime(9, 59, 59, 800));
    clock.SetAlarmTime(QTime(10, 0, 0, 900)); // whole seconds count
    clock.setAlarmEnabled(true);
    // Milliseconds are dropped, so 10:00:00.900 becomes 10:00:00 and the alarm second runs from
    // 10:00:00.000.
    EXPECT_EQ(clock.AlarmTime(), QTime(10, 0, 0));
    EXPECT_EQ(clock.AlarmHour(), 10);
    EXPECT_EQ(clock.AlarmMinute(), 0);
    EXPECT_EQ(clock.AlarmSecond(), 0);
    clock.SetAlarmTime(QTime()); // ignored
    EXPECT_EQ(clock.AlarmTime(), QTime(10, 0, 0));

    // Still the second before the alarm, so it does not ring.
    tickAt(QTime(9, 59, 59, 900));
    EXPECT_EQ(spy.count(), 0);
    // 10:00:00.300 is inside the alarm second, so it rings once. The handler's nested ticks at
    // .700 and 01.100 add no ring, and 01.500 is past the alarm second.
    tickAt(QTime(10, 0, 0, 300));
    tickAt(QTime(10, 0, 1, 500));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(nested, 1);

    // OnGetTime's time is the one tested.
    clock.OnGetTime = [](QTime& t) {
        t = QTime(10, 0, 0, 100);
    };
    // The time source moves a day on while OnGetTime puts the time of day back inside the alarm
    // second, so a second ring also shows that the alarm can ring again on a new day.
    time = time.addDays(1);
    clock.Tick();
    EXPECT_EQ(spy.count(), 2);
}

} // namespace
} // namespace velm::ui
