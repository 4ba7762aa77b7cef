#pragma once

#include "core/ui/listrows.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <utility>

class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

// A keyed image list in order, as the media list's icons need it (the main window's media image list).
class IKeyedImages
{
public:
    virtual ~IKeyedImages() = default;
    virtual int count() const = 0;
    virtual QString keyAt(int index) const = 0;
    virtual QIcon icon(const QString &key) const = 0;
    virtual void add(const QString &key, const QIcon &icon) = 0;
    virtual void removeAt(int index) = 0;
};

// A plain keyed image list.
class KeyedImageList : public IKeyedImages
{
public:
    int count() const override { return int(m_items.size()); }
    QString keyAt(int index) const override { return m_items.at(index).first; }
    QIcon icon(const QString &key) const override;
    void add(const QString &key, const QIcon &icon) override { m_items.append({key, icon}); }
    void removeAt(int index) override { m_items.removeAt(index); }

private:
    QList<std::pair<QString, QIcon>> m_items;
};

// The fixed images at the head of the media image list; file icons follow them.
constexpr int FixedMediaImages = 7;

void AddFileItemWithIcon(QString folder, const QString &fileName, const QString &text, const QString &keyPrefix,
                         QTreeWidget *lv, IKeyedImages &images);
void ClearFileIcons(QTreeWidget *lv, IKeyedImages &images);
bool SetItemFileIcon(QTreeWidgetItem *item, const QString &path, QString &typeName, IKeyedImages &images);
bool IconKeyMissing(const IKeyedImages &images, int iconIndex);

} // namespace vl
