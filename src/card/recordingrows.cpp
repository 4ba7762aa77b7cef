/*
 * Builds the recordings list of a composer's or performer's card and the short name texts that go
 * with it. RecordingRows picks the function for the card's kind, and both choices end in
 * recordingRows, which differs only in the link table it reads. That function first collects the
 * performers of all listed recordings, then reads the recordings and joins the two by RecID.
 * PerformersLine formats the names both there and for a single recording in RecPerformersNames, so
 * the two places show the same line.
 */
#include "card/recordingrows.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/values/vbhelpers.h"

#include <QHash>

namespace vl {

namespace {

// Link table and its id column of the two kinds that have a recordings panel.
struct RecLink
{
    const char *table;
    const char *idColumn;
};

QList<ItemListRow> recordingRows(Connection &cn, qint32 id, RecLink link)
{
    // Table and column names cannot be bound as query parameters, so they are joined into the text
    // and must come from fixed literals, as the two callers pass them. The id is bound.
    const QString table = QLatin1String(link.table);
    const QString where =
        QStringLiteral(" WHERE ") + table + QLatin1Char('.') + QLatin1String(link.idColumn) + QStringLiteral(" = ?");

    // The performers lines of all the recordings at once.
    QHash<qint32, QStringList> performers;
    {
        // For a performer's card the subquery reads PfrOnRec again in its own scope, so the outer
        // query still returns all performers of those recordings, not just the card's own. IN also
        // keeps a recording that is linked twice from doubling its names.
        Recordset rs = cn.query(QStringLiteral("SELECT PfrOnRec.RecID, Pfr.PfrLname FROM PfrOnRec "
                                               "INNER JOIN Pfr ON Pfr.PfrID = PfrOnRec.PfrID "
                                               "WHERE PfrOnRec.RecID IN (SELECT ")
                                    + table + QStringLiteral(".RecID FROM ") + table + where
                                    + QStringLiteral(") ORDER BY PfrOnRec.RecID, PfrOnRec.Pos, Pfr.PfrLname"),
                                {id});
        while (rs.next())
            performers[qint32(rs.integer(0))].append(rs.text(1));
    }

    Recordset rs = cn.query(QStringLiteral("SELECT Rec.RecID, Rec.RecTitle, Labels.LabelName, Rec.ProdNbr, "
                                           "Supports.SupportType, Sources.SourceType, Rec.Rating, Rec.Notes, "
                                           "Supports.IconName FROM ")
                                + table + QStringLiteral(" INNER JOIN Rec ON Rec.RecID = ") + table
                                + QStringLiteral(".RecID "
                                                 "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
                                                 "LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID "
                                                 "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID")
                                + where + QStringLiteral(" ORDER BY Rec.RecTitle"),
                            {id});
    QList<ItemListRow> rows;
    while (rs.next()) {
        ItemListRow row;
        row.id = qint32(rs.integer(0));
        row.tag = QString::number(row.id);
        row.icon = rs.text(8);
        row.texts.reserve(8);
        row.texts << rs.text(1);
        row.texts << PerformersLine(performers.value(row.id));
        // Columns 2 to 7 already stand in display order, from label to notes. With the title and
        // the performers line they make eight texts, so reordering the SELECT changes the list's
        // columns.
        for (int c = 2; c <= 7; ++c)
            row.texts << rs.text(c);
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace

QList<ItemListRow> CpsRecInLv(Connection &cn, qint32 cpsId)
{
    return recordingRows(cn, cpsId, {"CpsOnRec", "CpsID"});
}

QList<ItemListRow> PfrRecInLv(Connection &cn, qint32 pfrId)
{
    return recordingRows(cn, pfrId, {"PfrOnRec", "PfrID"});
}

QList<ItemListRow> RecordingRows(Connection &cn, qint32 id, CardKind kind)
{
    // Recordings and custom items have no recordings list and fall through to the empty result.
    switch (kind) {
    case CardKind::Cps:
        return CpsRecInLv(cn, id);
    case CardKind::Pfr:
        return PfrRecInLv(cn, id);
    case CardKind::Rec:
    case CardKind::UserDef:
        break;
    }
    return {};
}

QString RecordingsHeader(qsizetype rows)
{
    return QStringLiteral("Title (") + QString::number(rows) + QLatin1Char(')');
}

// Works in the same way as CompOnRecPfrLine but replaces pairs of blanks: "A" and "B" become "A
// B" after the trim, the first two blanks turn into " / " and the third stays, giving "A /  B".
QString PerformersLine(const QStringList &lastNames)
{
    QString s;
    for (const QString &name : lastNames)
        s += name + QStringLiteral("   ");
    return vb::Trim(s).replace(QStringLiteral("  "), QStringLiteral(" / "));
}

QString RecPerformersNames(Connection &cn, qint32 recId)
{
    Recordset rs = cn.query(QStringLiteral("SELECT Pfr.PfrLname FROM Pfr "
                                           "INNER JOIN PfrOnRec ON Pfr.PfrID = PfrOnRec.PfrID "
                                           "WHERE PfrOnRec.RecID = ? ORDER BY PfrOnRec.Pos, Pfr.PfrLname"),
                            {recId});
    QStringList names;
    while (rs.next())
        names << rs.text(0);
    return PerformersLine(names);
}

QString CpsDisplayName(Connection &cn, qint32 cpsId, bool withYears)
{
    Recordset rs = cn.query(QStringLiteral("SELECT CpsFname, CpsLname, CpsY FROM Cps WHERE CpsID = ?"), {cpsId});
    if (!rs.next())
        return {};
    // The final trim removes the blanks left by an empty first name or empty years, so " Last"
    // comes back as "Last".
    QString s = rs.text(0) + QLatin1Char(' ') + rs.text(1);
    if (withYears)
        s += QStringLiteral("   ") + rs.text(2);
    return vb::Trim(s);
}

} // namespace vl
