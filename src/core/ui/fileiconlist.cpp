/*
 * Gives the rows of a media list their file icons and adds each icon to the shared image list
 * once. AddFileItemWithIcon makes a row and passes it to SetItemFileIcon, which looks the file up,
 * adds its icon under a key made from the icon index if that key is new, and notes the key in the
 * row. ClearFileIcons takes the file icons out of the image list and blanks the rows.
 */
#include "core/ui/fileiconlist.h"

#include "winutil/fileicons.h"

#include <QTreeWidget>

namespace vl {

QIcon KeyedImageList::icon(const QString &key) const
{
    for (const auto &item : m_items)
        if (item.first == key)
            return item.second;
    return {};
}

bool IconKeyMissing(const IKeyedImages &images, int iconIndex)
{
    const QString key = fileIconKey(iconIndex);
    for (int i = 0; i < images.count(); ++i)
        if (images.keyAt(i) == key)
            return false;
    return true;
}

bool SetItemFileIcon(QTreeWidgetItem *item, const QString &path, QString &typeName, IKeyedImages &images)
{
    if (!item)
        return false;
    FileShellInfo info;
    if (!queryFileInfo(path, info))
        return false;
    // An index of 0 or less falls through to the "Dummy" image and returns false, with typeName
    // left as it was.
    if (info.iconIndex > 0) {
        const QString key = fileIconKey(info.iconIndex);
        if (IconKeyMissing(images, info.iconIndex))
            images.add(key, info.icon);
        item->setIcon(0, images.icon(key));
        item->setData(0, LvIconKeyRole, key);
        typeName = info.typeName.trimmed();
        return true;
    }
    const QString dummy = QStringLiteral("Dummy");
    item->setIcon(0, images.icon(dummy));
    item->setData(0, LvIconKeyRole, dummy);
    return false;
}

void AddFileItemWithIcon(QString folder, const QString &fileName, const QString &text, const QString &keyPrefix,
                         QTreeWidget *lv, IKeyedImages &images)
{
    if (!lv)
        return;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    auto *item = new QTreeWidgetItem(lv, QStringList{text});
    item->setData(0, LvTagRole, QString(keyPrefix + fileName));
    QString typeName;
    SetItemFileIcon(item, folder + fileName, typeName, images);
}

void ClearFileIcons(QTreeWidget *lv, IKeyedImages &images)
{
    // Backwards, so a removal doesn't shift the indexes still to visit: with 10 images it removes
    // 9, 8 and 7 and keeps 0 to 6.
    for (int i = images.count() - 1; i >= FixedMediaImages; --i)
        images.removeAt(i);
    if (!lv)
        return;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lv->topLevelItem(i);
        item->setIcon(0, QIcon());
        item->setData(0, LvIconKeyRole, QVariant());
    }
}

} // namespace vl
