/*
 * Checks the data loaded when a catalogue is opened: key names imported from a text file into
 * WKeys, and the default support icons read into global lists. The key file has no language marks,
 * so a name's line number alone decides its language and key. The tests therefore use files of
 * numbered names, where a wrong offset shows at once.
 */
#include "core/startupdata.h"
#include "core/iconregistry.h"
#include "platform/database/recordset.h"
#include "support/freshcatalogue.h"

#include <QFile>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class StartupDataTest : public test::FreshCatalogueTest
{
protected:
    // The condition is pasted into the SQL as it stands, and the default one counts the whole
    // table.
    int keyCount(const QString &where = QStringLiteral("1 = 1"))
    {
        return cn.scalar(QStringLiteral("SELECT count(*) FROM WKeys WHERE ") + where).toInt();
    }
    // Writes "Key 1", "Key 2" and so on, one per line. Without finalBreak the last line ends at
    // the end of the file.
    QByteArray keyFile(int lines, bool finalBreak)
    {
        QByteArray out;
        for (int i = 1; i <= lines; ++i) {
            out += "Key " + QByteArray::number(i);
            if (i < lines || finalBreak)
                out += "\r\n";
        }
        return out;
    }
};

} // namespace

TEST_F(StartupDataTest, KeyNamesAreAddedOnlyForMissingLanguages)
{
    ImportWKeys(cn, programFile(QStringLiteral("WKeys.dat")));
    // The catalogue was created with all its key names, so this import finds no language to fill.
    EXPECT_EQ(keyCount(), 180) << "a second import adds no duplicates";

    cn.exec(QStringLiteral("DELETE FROM WKeys WHERE LangID = 4"));
    writeFile(QStringLiteral("keys.dat"), keyFile(180, true));
    ImportWKeys(cn, programFile(QStringLiteral("keys.dat")));
    EXPECT_EQ(keyCount(), 180);
    // Italian is lines 109 to 144.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT KeyName FROM WKeys WHERE LangID = 4 AND KeyID = 1")).toString(),
              QStringLiteral("Key 109"));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT KeyName FROM WKeys WHERE LangID = 4 AND KeyID = 36")).toString(),
              QStringLiteral("Key 144"));
}

TEST_F(StartupDataTest, ShippedKeyNamesFileFillsFiveLanguages)
{
    const QStringList expectedFirst = {u"C major"_s, u"Do majeur"_s, u"C-Dur"_s, u"Do maggiore"_s, u"Do mayor"_s};
    for (int lang = 1; lang <= 5; ++lang) {
        EXPECT_EQ(keyCount(QStringLiteral("LangID = %1").arg(lang)), 36);
        EXPECT_EQ(
            cn.scalar(QStringLiteral("SELECT KeyName FROM WKeys WHERE LangID = ? AND KeyID = 1"), {lang}).toString(),
            expectedFirst[lang - 1]);
    }
    QFile f(programFile(QStringLiteral("WKeys.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // One break for each of the 180 names, so the last line is ended as well.
    EXPECT_EQ(bytes.count("\r\n"), 180);
}

TEST_F(StartupDataTest, KeyNamesFileEdges)
{
    cn.exec(QStringLiteral("DELETE FROM WKeys"));
    // One name fewer than five languages need.
    writeFile(QStringLiteral("short.dat"), keyFile(179, false));
    EXPECT_THROW(ImportWKeys(cn, programFile(QStringLiteral("short.dat"))), DbError);
    EXPECT_EQ(keyCount(), 0) << "a short file adds nothing";

    QByteArray tooLong = keyFile(180, true);
    // A name of 51 characters is refused. The 49 good names before it must not stay behind either,
    // as the count of zero shows.
    tooLong.replace("Key 50\r\n", QByteArray(QByteArray(51, 'x') + "\r\n"));
    writeFile(QStringLiteral("long.dat"), tooLong);
    EXPECT_THROW(ImportWKeys(cn, programFile(QStringLiteral("long.dat"))), DbError);
    EXPECT_EQ(keyCount(), 0);

    // Bare line feeds are accepted, and a line after the 180th is ignored.
    writeFile(QStringLiteral("lf.dat"), keyFile(180, false).replace("\r\n", "\n") + "\nextra");
    ImportWKeys(cn, programFile(QStringLiteral("lf.dat")));
    EXPECT_EQ(keyCount(), 180);
}

// The lists show a default support with its picture, as the web site does.
TEST_F(StartupDataTest, EveryDefaultSupportOfANewCatalogueHasASmallPicture)
{
    Recordset rs = cn.query(QStringLiteral("SELECT IconName FROM Supports WHERE DefIcon = 1"));
    int n = 0;
    for (; rs.next(); ++n)
        EXPECT_FALSE(IconRegistry::icon(ImageList::IL16, rs.text(0)).isNull()) << rs.text(0).toStdString();
    // Without this count the test would also pass if the query gave no rows.
    EXPECT_EQ(n, 11);
}

TEST_F(StartupDataTest, DefaultSupportIconsFollowDefIcon)
{
    cn.exec(QStringLiteral("UPDATE Supports SET DefIcon = 0"));
    cn.exec(QStringLiteral("UPDATE Supports SET DefIcon = 1 WHERE SupportID IN (3, 9)"));
    // This row does not set DefIcon and must stay out of both lists.
    cn.exec(QStringLiteral("INSERT INTO Supports (SupportType, IconName) VALUES ('Tape', 'Support')"));
    LoadDefaultSupportIcons(cn);
    // The two lists run in parallel: support 3 has the icon DAT and support 9 has Sacd.
    EXPECT_EQ(DefIconSupportIds, (QList<qint32>{3, 9}));
    EXPECT_EQ(DefIconNames, (QStringList{QStringLiteral("DAT"), QStringLiteral("Sacd")}));

    cn.exec(QStringLiteral("DROP TABLE Supports"));
    // A query that fails does not throw here, and it empties the ids loaded before instead of
    // leaving 3 and 9 in place.
    LoadDefaultSupportIcons(cn);
    EXPECT_TRUE(DefIconSupportIds.isEmpty());
}
