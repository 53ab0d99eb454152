#pragma once
// The main window: the hub from which every tool of the suite is reached. Its controls keep
// their names (other windows address them directly) and each is bound to a named handler.

#include "app/AMReg.h"
#include "app/AppPaths.h"
#include "app/AppServices.h"
#include "app/Shortcuts.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;

namespace velm::ui {
class ClipboardViewer;
class LinkLabel;
class TClockPanel;
class TTrayIcon;
} // namespace velm::ui

namespace velm::platform {
class DesktopPanels;
}

namespace velm::tools {
class TCalcDialog;
class TSimpleCalcDialog;
} // namespace velm::tools

namespace velm::app {

class Tvelmorafrm : public QMainWindow {
    Q_OBJECT
public:
    explicit Tvelmorafrm(const AppServices& services);
    ~Tvelmorafrm() override;

    // Size of the client area below the menu bar, docks included.
    static constexpr QSize kClientSize{589, 312};
    static constexpr int kDockHeight = 36;

    // Controls.
    QGroupBox* GroupBox2;
    QPushButton *Button5, *Button9, *Button4, *Button7, *Button6;
    ui::ClipboardViewer* ClipboardViewer1;
    QPushButton *Button3, *Button8, *Button2, *Button17;
    QGroupBox* GroupBox1;
    QPushButton *Button1, *Button10, *Button12, *Button16;
    ui::TClockPanel* Clock1;
    QPushButton* Button11;
    QLabel* Label1;
    QCheckBox* CheckBox1;
    QLineEdit* Edit1;
    QPushButton* Button14;
    ui::LinkLabel* LinkLabel1;
    QPushButton* Button13;

    // Docks and toolbars.
    QToolBar* Dock1;
    QWidget *Dock2, *Dock3, *Dock4;
    QToolBar *Toolbar3, *Toolbar2, *Toolbar4, *Toolbar5, *Toolbar1;
    QToolButton *ToolbarButton7, *ToolbarButton6;
    QToolButton *ToolbarButton5, *Ud1, *Ud2, *Ud3, *UD4;
    QToolButton *ToolbarButton9, *ToolbarButton8;
    QToolButton *ToolbarButton16, *ToolbarButton15, *ToolbarButton14, *ToolbarButton12;
    QToolButton *ToolbarButton4, *ToolbarButton3, *ToolbarButton1;

    // Main menu.
    QMenuBar* MainMenu1;
    QAction* Minimize1;
    QMenu *File1, *Vie1, *help1;
    QAction* Exit1;
    QAction *EmptyToolbar1, *N4, *ExplorerToolbar1, *MiscBar1, *ToolsToolbar1;
    QAction *Contents1, *About1;

    // Tray icon and its menu: the main window's commands while the window is hidden.
    ui::TTrayIcon* TrayIcon1;
    QMenu* TrayMenu1;
    QAction *ShowWindow1, *VelmLaunchToolbar1, *VelmLaunchExplorer1, *VelmLaunchControlPanel1;
    QMenu* Clear1;
    QAction *RecycleBin1, *Documents1;
    QAction *Calculator1, *Alarm1, *CleanDisk1;
    QMenu* UserDefined1;
    QAction* Modify1;
    QAction *UserDefined11, *UserDefined21, *UserDefined31, *UserDefined41;
    QAction* CloseProgram1;

private:
    platform::Registry& registry_;

public:
    // Components.
    QTimer* Timer2;
    TZuradiAppPath ZuradiAppPath1;
    TAMReg AMReg1;
    TShortcuts Shortcuts1;
    tools::TCalcDialog* CalcDialog1;
    tools::TSimpleCalcDialog* SimpleCalcDialog1;

    // Starts a command the way every launch of this window does: through the program-start
    // service; a fixed command whose desktop program is missing is explained to the user.
    unsigned startProgram(const std::string& commandLine, int showCommand);
    // Starts program slot 1 to 4 with the command of the last load; an empty slot starts
    // nothing.
    void launchSlot(int slot);
    const std::string& launchCommand(int slot) const { return launchCommands_.at(slot - 1); }
    // Whether the desktop shows tray icons, the way back to a hidden main window.
    bool trayAvailable() const { return trayAvailable_(); }

public slots:
    void FormCreate();
    void Timer2Timer();

    // Tool windows.
    void Button11Click();
    void Button12Click();
    void Button10Click();
    void Button1Click();
    void Button16Click();
    void Button17Click();
    void ToolbarButton4Click();
    void ToolbarButton5Click();
    void Clock1Alarm();

    // Program slots.
    void Ud1Click();
    void Ud2Click();
    void Ud3Click();
    void UD4Click();

    // Desktop actions.
    void ToolbarButton7Click();
    void ToolbarButton6Click();
    void ToolbarButton10Click();
    void ToolbarButton11Click();
    void Button3Click();
    void ToolbarButton8Click();
    void Button8Click();
    void ToolbarButton9Click();
    void Button14Click();

    // Tray and Velm Launch toolbar.
    void Minimize1Click();
    void Button13Click();
    void ToolbarButton1Click();
    void ToolbarButton3Click();
    void CheckBox1Click();
    void ShowWindow1Click();
    void VelmLaunchToolbar1Click();
    void Modify1Click();
    void UserDefined11Click();
    void UserDefined21Click();
    void UserDefined31Click();
    void UserDefined41Click();
    void CloseProgram1Click();

    // This window's own commands.
    void Clock1Click();
    void Clock1DblClick();
    void EmptyToolbar1Click();
    void N4Click();
    void ExplorerToolbar1Click();
    void MiscBar1Click();
    void ToolsToolbar1Click();
    void Contents1Click();
    void About1Click();
    void Exit1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls(QWidget* client);
    void createToolbars();
    void createMenu();
    void createTrayMenu();
    void createTrayIcon();
    void openSlotEditor();
    void applyStoredProperties();
    QToolBar* addToolbar(const char* name, const QString& caption, int buttons);
    void toggleToolbar(QToolBar* toolbar, QAction* item);
    // Shows the refusal and says so while this program has the desktop's panels hidden.
    bool refusedWhileTaskbarHidden();

    platform::ProgramStarter startProgram_;
    // The desktop's panels, hidden and shown by Button8 (X11 only).
    std::unique_ptr<platform::DesktopPanels> panels_;
    std::function<bool()> trayAvailable_;
    // What each slot launches: a copy of its command, made by the load.
    std::array<std::string, 4> launchCommands_;
};

} // namespace velm::app
