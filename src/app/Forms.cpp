#include "app/Forms.h"

#include "app/AboutBox.h"
#include "app/Form4.h"
#include "app/UsrFrmMain.h"
#include "app/Version.h"
#include "app/velmorafrm.h"
#include "chess/view/ChessMain.h"
#include "chess/view/GameConfigMain.h"
#include "tools/alarm/Form1.h"
#include "tools/archive/AddPass.h"
#include "tools/archive/CreateZip.h"
#include "tools/archive/ZipWiz.h"
#include "tools/archive/cool2.h"
#include "tools/archive/extract.h"
#include "tools/cipher/crypt.h"
#include "tools/cleaner/Clean.h"
#include "tools/download/Form3.h"

#include <QTimer>

#include <memory>

namespace velm::app {

Forms& forms() {
    static Forms instances;
    return instances;
}

namespace {
// Owners of the windows, newest last.
std::vector<std::unique_ptr<QWidget>>& owned() {
    static std::vector<std::unique_ptr<QWidget>> windows;
    return windows;
}

template <typename Window, typename... Args> Window* make(Window*& slot, Args&&... args) {
    auto window = std::make_unique<Window>(std::forward<Args>(args)...);
    slot = window.get();
    owned().push_back(std::move(window));
    return slot;
}
} // namespace

std::vector<QWidget*> formsInCreationOrder() {
    std::vector<QWidget*> windows;
    for (const auto& window : owned())
        windows.push_back(window.get());
    return windows;
}

void createForms(const AppServices& services) {
    Forms& f = forms();
    make(f.velmorafrm, services);
    make(f.AboutBox, f.velmorafrm);
    make(f.UsrFrmMain, f.velmorafrm->AMReg1);
    // Every close of the editor, by Save or its close box, reloads the slots into every view.
    QObject::connect(f.UsrFrmMain, &QDialog::finished, f.velmorafrm->Timer2,
                     qOverload<>(&QTimer::start));
    make(f.ZipWiz);
    make(f.CreateZip);
    make(f.AddPass, *f.CreateZip->Archiver1);
    f.CreateZip->setPasswordWindow(f.AddPass);
    make(f.Clean);
    make(f.Form1, f.velmorafrm->Clock1, f.velmorafrm->Label1);
    make(f.Form3);
    make(f.cool2);
    make(f.ChessMain, TChessMain::MakerLinks{kMakerWebsite, kMakerMail});
    make(f.GameConfigMain, f.ChessMain);
    make(f.crypt);
    make(f.extract);
    make(f.Form4);
    f.ZipWiz->setTaskWindows({f.CreateZip, f.cool2, f.extract});
}

void destroyForms() {
    auto& windows = owned();
    // Ending the chess engine runs the event loop while the windows go, one by one. No timer
    // may then run a handler that reaches a window already destroyed (the main window's
    // deferred load fills the Velm Launch toolbar, which goes first).
    for (const auto& window : windows) {
        for (QTimer* timer : window->findChildren<QTimer*>())
            timer->stop();
    }
    while (!windows.empty())
        windows.pop_back();
    forms() = Forms{};
}

} // namespace velm::app
