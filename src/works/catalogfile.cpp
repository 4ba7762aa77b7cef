#include "works/catalogfile.h"

#include "platform/connection.h"
#include "platform/persistedrecordset.h"
#include "platform/recordset.h"
#include "platform/recordseterror.h"

#include <QDir>
#include <QFileInfo>

namespace vl::CatalogFile {

namespace {

constexpr int Sizes[] = {250, 250, 50, 250, 10, 100, 50};

bool hasControlCharacter(const QString &s)
{
    for (QChar c : s)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

QString refusal(const QString &message, const QString &fileName)
{
    return message + QStringLiteral("\n\nFile: ") + fileName;
}

} // namespace

const QStringList &FieldNames()
{
    static const QStringList names{QStringLiteral("CompTitle"),    QStringLiteral("CompSubTitle"),
                                   QStringLiteral("CompNbr"),      QStringLiteral("MainWorkName"),
                                   QStringLiteral("CompYear"),     QStringLiteral("CpsGenreName"),
                                   QStringLiteral("GenreName")};
    return names;
}

int FieldSize(int field)
{
    return field >= 0 && field < int(std::size(Sizes)) ? Sizes[field] : 0;
}

QString FileName(const QString &cpsName)
{
    QString name = cpsName;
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
    Build(cn, cpsId).save(path);
}

PersistedRecordset Open(const QString &path)
{
    const QFileInfo fi(path);
    if (fi.exists() && fi.size() > MaxFileBytes)
        throw RecordsetError(QStringLiteral("The file \"%1\" is too large for a Catalog file.")
                                 .arg(QDir::toNativeSeparators(path)));
    return PersistedRecordset::open(path);
}

QString Check(const PersistedRecordset &rs, const QString &fileName)
{
    const QStringList &names = FieldNames();
    if (rs.fieldCount() != names.size())
        return refusal(QStringLiteral("Invalid Catalog file!"), fileName);
    for (int i = 0; i < names.size(); ++i)
        if (rs.field(i).name != names.at(i))
            return refusal(QStringLiteral("Invalid Catalog file!"), fileName);
    if (rs.recordCount() == 0)
        return refusal(QStringLiteral("The Catalog file holds no works."), fileName);
    if (rs.recordCount() > MaxRows)
        return refusal(QStringLiteral("The Catalog file holds more than %1 works.").arg(MaxRows), fileName);
    const QList<QVariantList> rows = rs.getRows();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows.at(r);
        const QString pos = QString::number(r + 1);
        if (PersistedRecordset::toText(row.value(0)).isEmpty())
            return refusal(QStringLiteral("Work Title missed in Row: ") + pos, fileName);
        if (PersistedRecordset::toText(row.value(5)).isEmpty())
            return refusal(QStringLiteral("Catalog Genre missed in Row: ") + pos, fileName);
        for (int i = 0; i < names.size(); ++i) {
            const QString v = PersistedRecordset::toText(row.value(i));
            const QString where = QStringLiteral("Row: ") + pos + QStringLiteral(", Field: ") + QString::number(i + 1);
            if (v.size() > Sizes[i])
                return refusal(where + QStringLiteral(": Invalid length\nMust be: ") + QString::number(Sizes[i]),
                               fileName);
            if (hasControlCharacter(v))
                return refusal(where + QStringLiteral(": Invalid character"), fileName);
        }
    }
    return {};
}

} // namespace vl::CatalogFile
