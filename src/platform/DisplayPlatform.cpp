/*
 * Keeps a QT_QPA_PLATFORM the user set. Otherwise it sets xcb when both X11 and Wayland displays
 * are present, and reports whether either one exists.
 */
#include "platform/DisplayPlatform.h"

#include <QByteArray>
#include <QtGlobal>

namespace velm::platform {

bool prepareDisplayPlatform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland && x11)
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    return x11 || wayland;
}

} // namespace velm::platform
