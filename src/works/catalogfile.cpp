/*
 * Builds, writes, opens and checks a composer's catalogue file. Build reads the works from the
 * database into a recordset, and Export passes it through firstFault before saving; Check runs the
 * same test on a file that was opened, so both sides judge values by one set of rules. Export does
 * not call ExportRefusal: a caller has to ask it first, because the query in Build leaves out
 * works that have no genre row.
 */
#include "works/catalogfile.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/recordsets/persistedrecordset.h"
#include "platform/recordsets/recordseterror.h"

#include <QDir>
#include <QFileInfo>

namespace vl::CatalogFile {

namespace {

// Runs parallel to FieldNames: entry i is the limit of field i. A change of the fields also
// touches the column order and the count of 7 in Build, and the indexes 0 (title) and 5 (catalogue
// genre) in firstFault and Check.
constexpr int Sizes[] = {250, 250, 50, 250, 10, 100, 50};

bool hasControlCharacter(const QString &s)
{
    // Tabs and line breaks belong to this category as well, so a title of two lines is refused.
    for (QChar c : s)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

QString refusal(const QString &message, const QString &fileName)
{
    return message + QStringLiteral("\n\nFile: ") + fileName;
}

// The first thing the import's check refuses; row and field -1 where the file as a whole is refused.
struct Fault
{
    qsizetype row = -1;
    int field = -1;
    // Tells an absent title or genre from a bad value in the same field, so that Check can word
    // the two differently.
    bool missing = false;
    // Empty means that no fault was found; Check goes by this, not by the row.
    QString text;
};

// Two passes, as files were always checked: every row for title and genre, then every row for its values.
// progress gets rows done of 2 * rows.
Fault firstFault(const PersistedRecordset &rs, const CheckProgress &progress = {})
{
    const QStringList &names = FieldNames();
    // The count comes first, so that field(i) in the loop below stays within the recordset.
    if (rs.fieldCount() != names.size())
        return {-1, -1, false, QStringLiteral("Invalid Catalog file!")};
    for (int i = 0; i < names.size(); ++i)
        if (rs.field(i).name != names.at(i))
            return {-1, -1, false, QStringLiteral("Invalid Catalog file!")};
    if (rs.recordCount() == 0)
        return {-1, -1, false, QStringLiteral("The Catalog file holds no works.")};
    // The limit also keeps twice the row count, used for progress, well inside an int.
    if (rs.recordCount() > MaxRows)
        return {-1, -1, false, QStringLiteral("The Catalog file holds more than %1 works.").arg(MaxRows)};
    const QList<QVariantList> rows = rs.getRows();
    const int total = int(rows.size()) * 2;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows.at(r);
        if (PersistedRecordset::toText(row.value(0)).isEmpty())
            return {r, 0, true, QStringLiteral("Work Title missed")};
        if (PersistedRecordset::toText(row.value(5)).isEmpty())
            return {r, 5, true, QStringLiteral("Catalog Genre missed")};
        if (progress)
            progress(int(r) + 1, total);
    }
    // Starts only when the first pass found nothing, so a missing title in row 500 is reported
    // before an overlong value in row 1.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows.at(r);
        for (int i = 0; i < names.size(); ++i) {
            const QString v = PersistedRecordset::toText(row.value(i));
            // The size counts UTF-16 units, so a character outside the basic plane takes two of
            // them.
            if (v.size() > Sizes[i])
                return {r, i, false, QStringLiteral("Invalid length\nMust be: ") + QString::number(Sizes[i])};
            if (hasControlCharacter(v))
                return {r, i, false, QStringLiteral("Invalid character")};
        }
        if (progress)
            progress(int(rows.size() + r) + 1, total);
    }
    return {};
}

} // namespace

const QStringList &FieldNames()
{
    static const QStringList names{QStringLiteral("CompTitle"), QStringLiteral("CompSubTitle"),
                                   QStringLiteral("CompNbr"),   QStringLiteral("MainWorkName"),
                                   QStringLiteral("CompYear"),  QStringLiteral("CpsGenreName"),
                                   QStringLiteral("GenreName")};
    return names;
}

int FieldSize(int field)
{
    // A field number out of range gives 0 instead of reading past the array.
    return field >= 0 && field < int(std::size(Sizes)) ? Sizes[field] : 0;
}

QString FileName(const QString &cpsName)
{
    QString name = cpsName;
    // Characters are replaced one for one: "AC/DC Live" becomes "AC_DC_Live.vlcg".
    for (QChar &c : name) {
        // A name such as "AC/DC" must not lead the file into another folder.
        if (c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('\\')
            || QStringLiteral(":*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return name + QLatin1String(Extension);
}

QString ExportRefusal(Connection &cn, qint32 cpsId)
{
    const QString second = QStringLiteral("\nIn order to export the Composer Catalog each work must be classified by "
                                          "Catalog Genre.");
    // NULL needs its own test, since in SQL a comparison of NULL with 0 is not true.
    if (cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Compositions WHERE CpsID = ? AND "
                                 "(CpsGenreID = 0 OR CpsGenreID IS NULL)"),
                  {cpsId})
            .toInt()
        > 0)
        return QStringLiteral("Not all the works are classified by Catalog Genre.") + second;
    // A work whose genre row is gone would silently be left out of the file.
    if (cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Compositions WHERE CpsID = ? AND CpsGenreID <> 0 AND "
                                 "CpsGenreID NOT IN (SELECT CpsGenreID FROM CpsGenres)"),
                  {cpsId})
            .toInt()
        > 0)
        return QStringLiteral("Some works name a Catalog Genre that no longer exists.") + second;
    return {};
}

PersistedRecordset Build(Connection &cn, qint32 cpsId)
{
    PersistedRecordset rs;
    for (int i = 0; i < FieldNames().size(); ++i)
        rs.appendField(FieldNames().at(i), FieldType::VarWChar, quint32(Sizes[i]), true);
    // Columns are read by position and must stand in the order of FieldNames. The inner join drops
    // works without a genre row, while the left joins keep works that have no main work or global
    // genre. CompID as the second key fixes the order within a genre.
    Recordset q = cn.query(
        QStringLiteral("SELECT c.CompTitle, c.CompSubTitle, c.CompNbr, m.MainWorkName, c.CompYear, g.CpsGenreName, "
                       "gg.GenreName FROM Compositions c INNER JOIN CpsGenres g ON g.CpsGenreID = c.CpsGenreID "
                       "LEFT JOIN MainWorks m ON m.MainWorkID = c.MainWorkID "
                       "LEFT JOIN Genres gg ON gg.GenreID = c.GenreID WHERE c.CpsID = ? "
                       "ORDER BY c.CpsGenreID, c.CompID"),
        {cpsId});
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 7; ++i)
            row << (q.isNull(i) ? QVariant() : QVariant(q.text(i)));
        rs.addRow(row);
    }
    return rs;
}

void Export(Connection &cn, qint32 cpsId, const QString &path)
{
    const PersistedRecordset rs = Build(cn, cpsId);
    // A file the import refuses is of no use to anyone; say which stored work to mend instead.
    const Fault f = firstFault(rs);
    if (f.row >= 0) {
        // f.row was counted over the same rows, so it picks the work at fault.
        const QString title = PersistedRecordset::toText(rs.getRows().at(f.row).value(0));
        throw RecordsetError(QStringLiteral("The Catalog file would be refused on import.\nWork: \"") + title
                             + QStringLiteral("\"\nField: ") + FieldNames().at(f.field) + QStringLiteral(": ")
                             + f.text);
    }
    rs.save(path);
}

PersistedRecordset Open(const QString &path)
{
    const QFileInfo fi(path);
    // A path that does not exist passes this test and is left to PersistedRecordset::open. A file
    // of exactly MaxFileBytes is still accepted.
    if (fi.exists() && fi.size() > MaxFileBytes)
        throw RecordsetError(
            QStringLiteral("The file \"%1\" is too large for a Catalog file.").arg(QDir::toNativeSeparators(path)));
    return PersistedRecordset::open(path);
}

QString Check(const PersistedRecordset &rs, const QString &fileName, const CheckProgress &progress)
{
    const Fault f = firstFault(rs, progress);
    if (f.text.isEmpty())
        return {};
    const QString pos = QString::number(f.row + 1);
    // A fault of the whole file has no row or field to name, so it has to be answered before the
    // messages that use pos.
    if (f.field < 0)
        return refusal(f.text, fileName);
    if (f.field == 0 && f.missing)
        return refusal(QStringLiteral("Work Title missed in Row: ") + pos, fileName);
    if (f.field == 5 && f.missing)
        return refusal(QStringLiteral("Catalog Genre missed in Row: ") + pos, fileName);
    // Rows and fields are counted from 1 for the reader: 60 characters in CompNbr of the third row
    // give "Row: 3, Field: 3: Invalid length", with 50 as the limit.
    return refusal(QStringLiteral("Row: ") + pos + QStringLiteral(", Field: ") + QString::number(f.field + 1)
                       + QStringLiteral(": ") + f.text,
                   fileName);
}

} // namespace vl::CatalogFile
