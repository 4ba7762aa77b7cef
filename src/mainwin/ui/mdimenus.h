#pragma once

#include "mainwin/ui/mainwinactions.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QMenuBar;
class QToolBar;
class QWidget;

namespace vl {

// One item of the main window's menu bar: its name, the menu it sits in (empty for the menus of the bar),
// its caption ("-" for a separator), its IL16 picture and help text, whether it starts disabled, and the
// members of MainWinActions its action and, for a menu, its QMenu fill.
struct MdiMenuItem
{
    const char16_t *name;
    const char16_t *parent;
    const char16_t *caption;
    const char16_t *image;
    const char16_t *help;
    bool disabled;
    QAction *MainWinActions::*action = nullptr;
    QMenu *MainWinActions::*menu = nullptr;
};

const QList<MdiMenuItem> &mdiMenuItems();

// A toolbar of the top band: its name, the caption printed before it (none for an empty text) and the row it
// sits in (1 or 2).
struct MdiToolbar
{
    const char16_t *name;
    const char16_t *caption;
    int row;
};

// The toolbars in the order they are built.
const QList<MdiToolbar> &mdiToolbars();

enum class MdiButtonStyle { Normal, Check, DropDown, Placeholder, Separator };

// A button of a top-band toolbar: its key, style, picture (from ILRadar on the radar bar, else IL16), tooltip,
// caption, whether it starts disabled, the menu item it runs (or, for a drop-down, the submenu it shows) and the
// member of MainWinActions the button fills, for those the parts drive.
struct MdiToolbarButton
{
    const char16_t *toolbar;
    const char16_t *key;
    MdiButtonStyle style;
    const char16_t *image;
    const char16_t *tooltip;
    const char16_t *caption;
    bool disabled;
    QAction *MainWinActions::*item = nullptr;
    QMenu *MainWinActions::*menu = nullptr;
    QAction *MainWinActions::*button = nullptr;
};

const QList<MdiToolbarButton> &mdiToolbarButtons();

// Builds the menu bar from the table: every item an action named after it (a submenu also a QMenu of that
// name plus "Menu"), each filling its members of actions.
void buildMdiMenus(QMenuBar &bar, MainWinActions &actions);
// Adds the buttons of the table to the toolbars of the top band, found by their table names; a placeholder
// holds the widget that editor gives for its key. A button runs its menu item, a drop-down shows its
// submenu. Needs the menus built.
void buildMdiToolbarButtons(const QHash<QString, QToolBar *> &bars,
                            const std::function<QWidget *(const QString &)> &editor, MainWinActions &actions);

} // namespace vl
