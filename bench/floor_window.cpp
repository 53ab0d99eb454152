// The start-up floor: the least a Qt Widgets program does to show one main window.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(595, 356);
    window.show();
    if (qEnvironmentVariableIsSet("VELM_QUIT_AFTER_SHOW"))
        QTimer::singleShot(0, &app, [] { std::_Exit(0); });
    return app.exec();
}
