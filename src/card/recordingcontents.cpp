/*
 * Turns one recording into the rows its card shows (specifications, artists, works and tracks) and
 * holds the text and logo helpers that go with them. Each list function takes a connection and a
 * RecID, runs its own queries, reads the columns by their position in the SELECT and returns
 * finished rows, so nothing is kept between calls. Rows and cells carry database keys beside the
 * visible text, and CountArtists reads the artists' kinds back from such tags. Row order comes
 * from the ORDER BY clauses, and the disc headings depend on it.
 */
#include "card/recordingcontents.h"

#include "card/cardkind.h"
#include "core/cardkeys.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/values/vbhelpers.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

namespace vl {

namespace {

// The stored date-time as the user's short date, then the time unless it is midnight; a text that is no
// date is shown as stored.
QString generalDateText(const QString &stored)
{
    if (stored.isEmpty())
        return stored;
    QDateTime dt = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A value without a time part fails the first format and is read here as a date at midnight.
    // If the date cannot be read either, the result is invalid and the next test returns the
    // stored text.
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(stored, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!dt.isValid())
        return stored;
    const QLocale locale;
    QString text = locale.toString(dt.date(), QLocale::ShortFormat);
    // Midnight counts as "no time", so "2004-03-15 00:00:00" and "2004-03-15" both show the date
    // alone.
    if (dt.time() != QTime(0, 0)) {
        QString format = locale.timeFormat(QLocale::ShortFormat);
        // A short time format without seconds gets them after the minutes: "HH:mm" becomes
        // "HH:mm:ss". A format that already contains an "s" is left alone, otherwise the seconds
        // would appear twice.
        if (!format.contains(QLatin1Char('s')))
            format.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
        text += QLatin1Char(' ') + locale.toString(dt.time(), format);
    }
    return text;
}

ItemListRow specRow(const char *caption, const QString &value)
{
    ItemListRow row;
    row.texts << QString::fromLatin1(caption) << value;
    return row;
}

} // namespace

RecSpecs RecSpecsInLv(Connection &cn, qint32 recId)
{
    // LEFT JOINs keep the recording's row when it has no label, source or support; inner joins
    // would make such a recording look missing. The reads below use column positions, so a new
    // field belongs at the end of the SELECT, or the later indexes must move with it.
    Recordset rs = cn.query(QStringLiteral("SELECT Rec.ProdNbr, Rec.Rating, Rec.Notes, Rec.Barcode, Rec.LocationCode, "
                                           "Rec.UnitsNbr, Rec.Spars, Rec.RelDate, Rec.Price, Rec.RefRec, Rec.AddDate, "
                                           "Rec.ModDate, Rec.LabelID, Labels.LabelName, Supports.SupportType, "
                                           "Supports.IconName, Sources.SourceType "
                                           "FROM Rec "
                                           "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
                                           "LEFT JOIN Sources ON Sources.SourceID = Rec.SourceID "
                                           "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID "
                                           "WHERE Rec.RecID = ?"),
                            {recId});
    RecSpecs specs;
    // With `found` still false the caller can tell a missing recording from one whose fields are
    // blank.
    if (!rs.next())
        return specs;
    specs.found = true;
    specs.labelId = qint32(rs.integer(12));

    ItemListRow support = specRow("SUPPORT:", rs.text(14));
    support.tag = rs.text(15);
    // The empty first ListCell stands for the caption column, so the support's picture lands
    // beside the value. The same icon name is also kept as the row's tag.
    support.cells = {ListCell(), ListCell{QString(), support.tag, false, QColor()}};
    // This row has no value text: a heart in the value cell marks a true RefRec, and the cell
    // stays blank otherwise.
    ItemListRow reference = specRow("REFERENCE:", QString());
    if (rs.boolean(9))
        reference.cells = {ListCell(), ListCell{QString(), QStringLiteral("heart"), false, QColor()}};

    // Rows are listed in display order, and a blank value keeps its row, so the count stays at
    // fifteen. UNITS tests for null so that an unset number is blank while a stored 0 shows "0".
    // The release date is shown as stored; only the added and modified dates go through
    // generalDateText.
    specs.rows = {specRow("LABEL:", rs.text(13)),
                  specRow("PROD. #:", rs.text(0)),
                  support,
                  specRow("BARCODE:", rs.text(3)),
                  specRow("LOCAT. #:", rs.text(4)),
                  specRow("SOURCE:", rs.text(16)),
                  specRow("UNITS:", rs.isNull(5) ? QString() : QString::number(rs.integer(5))),
                  specRow("SPARS:", rs.text(6)),
                  specRow("REL. DATE:", rs.text(7)),
                  specRow("PRICE:", rs.text(8)),
                  specRow("RATING:", rs.text(1)),
                  reference,
                  specRow("NOTES:", rs.text(2)),
                  specRow("ADDED:", generalDateText(rs.text(10))),
                  specRow("MODIFIED:", generalDateText(rs.text(11)))};
    return specs;
}

QList<ItemListRow> RecArtistsInLv(Connection &cn, qint32 recId)
{
    QList<ItemListRow> rows;
    // Both queries below build their rows here, so composers and performers differ only by kind.
    // The kind goes into the tag, for example 12 and "Cps" give "12#Cps", and also picks the icon.
    const auto add = [&rows](qint64 id, const QString &text, const QString &kind) {
        ItemListRow row;
        row.id = qint32(id);
        row.texts << text;
        row.tag = CardKey(row.id, kind);
        row.icon = KindToListKey(kind);
        rows.append(std::move(row));
    };
    {
        // Composers come in the rowid order of their links, while performers further down are
        // sorted by their position on the recording.
        Recordset rs = cn.query(QStringLiteral("SELECT Cps.CpsID, Cps.CpsLname, Cps.CpsFname, Cps.CpsY FROM Cps "
                                               "INNER JOIN CpsOnRec ON Cps.CpsID = CpsOnRec.CpsID "
                                               "WHERE CpsOnRec.RecID = ? ORDER BY CpsOnRec.rowid"),
                                {recId});
        while (rs.next())
            add(rs.integer(0), FormatName(rs.text(1), rs.text(2), rs.text(3)), QStringLiteral("Cps"));
    }
    Recordset rs = cn.query(QStringLiteral("SELECT Pfr.PfrID, Pfr.PfrLname, Pfr.PfrFname FROM Pfr "
                                           "INNER JOIN PfrOnRec ON Pfr.PfrID = PfrOnRec.PfrID "
                                           "WHERE PfrOnRec.RecID = ? ORDER BY PfrOnRec.Pos, Pfr.PfrLname"),
                            {recId});
    while (rs.next())
        add(rs.integer(0), FormatNameDates(rs.text(1), rs.text(2), {}, {}), QStringLiteral("Pfr"));
    return rows;
}

// Answers yes or no rather than giving a number. An empty list is false, and so is a list of
// several composers without a performer.
bool CountArtists(const QList<ItemListRow> &artists)
{
    bool cps = false;
    bool pfr = false;
    for (const ItemListRow &row : artists) {
        const QString kind = TipoFromKey(row.tag);
        cps = cps || kind == QLatin1String("Cps");
        pfr = pfr || kind == QLatin1String("Pfr");
    }
    return cps && pfr;
}

// "Title", "67", "Opus" and "Finale" give "Title   Opus 67  (Finale)": the two blanks before the
// bracket are the fixed one and the excerpt's own. The result is not trimmed, so a work with
// neither number nor excerpt ends in four blanks.
QString RecWorkText(const QString &title, const QString &compNbr, const QString &catAcr, const QString &extrait)
{
    const QString catalogue = compNbr.isEmpty() ? QString() : vb::Trim(catAcr + QLatin1Char(' ') + compNbr);
    const QString excerpt = extrait.isEmpty() ? QString() : QStringLiteral(" (") + extrait + QLatin1Char(')');
    return title + QStringLiteral("   ") + catalogue + QLatin1Char(' ') + excerpt;
}

// "X, A" and "Y, B" become "X, A   Y, B   ", lose the trailing blanks in the trim, and end as "X,
// A / Y, B". Trimming must come before the replacement, or the line would end in a separator. No
// names give an empty line.
QString CompOnRecPfrLine(const QStringList &names)
{
    QString s;
    for (const QString &name : names)
        s += name + QStringLiteral("   ");
    return vb::Trim(s).replace(QStringLiteral("   "), QStringLiteral(" / "));
}

QString CompOnRecPfrNames(Connection &cn, qint32 compOnRecId, qint32 recId)
{
    // The join to PfrOnRec supplies the position to sort by, and it also limits the line to
    // performers who are linked to the recording itself as well as to the work.
    Recordset rs = cn.query(QStringLiteral("SELECT Pfr.PfrLname, Pfr.PfrFname "
                                           "FROM (Pfr "
                                           "INNER JOIN CompOnRecPfr ON Pfr.PfrID = CompOnRecPfr.PfrID) "
                                           "INNER JOIN PfrOnRec ON Pfr.PfrID = PfrOnRec.PfrID "
                                           "WHERE CompOnRecPfr.CompOnRecID = ? AND PfrOnRec.RecID = ? "
                                           "ORDER BY PfrOnRec.Pos"),
                            {compOnRecId, recId});
    QStringList names;
    while (rs.next())
        names << FormatNameDates(rs.text(0), rs.text(1), {}, {});
    return CompOnRecPfrLine(names);
}

QList<ItemListRow> RecContentsInLv(Connection &cn, qint32 recId)
{
    // The performers of every work on the recording at once, in the recording's order.
    QHash<qint32, QStringList> performers;
    {
        Recordset rs = cn.query(QStringLiteral("SELECT CompOnRecPfr.CompOnRecID, Pfr.PfrLname, Pfr.PfrFname "
                                               "FROM CompOnRec "
                                               "INNER JOIN CompOnRecPfr "
                                               "ON CompOnRecPfr.CompOnRecID = CompOnRec.CompOnRecID "
                                               "INNER JOIN Pfr ON Pfr.PfrID = CompOnRecPfr.PfrID "
                                               "INNER JOIN PfrOnRec ON PfrOnRec.PfrID = Pfr.PfrID "
                                               "AND PfrOnRec.RecID = CompOnRec.RecID "
                                               "WHERE CompOnRec.RecID = ? "
                                               "ORDER BY CompOnRecPfr.CompOnRecID, PfrOnRec.Pos"),
                                {recId});
        // Rows arrive sorted by position within each work, so appending keeps every work's names
        // in the recording's order.
        while (rs.next())
            performers[qint32(rs.integer(0))].append(FormatNameDates(rs.text(1), rs.text(2), {}, {}));
    }

    Recordset rs = cn.query(QStringLiteral("SELECT CompOnRec.Pos, CompOnRec.CompOnRecID, CompOnRec.ExtraitName, "
                                           "Cps.CpsID, Cps.CpsLname, Cps.CpsFname, Cps.CpsY, Cps.CatAcr, "
                                           "Compositions.CompID, Compositions.CompTitle, Compositions.CompNbr "
                                           "FROM Cps "
                                           "INNER JOIN (Compositions "
                                           "INNER JOIN CompOnRec ON Compositions.CompID = CompOnRec.CompID) "
                                           "ON Cps.CpsID = CompOnRec.CpsID "
                                           "WHERE CompOnRec.RecID = ? ORDER BY CompOnRec.Pos"),
                            {recId});
    QList<ItemListRow> rows;
    while (rs.next()) {
        ItemListRow row;
        row.id = qint32(rs.integer(1));
        // The fallback acronym shows only together with a number, since RecWorkText drops the
        // whole catalogue part when CompNbr is empty.
        const QString catAcr = rs.text(7).isEmpty() ? QStringLiteral("Opus") : rs.text(7);
        // A work without performers has no entry in the hash; value() then gives an empty list and
        // the fourth text is empty.
        row.texts << rs.text(0) << FormatName(rs.text(4), rs.text(5), rs.text(6))
                  << RecWorkText(rs.text(9), rs.text(10), catAcr, rs.text(2))
                  << CompOnRecPfrLine(performers.value(row.id));
        // Cells match the texts by index: none for the position, then the CpsID behind the
        // composer and the CompID behind the work text.
        row.cells = {ListCell(), ListCell{rs.text(3), {}, false, {}}, ListCell{rs.text(8), {}, false, {}}};
        rows.append(std::move(row));
    }
    return rows;
}

QList<ItemListRow> RecTracksInLv(Connection &cn, qint32 recId, bool withIcons)
{
    Recordset rs = cn.query(QStringLiteral("SELECT Disc, TrackNbr, TrackName, TrackLen FROM Tracks "
                                           "WHERE RecID = ? ORDER BY Disc, TrackNbr"),
                            {recId});
    QList<ItemListRow> rows;
    std::optional<qint64> disc;
    while (rs.next()) {
        const qint64 d = rs.integer(0);
        // An unset optional differs from any number, so the first track always opens a heading,
        // even on disc 0. Later headings rely on the sort by Disc. Two tracks on disc 1 and one on
        // disc 2 give five rows, so a row index is not a track index.
        if (disc != d) {
            disc = d;
            ItemListRow heading;
            heading.texts << QString() << QStringLiteral("DISC ") + QString::number(d) << QString();
            heading.cells = {ListCell(), ListCell{{}, {}, true, QColor(0, 0, 255)}};
            rows.append(std::move(heading));
        }
        ItemListRow track;
        // The id is the disc, so all tracks of one disc share it; the track number is only in the
        // first text.
        track.id = qint32(d);
        track.texts << rs.text(1) << rs.text(2) << rs.text(3);
        if (withIcons)
            track.icon = QStringLiteral("Track");
        rows.append(std::move(track));
    }
    return rows;
}

// Scales in proportion and centres the result. A logo of 1350 x 900 becomes 1400 x 933.3 at left
// 200, top 433.3; one of 1000 x 2000 becomes 700 x 1400 at left 550, top 200. Smaller logos keep
// their size.
LogoRect FitLabelLogo(double w, double h)
{
    // The width test is at 1300 while the target is 1400: a logo between the two is enlarged.
    if (w > 1300) {
        h = h * 1400 / w;
        w = 1400;
    }
    // This has to test the height after the width step, which can push it over the limit: 1350 x
    // 1380 first becomes 1400 x 1431.1, then about 1369.6 x 1400.
    if (h > 1400) {
        w = w * 1400 / h;
        h = 1400;
    }
    return {(1800 - w) / 2, (1800 - h) / 2, w, h};
}

// Only builds the path, without an extension and without checking that the file exists: folder
// "labels" and id 12 give "labels/12".
QString LabelLogoFile(const QString &labelsFolder, qint32 labelId)
{
    if (labelId <= 0)
        return {};
    return labelsFolder + QLatin1Char('/') + QString::number(labelId);
}

} // namespace vl
