#pragma once
// How the listing and the conversions reach the component and its window. Each may be left
// empty; what it would have done is then skipped.

#include <functional>
#include <string>

namespace velm::tools::archive {

struct ArchiveEvents {
    // A message box with an OK button.
    std::function<void(const std::string& text)> ShowMessage;
    // The component's OnDirUpdate, raised at the end of every listing.
    std::function<void()> OnDirUpdate;
    // The hourglass cursor on (true) and back off (false) around a conversion.
    std::function<void(bool busy)> ShowBusy;
    // Lets the window handle its events after every block a conversion copies.
    std::function<void()> PumpMessages;
};

} // namespace velm::tools::archive
