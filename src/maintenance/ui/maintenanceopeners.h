#pragma once

#include <QString>

class QWidget;

namespace vl {

// The maintenance windows, each a fresh instance modal over owner.
void openAlign(QWidget *owner);
// MustRestart once the window has closed.
bool openCleanup(QWidget *owner);
void openStat(QWidget *owner);
// tipo "Work", id the composer; a composer without works gets a message instead of the window.
void openMassChanges(QWidget *owner, const QString &tipo, qint32 id);
// kind: ItemKind; true once a migration was committed.
bool openMigrate(QWidget *owner, qint16 kind, qint32 idFrom, const QString &name);

} // namespace vl
