#pragma once

#include <QList>
#include <QString>

namespace vl {

class Connection;

// A work of a composer as a picking list shows it, with the catalogue genre and main work it belongs to.
struct ChooserWork
{
    qint32 compId = 0;
    QString title;
    QString number;
    bool inCollection = false;
    qint32 cpsGenreId = 0;
    qint32 mainWorkId = 0;
};

// A composer's works by number (as text), then title, and the composer's catalogue prefix ("Opus" when
// it has none).
struct ChooserWorks
{
    QString prefix;
    QList<ChooserWork> rows;
};

ChooserWorks LoadChooserWorks(Connection &cn, qint32 cpsId);

} // namespace vl
