#pragma once
// The Velm Launch toolbar: a small floating window at the top of the screen with the main
// window's launchers, for while the main window is hidden. Each button runs what the main
// window (or its tray menu) runs for the same command.

#include <QWidget>

class QCloseEvent;
class QToolBar;
class QToolButton;

namespace velm::app {

class TForm4 : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{310, 26};
    static constexpr QPoint kScreenPosition{470, 0};

    explicit TForm4(QWidget* parent = nullptr);

    QWidget* Dock1;
    QToolBar* Toolbar1;
    QToolButton *ToolbarButton5, *Ud1, *Ud2, *Ud3, *UD4;
    QToolButton *ToolbarButton4, *ToolbarButton16, *ToolbarButton15, *ToolbarButton14;
    QToolButton *ToolbarButton1, *ToolbarButton13, *ToolbarButton12, *ToolbarButton2;

public slots:
    void ToolbarButton5Click();
    void Ud1Click();
    void Ud2Click();
    void Ud3Click();
    void UD4Click();
    void ToolbarButton4Click();
    void ToolbarButton16Click();
    void ToolbarButton15Click();
    void ToolbarButton14Click();
    void ToolbarButton1Click();
    void ToolbarButton13Click();
    void ToolbarButton12Click();
    // Closes the toolbar. Without a tray icon to come back by, a hidden main window is shown
    // again, or the program would run on with no window at all.
    void ToolbarButton2Click();

protected:
    // A window manager may close the toolbar all the same (Alt+F4): that is the X as well.
    // Accepted, the close would end a program whose main window is hidden.
    void closeEvent(QCloseEvent* event) override;
};

} // namespace velm::app
