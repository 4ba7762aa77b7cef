/*
 * Builds a catalogue as it looked before any upgrade, runs UpgradeDatabase on it and compares the
 * result with a newly created catalogue. The old shape is derived from the current CatalogueSchema
 * by leaving out tables and columns, so the two descriptions stay in step. Other tests make a
 * single step fail, through a leftover column, a trigger, or a shut or missing media folder, and
 * check what is recorded in DbUpgrades and what the caller is told. Each test calls
 * buildOldCatalogue or creates a catalogue itself before it upgrades, as SetUp prepares only the
 * folders and the environment.
 */
#include "core/catalogueschema.h"
#include "core/schemaupgrade.h"
#include "platform/database/recordset.h"
#include "support/freshcatalogue.h"
#include "support/withoutfileoverride.h"

#include <QFile>
#include <sys/stat.h>

#include <QDir>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Columns and tables that older catalogues lack, and the columns the upgrade alters.
const QMap<QString, QStringList> &addedColumns()
{
    // A table without an entry yields an empty list from value(), so it keeps all its columns in
    // the old catalogue.
    static const QMap<QString, QStringList> m = {
        {u"Compositions"_s, {u"wkl"_s, u"KeyID"_s}},
        {u"CpsGenres"_s, {u"wkl"_s}},
        {u"MainWorks"_s, {u"wkl"_s}},
        {u"Cps"_s, {u"wkl"_s, u"LastState"_s}},
        {u"Pfr"_s, {u"VRC"_s, u"LastState"_s}},
        {u"PfrOnRec"_s, {u"Pos"_s}},
        {u"Rec"_s,
         {u"RecSubTitle"_s, u"Barcode"_s, u"LocationCode"_s, u"UnitsNbr"_s, u"Spars"_s, u"RelDate"_s, u"Price"_s,
          u"RefRec"_s, u"AddDate"_s, u"ModDate"_s, u"LastState"_s, u"LastStateRec"_s, u"LastStateRecSplitterPos"_s}},
        {u"UserDef"_s, {u"LastState"_s}},
        {u"Supports"_s, {u"DefIcon"_s}},
        {u"Media"_s, {u"MediaFolder"_s, u"MediaSize"_s, u"MediaType"_s, u"VolumeName"_s, u"VolumeType"_s}},
    };
    return m;
}

// The old catalogue lacks these tables altogether, so the upgrade has to create them.
const QStringList upgradeTables = {u"DbUpgrades"_s, u"Tracks"_s, u"Catalogs"_s, u"WKeys"_s, u"DiscIds"_s};

// The shape of one table in a form that can be compared. Lists compare element by element, so a
// column in another position counts as a difference. Indexes are compared by name only, not by
// their definition.
struct SchemaRow
{
    QString table;
    // In order: name, declared type, not null, default value, primary key. PrintTo picks the parts
    // by these positions.
    QList<std::tuple<QString, QString, bool, QString, bool>> columns;
    QStringList indexes;
    bool operator==(const SchemaRow &o) const = default;
};

// Tables are sorted by name because the upgrade may create them in another order than a new
// catalogue does. Columns stay in the order the connection reports, so their position is part of
// the comparison.
QList<SchemaRow> schemaOf(Connection &cn)
{
    QList<SchemaRow> out;
    QStringList tables = cn.tables();
    tables.sort();
    for (const QString &t : tables) {
        SchemaRow r{t, {}, {}};
        for (const ColumnInfo &c : cn.columns(t))
            r.columns.append({c.name, c.declaredType, c.notNull, c.defaultValue, c.primaryKey});
        // SQLite stores no SQL text for the indexes it makes itself for UNIQUE and PRIMARY KEY, so
        // the condition leaves only those made by CREATE INDEX.
        Recordset rs = cn.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                               "AND sql IS NOT NULL ORDER BY name"),
                                {t});
        while (rs.next())
            r.indexes << rs.text(0);
        out << r;
    }
    return out;
}

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// SchemaRow. Without it a failed comparison would not show readable columns.
void PrintTo(const SchemaRow &r, std::ostream *os)
{
    *os << r.table.toStdString() << '(';
    for (const auto &c : r.columns)
        *os << std::get<0>(c).toStdString() << ' ' << std::get<1>(c).toStdString()
            << " def=" << std::get<3>(c).toStdString() << " nn=" << std::get<2>(c) << " pk=" << std::get<4>(c) << ", ";
    *os << ") indexes " << r.indexes.join(u',').toStdString();
}

// Holds the catalogue under upgrade, the media folder and the environment passed to
// UpgradeDatabase. The database file lies in the program folder, so TearDown closes the connection
// before the base class cleans up.
class SchemaUpgradeTest : public test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ui = std::make_unique<test::ScriptedInteractive>();
        mediaFolder = programFile(QStringLiteral("Velloran_Media"));
        // The folder has to exist before the upgrade starts: without it UpgradeDatabase returns
        // EndProgram.
        QDir().mkpath(mediaFolder);
        env = UpgradeEnv::standard(mediaFolder, programFile(QStringLiteral("WKeys.dat")));
    }

    // An old catalogue: the tables and columns before any upgrade, with the rows that the data fixes touch.
    void buildOldCatalogue(const QStringList &keepColumns = {})
    {
        cn.create(programFile(QStringLiteral("Velloran.vlb")));
        // Each definition is a copy, so trimming it leaves the current schema alone. An entry of
        // keepColumns has the form Table.Column: "Rec.Barcode" keeps a column that the upgrade
        // will then try to add a second time.
        for (TableDef t : CatalogueSchema::tables()) {
            if (upgradeTables.contains(t.name))
                continue;
            const QStringList drop = addedColumns().value(t.name);
            QList<ColumnDef> cols;
            for (ColumnDef c : t.columns) {
                if (drop.contains(c.name) && !keepColumns.contains(t.name + QLatin1Char('.') + c.name))
                    continue;
                // These three columns exist in old catalogues with another type or without their
                // default. The upgrade has to alter them, or the comparison with a new catalogue
                // fails.
                if (t.name == QLatin1String("Compositions") && c.name == QLatin1String("CompNbr"))
                    c.type = QStringLiteral("VARCHAR(20)");
                if (t.name == QLatin1String("Media") && c.name == QLatin1String("MediaTitle"))
                    c.type = QStringLiteral("VARCHAR(100)");
                if (t.name == QLatin1String("Rec") && c.name == QLatin1String("Rating"))
                    c.defaultValue.clear();
                cols << c;
            }
            t.columns = cols;
            cn.exec(CatalogueSchema::createTableSql(t)); // older catalogues have none of the indexes
        }
        // These rows take the ids 1 to 8 and the Tape row below takes 9, so supports added by the
        // upgrade start at 10.
        for (int i = 1; i <= 8; ++i)
            cn.exec(QStringLiteral("INSERT INTO Supports (SupportType, IconName) VALUES (?, ?)"),
                    {QStringLiteral("S%1").arg(i), QStringLiteral("I%1").arg(i)});
        cn.exec(QStringLiteral("INSERT INTO Supports (SupportType, IconName) VALUES ('Tape', 'Support')"));
        // One row for each case of the rating fix: the five digits, an empty text, NULL and a
        // rating that is already a word.
        const QVariantList ratings = {QStringLiteral("1"), QStringLiteral("2"),   QStringLiteral("3"),
                                      QStringLiteral("4"), QStringLiteral("5"),   u""_s,
                                      QVariant(),          QStringLiteral("Good")};
        for (const QVariant &r : ratings)
            cn.exec(QStringLiteral(
                        "INSERT INTO Rec (RecTitle, Rating, LabelID, SupportID, SourceID) VALUES ('t', ?, 0, 0, 0)"),
                    {r});
        // This row uses up RecID 9 and goes again. The highest id ever given is then 9, while the
        // highest one still in the table is 8.
        cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle) VALUES ('deleted later')"));
        cn.exec(QStringLiteral("DELETE FROM Rec WHERE RecTitle = 'deleted later'"));
        cn.exec(QStringLiteral("INSERT INTO Compositions (CompTitle, CompNbr, CpsID) VALUES ('Mass', '232', 1)"));

        QFile f(mediaFolder + QStringLiteral("/present.ogg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length comes back as MediaSize in the test of the media rows.
        f.write(QByteArray(1536, 'x'));
        f.close();
        cn.exec(QStringLiteral(
            "INSERT INTO Media (RelatedID, RelatedCat, MediaTitle, MediaFile) VALUES (1, 'Rec', 'a', 'present.ogg')"));
        // No file of this name is written, so this is the row that the media step deletes.
        cn.exec(QStringLiteral(
            "INSERT INTO Media (RelatedID, RelatedCat, MediaTitle, MediaFile) VALUES (1, 'Rec', 'b', 'gone.ogg')"));
    }

    // Sorting by the row id gives the codes in the order they were recorded, which lets a test
    // check the order of the steps too.
    QList<int> recordedCodes()
    {
        QList<int> out;
        Recordset rs = cn.query(QStringLiteral("SELECT DbUpgradeCode FROM DbUpgrades ORDER BY DbUpgradeID"));
        while (rs.next())
            out << int(rs.integer(0));
        return out;
    }

    // Creates the reference catalogue in a file of its own, so the upgraded one stays open in cn
    // beside it.
    QList<SchemaRow> freshSchema()
    {
        const QString path = programFile(QStringLiteral("fresh.vlb"));
        CatalogueSchema::createCatalogue(path, programFile(QStringLiteral("WKeys.dat")));
        Connection fresh;
        fresh.open(path);
        return schemaOf(fresh);
    }

    void TearDown() override
    {
        cn.close();
        ui.reset();
        ProgramFolderTest::TearDown();
    }

    Connection cn;
    std::unique_ptr<test::ScriptedInteractive> ui;
    QString mediaFolder;
    UpgradeEnv env;
};

} // namespace

TEST_F(SchemaUpgradeTest, OldCatalogueReachesTheNewSchemaStepByStep)
{
    buildOldCatalogue();
    ASSERT_EQ(UpgradeDatabase(cn, env), UpgradeOutcome::Completed);

    EXPECT_EQ(recordedCodes(), CatalogueSchema::upgradeCodes()) << "steps run in their fixed order";
    const auto upgraded = schemaOf(cn);
    const auto fresh = freshSchema();
    // Stops here if a table is missing or surplus, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(upgraded.size(), fresh.size());
    for (int i = 0; i < fresh.size(); ++i)
        EXPECT_EQ(upgraded[i], fresh[i]);
    // Five languages with 36 key names each.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM WKeys")).toInt(), 180);
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(SchemaUpgradeTest, DataFixesMapOldValues)
{
    buildOldCatalogue();
    ASSERT_EQ(UpgradeDatabase(cn, env), UpgradeOutcome::Completed);

    QStringList ratings;
    // Sorted by RecID, the rows come in the order buildOldCatalogue inserted them, so each result
    // lines up with its old rating.
    Recordset rs =
        cn.query(QStringLiteral("SELECT Rating, RecSubTitle, UnitsNbr, Spars, AddDate FROM Rec ORDER BY RecID"));
    while (rs.next()) {
        ratings << rs.text(0);
        EXPECT_FALSE(rs.isNull(1)) << "added text columns hold an empty text in old rows";
        EXPECT_EQ(rs.integer(2), 1);
        EXPECT_EQ(rs.text(3), QStringLiteral("N/A"));
        EXPECT_FALSE(rs.text(4).isEmpty());
    }
    // The digits 1 to 5 become words, the empty text and NULL both become N/A, and the last row
    // keeps the word it had.
    EXPECT_EQ(ratings, u"Poor,Fair,Good,Very good,Excellent,N/A,N/A,Good"_s.split(u','));

    // Ids name files on disk: the rebuilt table must not hand out an id that was used before.
    cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle) VALUES ('new')"));
    // Ids 1 to 8 are in use and 9 belonged to the deleted row. A rebuild that lost SQLite's
    // sequence would hand out 9 here.
    EXPECT_EQ(cn.lastInsertId(), 10);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT CompNbr FROM Compositions")).toString(), QStringLiteral("232"));

    QStringList supports;
    Recordset s = cn.query(QStringLiteral("SELECT SupportID, IconName, DefIcon FROM Supports ORDER BY SupportID"));
    while (s.next())
        supports << QStringLiteral("%1:%2:%3").arg(s.integer(0)).arg(s.text(1)).arg(s.integer(2));
    // The eight old supports are marked as having a default icon, the user's own Tape row keeps
    // its id and is not, and the three new supports follow it.
    EXPECT_EQ(supports, u"1:I1:1,2:I2:1,3:I3:1,4:I4:1,5:I5:1,6:I6:1,7:I7:1,8:I8:1,9:Support:0,"
                        "10:Sacd:1,11:BluRay:1,12:HdDvd:1"_s.split(u','));
}

TEST_F(SchemaUpgradeTest, MediaRowsLearnTheirFolderOrGo)
{
    buildOldCatalogue();
    ASSERT_EQ(UpgradeDatabase(cn, env), UpgradeOutcome::Completed);
    Recordset rs =
        cn.query(QStringLiteral("SELECT MediaFile, MediaFolder, MediaSize, MediaType, VolumeType FROM Media"));
    // Only one of the two rows is left: the second call of next() below finds nothing more.
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(0), QStringLiteral("present.ogg"));
    EXPECT_EQ(rs.text(1), QDir::cleanPath(mediaFolder));
    EXPECT_EQ(rs.integer(2), 1536);
    EXPECT_FALSE(rs.text(3).isEmpty());
    EXPECT_FALSE(rs.text(4).isEmpty());
    EXPECT_FALSE(rs.next()) << "the row whose file is gone is deleted";
}

// A media folder, or a folder inside it, that cannot be read hides whether the files are there: no row goes, the
// step is not recorded, one message says why, and a later start that can read the folder brings the rows up to date.
class UnreadableMediaTest : public SchemaUpgradeTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(UnreadableMediaTest, KeepsEveryRowAndWaitsForALaterStart)
{
    buildOldCatalogue();
    // For "folder" the media folder itself is shut, and for the other parameter a folder inside
    // it. In that second case present.ogg stays readable and only the other row is in doubt.
    const QString shut = QLatin1String(GetParam()) == u"folder"_s ? mediaFolder : mediaFolder + u"/sub"_s;
    if (shut != mediaFolder) {
        ASSERT_TRUE(QDir().mkpath(shut));
        // The file is not in the subfolder either, so the row still has to go once the folder can
        // be read.
        cn.exec(u"UPDATE Media SET MediaFile = 'sub/gone.ogg' WHERE MediaFile = 'gone.ogg'"_s);
    }
    const QByteArray name = QFile::encodeName(shut);
    // Mode 0 also takes away the right to search the folder, so asking for a file inside it fails
    // with "Permission denied" instead of "not found".
    ASSERT_EQ(::chmod(name.constData(), 0), 0);
    {
        // Root passes over permission bits, and mode 0 would then hide nothing. The block limits
        // the guard to this one upgrade.
        test::WithoutFileOverride asUser;
        EXPECT_EQ(UpgradeDatabase(cn, env), UpgradeOutcome::Completed);
    }
    // A shut media folder is named itself, while for a shut subfolder the message names the file
    // that could not be looked up.
    const QString reported = shut == mediaFolder ? mediaFolder : mediaFolder + u"/sub/gone.ogg"_s;
    EXPECT_EQ(ui->messages(), QStringList{u"Unable to read "_s + reported
                                          + u": Permission denied\nThe media records are brought up to date at a "
                                            "later start, once it can be read."_s});
    // This code stands for the step that adds the folder columns to Media. It is absent although
    // the run counts as completed, which is what makes a later start try it again.
    EXPECT_FALSE(recordedCodes().contains(236569));
    EXPECT_FALSE(cn.columnExists(u"Media"_s, u"MediaFolder"_s)) << "half a step stayed";
    EXPECT_EQ(cn.scalar(u"SELECT count(*) FROM Media"_s).toInt(), 2);

    ASSERT_EQ(::chmod(name.constData(), 0700), 0);
    // Forgets the message of the first run, so the check below speaks of the second one only.
    ui->clear();
    EXPECT_EQ(UpgradeDatabase(cn, env), UpgradeOutcome::Completed);
    EXPECT_TRUE(ui->messages().isEmpty());
    EXPECT_TRUE(recordedCodes().contains(236569));
    EXPECT_EQ(cn.scalar(u"SELECT MediaFolder FROM Media WHERE MediaFile = 'present.ogg'"_s).toString(),
              QDir::cleanPath(mediaFolder));
    EXPECT_EQ(cn.scalar(u"SELECT count(*) FROM Media"_s).toInt(), 1) << "the row whose file is gone goes now";
}

INSTANTIATE_TEST_SUITE_P(Places, UnreadableMediaTest, ::testing::Values("folder", "subfolder"));

TEST_F(SchemaUpgradeTest, UpToDateCatalogueIsLeftUntouched)
{
    CatalogueSchema::createCatalogue(programFile(QStringLiteral("Velloran.vlb")),
                                     programFile(QStringLiteral("WKeys.dat")));
    cn.open(programFile(QStringLiteral("Velloran.vlb")));
    // SQLite raises schema_version with each change of the schema, and sqlite3_total_changes
    // counts the rows this connection inserts, updates or deletes. If both stay the same, the
    // upgrade altered neither tables nor rows.
    const QVariant schemaVersion = cn.scalar(QStringLiteral("PRAGMA schema_version"));
    const int changes = sqlite3_total_changes(cn.handle());
    EXPECT_EQ(UpgradeDatabase(cn, env), UpgradeOutcome::Completed);
    EXPECT_EQ(cn.scalar(QStringLiteral("PRAGMA schema_version")), schemaVersion);
    EXPECT_EQ(sqlite3_total_changes(cn.handle()), changes);
}

TEST_F(SchemaUpgradeTest, FailedSchemaChangeLeavesItsStepForLaterAndGoesOn)
{
    // Rec already has Barcode, so the step that adds it fails on a duplicate column.
    buildOldCatalogue({QStringLiteral("Rec.Barcode")});
    // The second run tries the open step again and fails in the same way. The count stays at 26 of
    // the 27 codes, so finished steps are not recorded twice.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(UpgradeDatabase(cn, env), UpgradeOutcome::Completed);
        const QList<int> codes = recordedCodes();
        EXPECT_FALSE(codes.contains(236550));
        EXPECT_EQ(codes.size(), 26);
    }
    EXPECT_TRUE(cn.columnExists(QStringLiteral("Rec"), QStringLiteral("LastStateRecSplitterPos")));
}

// In contrast to a failed schema change, which is passed over, a failed data fix ends the run with
// Interrupted. The step's own changes are undone, and the steps before it stay recorded.
TEST_F(SchemaUpgradeTest, FailedDataFixRecordsNothingOfItsStepAndStops)
{
    buildOldCatalogue();
    // The step that adds DefIcon also inserts new supports. The trigger aborts that insert after
    // the old catalogue has been filled, so only the upgrade runs into it.
    cn.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Supports BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(UpgradeDatabase(cn, env), UpgradeOutcome::Interrupted);
    const QList<int> codes = recordedCodes();
    EXPECT_FALSE(codes.contains(236567));
    EXPECT_FALSE(cn.columnExists(QStringLiteral("Supports"), QStringLiteral("DefIcon"))) << "half a step stayed";
    // The codes on either side of 236567 show where the run ended: the one before is recorded, the
    // one after is not.
    EXPECT_TRUE(codes.contains(236566));
    EXPECT_FALSE(codes.contains(236568)) << "the upgrade goes no further";

    cn.exec(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_EQ(UpgradeDatabase(cn, env), UpgradeOutcome::Completed);
    // With the trigger gone, the second run picks up at the failed step and records the rest,
    // which makes all 27.
    EXPECT_EQ(recordedCodes().size(), 27);
}

TEST_F(SchemaUpgradeTest, MissingMediaFolderEndsTheProgramAndTouchesNoMediaRow)
{
    buildOldCatalogue();
    // With the whole folder gone, every media file looks deleted. The upgrade has to stop before
    // it draws that conclusion, or both rows would be lost.
    QDir(mediaFolder).removeRecursively();
    EXPECT_EQ(UpgradeDatabase(cn, env), UpgradeOutcome::EndProgram);
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("Unable to locate ") + mediaFolder
                                          + QStringLiteral("\nPlease fix the problem")});
    EXPECT_FALSE(recordedCodes().contains(236569));
    EXPECT_FALSE(cn.columnExists(QStringLiteral("Media"), QStringLiteral("MediaFolder")));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM Media")).toInt(), 2);
}
