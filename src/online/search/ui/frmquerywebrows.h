#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

// Rows of the online search window's lists: check marks, the role icon, the numeric tag, the value colour.
namespace querywebrows {

inline const QColor kBlue(0, 0, 255);
inline const QColor kDarkRed(128, 0, 0);

QTreeWidgetItem *addRow(QTreeWidget *lv, const QStringList &texts, bool checkable);
bool checked(const QTreeWidgetItem *it);
void setAllChecked(QTreeWidget *lv, bool on);
void setRole(QTreeWidgetItem *it, const QString &role);
QString roleOf(const QTreeWidgetItem *it);
void setRowColour(QTreeWidgetItem *it, const QColor &colour);
// Every row's value cleared, unchecked and untagged; the captions stay.
void ClearDataRows(QTreeWidget *lv);
void AddDataRows(QTreeWidget *lv, bool checkable);
void setNumericTag(QTreeWidgetItem *it, qint32 id);
qint32 numericTag(const QTreeWidgetItem *it);

} // namespace querywebrows
} // namespace vl
