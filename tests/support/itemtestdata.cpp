/*
 * Extends the fresh catalogue with the three attachment folders and with helpers that fill tables
 * through one shared insert(). Each add function that returns a number returns the new row's id,
 * which the test hands to the next helper: a composer's id to addWork(), the work's id to
 * addWorkOnRec(). The helpers pass such ids on without checking them. An attachment's file is tied
 * to its row only by its name, which is the row's id.
 */
#include "support/itemtestdata.h"

#include "core/datafolderowner.h"
#include "platform/database/recordset.h"
#include "platform/recordsets/persistedrecordset.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace vl::test {

void ItemTest::SetUp()
{
    // Comes first: the base creates the program folder and opens cn, and the claims below need
    // both.
    FreshCatalogueTest::SetUp();
    // Made and claimed as the program's start makes and claims them.
    for (const char *f : {"Velloran_Images", "Velloran_Docs", "Velloran_Labels"}) {
        QDir(programFolder()).mkdir(QLatin1String(f));
        DataFolderOwner::claim(cn, programFile(QLatin1String(f)), nullptr);
    }
}

ItemFolders ItemTest::folders() const
{
    return {programFile(QStringLiteral("Velloran_Images")), programFile(QStringLiteral("Velloran_Docs")),
            programFile(QStringLiteral("Velloran_Labels"))};
}

qint32 ItemTest::insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    // One mark for each column, so three columns give "?,?,?". The values are bound by position
    // and must match the columns in number and order.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    cn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
    // The id belongs to the latest insert on this connection, so it is read before anything else
    // can insert.
    return qint32(cn.lastInsertId());
}

qint32 ItemTest::count(const QString &table, const QString &where, const QVariantList &params)
{
    // The condition becomes part of the SQL text as it stands; values belong in params, one for
    // each "?" in it.
    return cn.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), params).toInt();
}

qint32 ItemTest::addComposer(const QString &last, const QString &first, const QString &dateNote)
{
    return insert(QStringLiteral("Cps"),
                  {QStringLiteral("CpsLname"), QStringLiteral("CpsFname"), QStringLiteral("CpsY")},
                  {last, first, dateNote});
}

qint32 ItemTest::addPerformer(const QString &last, const QString &first)
{
    return insert(QStringLiteral("Pfr"), {QStringLiteral("PfrLname"), QStringLiteral("PfrFname")}, {last, first});
}

qint32 ItemTest::addRecording(const QString &title, qint32 labelId, qint32 supportId, qint32 sourceId)
{
    // An id left at its default is stored as the number 0, not as NULL.
    return insert(QStringLiteral("Rec"),
                  {QStringLiteral("RecTitle"), QStringLiteral("LabelID"), QStringLiteral("SupportID"),
                   QStringLiteral("SourceID")},
                  {title, labelId, supportId, sourceId});
}

qint32 ItemTest::addCustom(const QString &title)
{
    return insert(QStringLiteral("UserDef"), {QStringLiteral("UserDefTitle")}, {title});
}

qint32 ItemTest::addWork(qint32 cpsId, const QString &title)
{
    return insert(QStringLiteral("Compositions"),
                  {QStringLiteral("CompTitle"), QStringLiteral("CpsID"), QStringLiteral("InCollection")},
                  {title, cpsId, 1});
}

qint32 ItemTest::addWorkOnRec(qint32 compId, qint32 recId, qint32 cpsId)
{
    // The composer is stored as given, not looked up from the work, so a test can also make the
    // two differ.
    return insert(QStringLiteral("CompOnRec"),
                  {QStringLiteral("CompID"), QStringLiteral("RecID"), QStringLiteral("CpsID")}, {compId, recId, cpsId});
}

void ItemTest::addAttachments(qint32 id, const QString &kind)
{
    // An owner is the pair of id and kind: cards of different kinds may share an id without
    // sharing attachments.
    const QStringList owner{QStringLiteral("RelatedID"), QStringLiteral("RelatedCat")};
    for (int i = 0; i < 2; ++i) {
        // The row is inserted first because its id names the file: image row 5 belongs to
        // Velloran_Images/5. After both rounds there are four files and, with the media and web
        // rows below, six rows.
        touch(imageFile(insert(QStringLiteral("Images"), owner, {id, kind})));
        touch(docFile(insert(QStringLiteral("Cards"), owner, {id, kind})));
    }
    insert(QStringLiteral("Media"), owner, {id, kind});
    insert(QStringLiteral("Web"), owner, {id, kind});
}

void ItemTest::relate(qint32 userDefId, qint32 itemId, const QString &itemType)
{
    insert(QStringLiteral("Relations"),
           {QStringLiteral("UserDefID"), QStringLiteral("ItemID"), QStringLiteral("ItemType")},
           {userDefId, itemId, itemType});
}

QStringList ItemTest::relationRows()
{
    QStringList out;
    Recordset rs = cn.query(
        QStringLiteral("SELECT UserDefID, ItemType, ItemID FROM Relations ORDER BY UserDefID, ItemType, ItemID"));
    // UserDefID 3, ItemType "X" and ItemID 7 give "3-X7".
    while (rs.next())
        out << QStringLiteral("%1-%2%3").arg(rs.integer(0)).arg(rs.text(1)).arg(rs.integer(2));
    return out;
}

void ItemTest::writeReferenceLists() const
{
    // The order in which fields are appended is the order of the values in each row below: the ID,
    // then the six texts.
    PersistedRecordset cps;
    cps.appendField(QStringLiteral("ID"), FieldType::Integer, 4);
    for (const char *f : {"CpsLname", "CpsFname", "Born", "Death", "DateNote", "CatAcr"})
        cps.appendField(QLatin1String(f), FieldType::VarWChar, 50);
    // The rows are in order of neither ID nor name, so a sorted result cannot come from the stored
    // order alone. The two Bachs differ only after the last name, and D'Anglebert brings a quote
    // mark, which matters wherever a name is put into SQL text.
    cps.addRow({3, u"Vivaldi"_s, u"Antonio"_s, u"1678"_s, u"1741"_s, {}, u"RV"_s});
    cps.addRow({1, u"Bach"_s, u"Johann Sebastian"_s, u"1685"_s, u"1750"_s, u"1685-1750"_s, u"BWV"_s});
    cps.addRow({2, u"Bach"_s, u"Carl Philipp Emanuel"_s, u"1714"_s, u"1788"_s, {}, u"Wq"_s});
    cps.addRow({5, u"D'Anglebert"_s, u"Jean-Henri"_s, u"1629"_s, u"1691"_s, {}, {}});
    cps.addRow({4, u"Offenbach"_s, u"Jacques"_s, u"1819"_s, u"1880"_s, {}, {}});
    cps.save(programFile(QStringLiteral("vlrcps.dll")));

    PersistedRecordset pfr;
    pfr.appendField(QStringLiteral("ID"), FieldType::Integer, 4);
    // Here the dates come before the names and the first name before the last, unlike in the
    // composers' list. The orchestra has a last name only.
    for (const char *f : {"Born", "Death", "PfrFname", "PfrLname"})
        pfr.appendField(QLatin1String(f), FieldType::VarWChar, 50);
    pfr.addRow({7, u"1941"_s, {}, u"Martha"_s, u"Argerich"_s});
    pfr.addRow({8, {}, {}, {}, u"Berliner Philharmoniker"_s});
    pfr.save(programFile(QStringLiteral("vlrpfr.dll")));
}

QString ItemTest::imageFile(qint64 id) const
{
    return folders().images + QLatin1Char('/') + QString::number(id);
}
QString ItemTest::docFile(qint64 id) const
{
    return folders().documents + QLatin1Char('/') + QString::number(id);
}
QString ItemTest::logoFile(qint64 id) const
{
    return folders().labels + QLatin1Char('/') + QString::number(id);
}

void ItemTest::touch(const QString &path) const
{
    QFile f(path);
    // Opening for writing creates the file or empties an old one; the single byte keeps it from
    // being empty.
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
}

} // namespace vl::test
