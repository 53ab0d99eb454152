// Listing the archive. The entries are read by the archive listing (ArchiveListing), which
// joins the component here; until it does, a listing reports only that it happened.

#include "tools/archive/Archiver.h"

namespace velm::tools {

void TArchiver::ReadDirectory() {
    if (OnDirUpdate)
        OnDirUpdate(*this);
}

} // namespace velm::tools
