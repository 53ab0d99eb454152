#pragma once

namespace velm::platform {

// Picks the windowing platform before the application object exists. The program places its
// own windows (a toolbar at the screen's top edge, centred dialogs), which native Wayland does
// not allow, so in a Wayland session it runs on X11 through XWayland when that is there.
// False when there is no display at all; a platform chosen by the user is kept.
bool prepareDisplayPlatform();

} // namespace velm::platform
