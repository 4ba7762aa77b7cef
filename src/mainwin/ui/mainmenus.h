#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMainWindow;
class QMdiArea;
class QMenu;
class QProcess;

namespace vl {

class ICardMenuEnabling;
class IChildWindows;
class PopMenu;
struct MainWinActions;

// What the main window's menu bar and the buttons of its top band run, which items this build and this machine
// can run, the enabling of the Tools and Window menus as they open, and the Window menu's list of open windows.
class MainMenus : public QObject
{
    Q_OBJECT
public:
    // Wires the menus of window, built into actions; the help text of the item under the pointer goes to
    // statusLabel. area holds the child windows the Window menu arranges.
    MainMenus(QMainWindow &window, QMdiArea &area, const MainWinActions &actions, IChildWindows &children,
              ICardMenuEnabling &cardMenus, QLabel *statusLabel);

private:
    // A menu item and what it runs.
    struct MenuCommand
    {
        QAction *MainWinActions::*item;
        const char *form; // the window it opens through the window factory; nullptr for none
        std::function<void(MainMenus &)> run;
    };
    static const QList<MenuCommand> &menuCommands();

    void wireMenus();
    void wireMenuOpening();
    void runCommand(const MenuCommand &c);
    void refreshOpenable();
    void runProgram(QAction *item);
    void fillWindowList(QMenu *menu);
    void EnableMnuTools();
    void EnableMnuWindow();

    QMainWindow &m_window;
    QMdiArea &m_area;
    const MainWinActions &m_actions;
    IChildWindows &m_children;
    ICardMenuEnabling &m_cardMenus;
    PopMenu *m_popMenu = nullptr;
    QHash<QAction *, QString> m_programs; // Run item -> program found on the path
    QList<QAction *> m_windowList;        // the Window menu's entries of the open child windows
    QPointer<QProcess> m_volume;          // the volume control we started
};

} // namespace vl
