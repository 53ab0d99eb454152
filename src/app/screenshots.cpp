// velm-screenshots DIR: renders every window of the suite to DIR/<instance>.png, for the
// README and for checking layouts by eye. Runs on any Qt platform (offscreen by default).

#include "app/Forms.h"
#include "app/Splash.h"
#include "app/velmorafrm.h"
#include "chess/view/ChessBoardView.h"
#include "chess/view/ChessMain.h"
#include "chess/view/GameConfigMain.h"
#include "platform/Registry.h"
#include "tools/calculators/CalcDialogForm.h"
#include "tools/calculators/SimpleCalcForm.h"
#include "ui/ClockPanel.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"
#include "ui/VelmApplication.h"

#include <QDir>
#include <QMenu>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    velm::ui::VelmApplication app(argc, argv);
    const QString outDir =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(outDir);

    // Settings of the rendering stay out of the user's own store.
    QTemporaryDir store;
    velm::platform::Registry registry({store.filePath("user.db").toStdString(),
                                       store.filePath("machine.db").toStdString(),
                                       store.filePath("virtual.db").toStdString(), false});
    velm::app::createForms({registry, "/usr/bin/velm"});

    auto save = [&](QWidget* window, const QString& suffix = QString()) {
        window->show();
        QCoreApplication::processEvents();
        const QString file = QDir(outDir).filePath(window->objectName() + suffix + ".png");
        if (!window->grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return false;
        }
        std::printf("%s\n", qPrintable(file));
        window->hide();
        return true;
    };

    // The windows that ask for a file as they are shown are told "cancelled", and what they
    // say about it goes unseen.
    velm::ui::setFileDialogAnswerer([](const velm::ui::FileDialogRequest&) {
        return velm::ui::FileDialogAnswer(std::nullopt);
    });
    velm::ui::setMessageAnswerer([](const velm::ui::MessageRequest&) { return QMessageBox::Ok; });

    bool ok = true;
    auto* splash = new velm::app::TSplash;
    ok = save(splash) && ok;
    delete splash;
    for (QWidget* window : velm::app::formsInCreationOrder())
        ok = save(window) && ok;
    // The main window once more with the clock's analog face.
    velm::app::Tvelmorafrm* main = velm::app::forms().velmorafrm;
    main->Clock1->setShowMode(velm::ui::TClockShowMode::scAnalog);
    ok = save(main, "-analog") && ok;
    // The chess options dialog once per tab.
    velm::chess::TGameConfigMain* options = velm::app::forms().GameConfigMain;
    const char* tabSuffixes[] = {"-Timed", "-Computer", "-Colors", "-SaveLoad"};
    for (int tab = 0; tab < options->PageControl1->count(); ++tab) {
        options->PageControl1->setCurrentIndex(tab);
        ok = save(options, tabSuffixes[tab]) && ok;
    }
    options->PageControl1->setCurrentIndex(0);
    // The game window once more, in the middle of a game (an Italian opening, both castled).
    {
        using velm::chess::Square;
        velm::chess::TChessMain* game = velm::app::forms().ChessMain;
        velm::chess::TChessBoard& board = game->ChessBoard1->Board();
        board.SetAnimateMoves(false);
        const std::pair<Square, Square> moves[] = {
            {Square::E2, Square::E4}, {Square::E7, Square::E5}, {Square::G1, Square::F3},
            {Square::B8, Square::C6}, {Square::F1, Square::C4}, {Square::G8, Square::F6},
            {Square::D2, Square::D3}, {Square::F8, Square::C5}, {Square::E1, Square::G1},
            {Square::D7, Square::D6}, {Square::C2, Square::C3}, {Square::E8, Square::G8},
            {Square::C1, Square::G5}, {Square::H7, Square::H6}, {Square::G5, Square::F6},
            {Square::D8, Square::F6}, {Square::B1, Square::D2}, {Square::C8, Square::E6},
        };
        for (const auto& [from, to] : moves)
            board.ApplyMove(from, to);
        ok = save(game, "-middlegame") && ok;
        board.NewGame();
        board.SetAnimateMoves(true);
    }
    // The tray icon's menu, as a right click on the icon opens it.
    ok = save(main->TrayMenu1) && ok;
    // The calculators' windows exist only while their components run them.
    velm::tools::TCalcDialogForm calcDialog;
    ok = save(&calcDialog) && ok;
    velm::tools::TSimpleCalcForm simpleCalc;
    ok = save(&simpleCalc) && ok;
    velm::app::destroyForms();
    return ok ? 0 : 1;
}
