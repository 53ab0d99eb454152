// The idle floor for a clock: the least a Qt Widgets program does to show the time, a label
// set to the time every 450 ms in a window the size of Velmora's main window.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTime>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(595, 356);
    auto* label = new QLabel(&window);
    label->setGeometry(327, 180, 138, 49);
    label->setAlignment(Qt::AlignCenter);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, label,
                     [label] { label->setText(QTime::currentTime().toString("h:mm:ss AP")); });
    tick.start(450);
    window.show();
    return app.exec();
}
