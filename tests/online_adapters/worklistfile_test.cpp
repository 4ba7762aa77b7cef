/*
 * Checks that WorklistFile saves a list of works in two forms, a recordset and tab-separated text,
 * and reads either back. The tests write into a temporary folder of their own, then compare what
 * read returns, or look at the file directly through PersistedRecordset or its raw bytes. save
 * returns nothing on success and a reason on failure; read returns an empty optional on failure
 * and puts its reason into the error argument.
 */
#include "online/adapters/worklistfile.h"
#include "platform/recordsets/persistedrecordset.h"
#include "support/programfoldertest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vl {
namespace {

using Form = WorklistFile::Form;

// As an empty readBack stands for "same as rows", a case cannot express that its rows are expected
// to disappear.
struct RoundTrip
{
    const char *name;
    QList<WorklistRow> rows;
    QList<WorklistRow> readBack; // what either form gives back; empty list means the same as rows
    bool textOnly = false;       // the case concerns the text form only
};

// Values that clash with the text form's own separators: a tab, a CR LF pair and a lone LF. The
// recordset form keeps them, while the text form turns each into one blank, the pair included, so
// "Line\r\nbreak" reads back as "Line break" and not with two blanks.
QList<WorklistRow> tabbed()
{
    return {
        {QStringLiteral("Suite\tNo. 1"), QStringLiteral("1720"), QStringLiteral("Suites"), QStringLiteral("Chamber")},
        {QStringLiteral("Line\r\nbreak"), QStringLiteral("17\n21"), {}, QStringLiteral("Keyboard")}};
}

const RoundTrip kRoundTrips[] = {
    {"empty", {}, {}},
    {"plain",
     {{QStringLiteral("Mass in B minor, BWV 232"), QStringLiteral("1749"), QStringLiteral("Masses"),
       QStringLiteral("Choral")},
      {QStringLiteral("Goldberg Variations"), QStringLiteral("1741"), QStringLiteral("Keyboard"),
       QStringLiteral("Keyboard")}},
     {}},
    {"empty catalogue genre stays an empty text",
     {{QStringLiteral("Cantata"), QStringLiteral(""), QStringLiteral(""), QStringLiteral("Vocal")}},
     {}},
    {"accents and quotes",
     {{QStringLiteral("Rusalka \"Měsíčku\" – Dvořák"), QStringLiteral("1900"), QStringLiteral("Opéras"),
       QStringLiteral("Œuvre")}},
     {}},
    {"tabs and line breaks inside values become blanks in the text form",
     tabbed(),
     {{QStringLiteral("Suite No. 1"), QStringLiteral("1720"), QStringLiteral("Suites"), QStringLiteral("Chamber")},
      {QStringLiteral("Line break"), QStringLiteral("17 21"), {}, QStringLiteral("Keyboard")}},
     true},
};

class WorklistFileTest : public test::ProgramFolderTest
{
protected:
    QString path(const char *name) const { return QDir(m_dir.path()).filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(WorklistFileTest, BothFormsReadBackAsWritten)
{
    for (const RoundTrip &c : kRoundTrips) {
        for (const Form form : {Form::Recordset, Form::Text}) {
            // The recordset form returns these values unchanged, so the expected text would be
            // wrong for it; the next test covers that side.
            if (c.textOnly && form == Form::Recordset)
                continue;
            SCOPED_TRACE(std::string(c.name) + (form == Form::Text ? " (text)" : " (recordset)"));
            // The same two names serve all cases, so each save also has to replace the file of the
            // case before.
            const QString file = path(form == Form::Text ? "list.txt" : "list.amwl");
            ASSERT_FALSE(WorklistFile::save(file, c.rows, form).has_value());
            QString error;
            // read is not told the form and has to find it out from the file.
            const auto back = WorklistFile::read(file, &error);
            ASSERT_TRUE(back.has_value()) << error.toStdString();
            EXPECT_EQ(*back, c.readBack.isEmpty() ? c.rows : c.readBack);
        }
    }
}

TEST_F(WorklistFileTest, TheRecordsetFormHasTheFourTextFieldsByNameAndKeepsValuesWhole)
{
    const QString file = path("Bach.amwl");
    ASSERT_FALSE(WorklistFile::save(file, tabbed(), Form::Recordset).has_value());
    PersistedRecordset rs = PersistedRecordset::open(file);
    const QStringList names{u"Work Title"_s, u"Year"_s, u"Catalog genre"_s, u"Global genre"_s};
    // The field widths in characters, in the order of the names. They are also the lengths to
    // which overlong values are cut in the test further down.
    const quint32 sizes[] = {250, 10, 100, 50};
    ASSERT_EQ(rs.fieldCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rs.field(i).name, names[i]);
        EXPECT_TRUE(rs.field(i).isText()) << i;
        EXPECT_EQ(rs.field(i).definedSize, sizes[i]);
    }
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text(QStringLiteral("Work Title")), QStringLiteral("Suite\tNo. 1"));
    rs.moveNext();
    // Empty, not Null.
    EXPECT_FALSE(rs.isNull(2));
    EXPECT_EQ(rs.text(2), QString());
}

TEST_F(WorklistFileTest, TheTextFormIsTabSeparatedCrLfUtf8WithoutHeader)
{
    const QString file = path("list.txt");
    ASSERT_FALSE(WorklistFile::save(file,
                                    {{QStringLiteral("Ständchen"), QStringLiteral("1828"), {}, QStringLiteral("Lied")}},
                                    Form::Text)
                     .has_value());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file starts with the title itself, with no byte order mark. The letter ä is the two
    // bytes C3 A4, and the empty third value shows as two tabs in a row.
    EXPECT_EQ(f.readAll(), QByteArray("St\xC3\xA4ndchen\t1828\t\tLied\r\n"));

    ASSERT_FALSE(WorklistFile::save(file, {}, Form::Text).has_value());
    // An empty list is a successful save that writes no bytes, not even a line end.
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

TEST_F(WorklistFileTest, OverlongValuesAreCutToTheirFieldSoTheSaveSucceeds)
{
    const QString file = path("long.amwl");
    const WorklistRow row{QString(300, u't'), QStringLiteral("1750 or thereabouts"), QString(120, u'c'),
                          QString(80, u'g')};
    ASSERT_FALSE(WorklistFile::save(file, {row}, Form::Recordset).has_value());
    const auto back = WorklistFile::read(file);
    ASSERT_TRUE(back && back->size() == 1);
    EXPECT_EQ(back->first().Title, QString(250, u't'));
    // Cut after ten characters, wherever that falls: "1750 or thereabouts" keeps "1750 or th".
    EXPECT_EQ(back->first().Year, QStringLiteral("1750 or th"));
    EXPECT_EQ(back->first().CatalogGenre.size(), 100);
    EXPECT_EQ(back->first().GlobalGenre.size(), 50);
}

TEST_F(WorklistFileTest, ASecondSaveReplacesTheFirst)
{
    for (const Form form : {Form::Recordset, Form::Text}) {
        const QString file = path(form == Form::Text ? "again.txt" : "again.amwl");
        ASSERT_FALSE(WorklistFile::save(file, tabbed(), form).has_value());
        // One row after two, so anything left of the first save would show up as extra content.
        const QList<WorklistRow> second{
            {QStringLiteral("Only"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}};
        ASSERT_FALSE(WorklistFile::save(file, second, form).has_value());
        // A failed read becomes an empty list, which differs from second and fails the comparison
        // instead of accessing a missing value.
        EXPECT_EQ(WorklistFile::read(file).value_or(QList<WorklistRow>{}), second);
    }
}

TEST_F(WorklistFileTest, AFailedSaveSaysWhyAndLeavesNoFile)
{
    // A folder that is a file: nothing can be created under it.
    QFile blocker(path("blocker"));
    // Opening for writing creates the file, which then occupies the name that the paths below use
    // as a folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const Form form : {Form::Recordset, Form::Text}) {
        const QString file = path("blocker") + (form == Form::Text ? u"/x.txt"_s : u"/x.amwl"_s);
        const auto failure = WorklistFile::save(file, tabbed(), form);
        ASSERT_TRUE(failure.has_value());
        EXPECT_FALSE(failure->isEmpty());
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

TEST_F(WorklistFileTest, ReadingRefusesWhatIsNoWorkList)
{
    QFile junk(path("junk.amwl"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a recordset at all");
    junk.close();
    QString error;
    EXPECT_FALSE(WorklistFile::read(path("junk.amwl"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WorklistFile::read(path("missing.txt"), &error).has_value());

    // A recordset without the work-list fields.
    PersistedRecordset other;
    other.appendField(QStringLiteral("Name"), FieldType::BSTR, 50);
    other.save(path("other.amwl"));
    EXPECT_FALSE(WorklistFile::read(path("other.amwl"), &error).has_value());
}

TEST_F(WorklistFileTest, TextWrittenOnWindowsReadsBack)
{
    QFile f(path("ansi.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // E9 is é in the Windows-1252 code page. Followed by "n" it is not valid UTF-8, so the reader
    // has to fall back to the ANSI reading. The literal is split because "d" is a hex digit and
    // would otherwise be taken into the \xE9 escape.
    f.write("Te Deum\t1694\tSacred\tChoral\r\nB\xE9n\xE9"
            "diction\t\t\r\n");
    f.close();
    const auto back = WorklistFile::read(path("ansi.txt"));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2);
    // The line has two tabs and so three columns; the missing fourth is read as empty.
    EXPECT_EQ(back->at(1), (WorklistRow{QStringLiteral("Bénédiction"), {}, {}, {}}));
}

} // namespace
} // namespace vl
