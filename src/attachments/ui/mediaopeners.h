#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace vl {

// The media and web-link windows, modal over owner.
// The link editor; the link's id after it closed (0 when a new link was not saved).
qint32 openNewWeb(QWidget *owner, qint32 relatedId, const QString &kind, const QString &title, qint32 webId);
// The media path updater on the selected rows (ids with their folders), on every row when ids is empty;
// true once OK was pressed.
bool openMediaPath(QWidget *owner, const QList<qint32> &ids, const QStringList &folders);
// The file properties window.
void openFileInfo(QWidget *owner, const QString &path);

} // namespace vl
