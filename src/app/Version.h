#pragma once

namespace velm::app {

// The version record's build number, shown in the About box.
inline constexpr int kBuildNumber = 402;

// The maker's web site, opened by the main window's link and the Velm Launch toolbar.
inline constexpr const char* kMakerWebsite = "https://velmora.example/";
// The maker's mail address, behind the chess window's second link.
inline constexpr const char* kMakerMail = "mailto:support@velmora.example";

} // namespace velm::app
