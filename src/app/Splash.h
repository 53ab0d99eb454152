#pragma once
// The picture shown while the program starts; it goes away when the main window takes over.

#include <QWidget>

namespace velm::app {

class TSplash : public QWidget {
    Q_OBJECT
public:
    TSplash();
    ~TSplash() override;

    // Shows and paints at once (the event loop is not running yet); sets the busy cursor.
    void showNow();
    // Restores the cursor and closes; the window then deletes itself.
    void finish();

private:
    bool busyCursor_ = false;
};

} // namespace velm::app
