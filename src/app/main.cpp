// velm: start-up. Splash first, then every window in its fixed order, then the main window.

#include "app/Forms.h"
#include "app/Splash.h"
#include "app/velmorafrm.h"
#include "platform/DisplayPlatform.h"
#include "platform/ProgramFile.h"
#include "platform/Registry.h"
#include "ui/ClockPanel.h"
#include "ui/VelmApplication.h"

#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (!velm::platform::prepareDisplayPlatform()) {
        std::fprintf(stderr,
                     "velm needs a graphical desktop (X11 or Wayland) and found none.\n"
                     "Start it from a desktop session, or without one as: xvfb-run scripts/run\n");
        return 2;
    }

    using namespace velm::app;
    velm::ui::VelmApplication app(argc, argv);

    QPointer<TSplash> splash = new TSplash;
    splash->showNow();

    AppServices services{velm::platform::processRegistry(), velm::platform::programFilePath()};
    createForms(services);
    Tvelmorafrm* main = forms().velmorafrm;
    // For the idle benchmark, which measures each face of the clock.
    if (qEnvironmentVariable("VELM_BENCH_CLOCK_FACE") == QLatin1String("analog"))
        main->Clock1->setShowMode(velm::ui::TClockShowMode::scAnalog);
    main->show();

    // The splash leaves when another window (the main window) becomes active; where nothing
    // activates windows (a bare X server), it leaves after two seconds.
    auto finishSplash = [splash] {
        if (splash)
            splash->finish();
    };
    QObject::connect(&app, &QApplication::focusWindowChanged, splash,
                     [splash, finishSplash](QWindow* window) {
                         if (splash && window != splash->windowHandle())
                             finishSplash();
                     });
    QTimer::singleShot(2000, splash, finishSplash);

    // For the start-up benchmark: end as soon as the main window has been shown; what
    // tearing down costs is not part of starting.
    if (qEnvironmentVariableIsSet("VELM_QUIT_AFTER_SHOW"))
        QTimer::singleShot(0, &app, [] { std::_Exit(0); });

    const int code = app.exec();
    destroyForms();
    return code;
}
