#pragma once

#include <QList>
#include <QString>

namespace vl {

class Connection;

// One document row of a card, as the card report reads it.
struct CardDocument
{
    qint32 ID = 0; // CardID, the name of the document file
    QString Title;
    qint32 OrderNbr = 0;
};

// The LabelID of a recording, 0 when it has none. Throws DbError.
qint32 RecordingLabelId(Connection &cn, qint32 recId);

} // namespace vl
