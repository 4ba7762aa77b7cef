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

// A band of buttons at the top of the main window, with the caption before its buttons.
struct MdiBand
{
    const char16_t *name;
    const char16_t *caption;
};

const QList<MdiBand> &mdiBands();

// A button of the main window's top band: the toolbar it sits on, the menu item it runs and its key.
struct MdiBandButton
{
    const char16_t *toolbar;
    const char16_t *item;
    const char16_t *key;
};

const QList<MdiBandButton> &mdiBandButtons();

// Builds the menu bar from the table: every item an action named after it (a submenu also a QMenu of that
// name); pictures and help texts go to the popup-menu control.
void buildMdiMenus(QMenuBar *bar, PopMenu *popMenu);

} // namespace vl
