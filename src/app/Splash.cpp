/*
 * Builds the splash window: a fixed 407 by 307 frameless, always-on-top window filled by a sunken
 * panel, with the splash picture centred in it. showNow sets the wait cursor and paints before the
 * event loop runs. finish, or else the destructor, restores that cursor. busyCursor_ makes sure
 * the cursor is restored only once, so the application's override-cursor stack stays balanced.
 */
#include "app/Splash.h"

#include "ui/Controls.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace velm::app {

TSplash::TSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("Splash");
    // With this attribute, close() in finish deletes the object, so no pointer to it may be used
    // after finish.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(407, 307);

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(3);
    panel->setGeometry(rect());
    auto* picture = new QLabel(panel);
    picture->setObjectName("Image1");
    picture->setPixmap(QPixmap(":/pictures/splash.png"));
    picture->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);

    ui::centreOnScreen(this);
}

TSplash::~TSplash() {
    if (busyCursor_)
        QApplication::restoreOverrideCursor();
}

void TSplash::showNow() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busyCursor_ = true;
    show();
    // repaint paints synchronously. processEvents then lets the pending show and expose events
    // through while keeping clicks and keys queued.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplash::finish() {
    if (busyCursor_) {
        QApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
    close();
}

} // namespace velm::app
