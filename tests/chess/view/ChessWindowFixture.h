#pragma once
// The game window and its options dialog paired as the program pairs them, the engine's moves
// carried through the event loop as in the program, every message box recorded and answered
// with OK, and a scratch folder for options files.

#include "chess/engine/ChessBoard.h"
#include "chess/view/ChessBoardView.h"
#include "chess/view/ChessMain.h"
#include "chess/view/GameConfigMain.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBoxes.h"
#include "ui/QtThreadHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velm::chess {

class ChessWindowTest : public testing::Test {
protected:
    ChessWindowTest() {
        board().SetEngineHost(host);
        ui::setMessageAnswerer([this](const ui::MessageRequest& request) {
            messages.push_back(request);
            return QMessageBox::Ok;
        });
    }
    ~ChessWindowTest() override {
        ui::setMessageAnswerer(nullptr);
        ui::setFileDialogAnswerer(nullptr);
    }

    TChessBoard& board() { return game.ChessBoard1->Board(); }

    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const ui::MessageRequest& m : messages)
            texts.push_back(m.text.toStdString());
        return texts;
    }

    // Runs `open`, which shows `dialog` modally, and `inside` once it is open; closes the
    // dialog if `inside` left it open.
    static void whileOpen(QDialog& dialog, const std::function<void()>& open,
                          const std::function<void()>& inside) {
        bool ran = false;
        QTimer::singleShot(0, &dialog, [&] {
            ran = true;
            EXPECT_TRUE(dialog.isVisible() && dialog.isModal());
            inside();
            if (dialog.isVisible())
                dialog.reject();
        });
        open();
        EXPECT_TRUE(ran) << dialog.objectName().toStdString() << " did not open";
        EXPECT_FALSE(dialog.isVisible());
    }

    // Serves the event loop, and with it the engine's hand-offs, until `done` (20 s at most).
    static bool serveUntil(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 20'000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    // The dialogs answer with these files, as a user would choose them.
    void chooseFiles(const QString& fileName) {
        ui::setFileDialogAnswerer([this, fileName](const ui::FileDialogRequest& request) {
            fileRequests.push_back(request);
            return fileName.isEmpty() ? std::nullopt : std::optional<QString>(fileName);
        });
    }
    QString scratchFile(const QString& name) const { return scratch.filePath(name); }

    QObject engineContext;
    ui::QtThreadHost host{&engineContext};
    TChessMain game{{"https://velmora.example/", "mailto:support@velmora.example"}};
    TGameConfigMain options{&game};
    std::vector<ui::MessageRequest> messages;
    std::vector<ui::FileDialogRequest> fileRequests;
    QTemporaryDir scratch;
};

} // namespace velm::chess
