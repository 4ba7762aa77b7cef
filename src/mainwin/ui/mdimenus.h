#pragma once

#include <QList>
#include <QString>

class QMenuBar;
class QObject;

namespace vl {

class PopMenu;

// One item of the main window's menu bar: its name, the menu it sits in (empty for the menus of the bar),
// its caption ("-" for a separator), its IL16 picture and help text, and whether it starts disabled.
struct MdiMenuItem
{
    const char16_t *name;
    const char16_t *parent;
    const char16_t *caption;
    const char16_t *image;
    const char16_t *help;
    bool disabled;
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
// caption, whether it starts disabled, and the menu item it runs (or, for a drop-down, the submenu it shows).
struct MdiToolbarButton
{
    const char16_t *toolbar;
    const char16_t *key;
    MdiButtonStyle style;
    const char16_t *image;
    const char16_t *tooltip;
    const char16_t *caption;
    bool disabled;
    const char16_t *item;
};

const QList<MdiToolbarButton> &mdiToolbarButtons();

// Builds the menu bar from the table: every item an action named after it (a submenu also a QMenu of that
// name); pictures and help texts go to the popup-menu control.
void buildMdiMenus(QMenuBar *bar, PopMenu *popMenu);

} // namespace vl
