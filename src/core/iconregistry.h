#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace vl {

// The program's image lists: IL16 (16-pixel pictures of menus, toolbars, lists and trees), IL32 (32-pixel
// pictures of header bands and notices), ILMedia (16-pixel drive pictures, file icons behind them)
// and ILRadar (the four 16-pixel frames of the CD radar button).
enum class ImageList { IL16, IL32, ILMedia, ILRadar };

// Pictures by the keys the windows ask for. A key the list lacks gives a null picture, and the asking
// window goes on without one.
class IconRegistry
{
public:
    static QPixmap picture(ImageList list, const QString &key);
    static QIcon icon(ImageList list, const QString &key);
    static bool contains(ImageList list, const QString &key);
    // Keys in list order.
    static QStringList keys(ImageList list);
    // 1-based position of a key in its list; 0 when absent.
    static int index(ImageList list, const QString &key);
};

} // namespace vl
