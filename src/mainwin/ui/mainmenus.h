#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QMenu;

namespace vl {

class MDI;
class PopMenu;

// The main window's menu bar and the buttons of its top band: what each item runs, which items this build and
// this machine can run, the enabling of the Tools, Zoom and Window menus as they open, and the Window menu's
// list of open windows.
class MainMenus : public QObject
{
    Q_OBJECT
public:
    // Builds the menu bar of frame; the help text of the item under the pointer goes to statusLabel.
    MainMenus(MDI &frame, QLabel *statusLabel);

private:
    // A menu item and what it runs.
    struct MenuCommand
    {
        const char *item;
        const char *form; // the window it opens through the window factory; nullptr for none
        std::function<void(MainMenus &)> run;
    };
    static const QList<MenuCommand> &menuCommands();

    void wireMenus();
    void wireToolbarButtons();
    void wireMenuOpening();
    void runMenuItem(const QString &item);
    void refreshOpenable();
    void runProgram(const QString &item);
    void fillWindowList(QMenu *menu);
    void EnableMnuTools();
    void EnableMnuZoom();
    void EnableMnuWindow();

    MDI &m_frame;
    PopMenu *m_popMenu = nullptr;
    QHash<QString, QString> m_programs; // Run item -> program found on the path
    QList<QAction *> m_windowList;      // the Window menu's entries of the open child windows
};

} // namespace vl
