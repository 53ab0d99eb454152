#pragma once
// The About box: build number, credits and a banner that dissolves a while after the box
// becomes active, unless the user leaves it before.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace velm::ui {
class FadeBanner;
}

namespace velm::app {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    ui::FadeBanner* FadeBanner1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Notice;
    QPushButton* OKButton;
    QTimer* Timer1;

public slots:
    void FormActivate();
    void FormDeactivate();
    void Timer1Timer();
    void OKButtonClick();

protected:
    void changeEvent(QEvent* event) override;
};

} // namespace velm::app
