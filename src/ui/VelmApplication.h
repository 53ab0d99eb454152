#pragma once
// The application object. Every event goes through notify, so an exception thrown by any
// handler (a click, a timer, a menu command) stops that handler and is shown in the common
// error box; the program then goes on.

#include <QApplication>

namespace velm::ui {

class VelmApplication : public QApplication {
    Q_OBJECT
public:
    VelmApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace velm::ui
