#include "support/itemtestdata.h"

#include "platform/connection.h"
#include "platform/richtext.h"
#include "works/workdata.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

using namespace vl;

namespace {

class WorkDataTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        cps = addComposer("Verdi", "Giuseppe", "1813-1901");
        work = addWork(cps, "Aida");
    }
    QString docs() const { return folders().documents; }
    QString fileText(qint32 card) const
    {
        QTextDocument d;
        RichText::loadFile(WorkData::DescriptionFile(docs(), card), d);
        return d.toPlainText();
    }

    qint32 cps = 0, work = 0;
};

TEST_F(WorkDataTest, StoredFieldsAreTrimmedTheNumberKeepsItsLeadingBlanks)
{
    WorkFields typed;
    typed.title = "  Nabucco  ";
    typed.subTitle = " Dramma lirico ";
    typed.number = "  12  ";
    typed.year = " 1842 ";
    typed.keyId = 3;
    typed.genreId = 2;
    const qint32 id = WorkData::InsertWork(cn, cps, WorkData::Trimmed(typed), true);
    const auto back = WorkData::LoadWork(cn, id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, "Nabucco");
    EXPECT_EQ(back->subTitle, "Dramma lirico");
    EXPECT_EQ(back->number, "  12");
    EXPECT_EQ(back->year, "1842");
    EXPECT_EQ(back->keyId, 3);
    EXPECT_EQ(back->genreId, 2);
    EXPECT_EQ(back->descr, 0);
    EXPECT_EQ(cn.scalar("SELECT Pers FROM Compositions WHERE CompID = ?", {id}).toInt(), 1);
}

TEST_F(WorkDataTest, TitlesOfBlanksOnlyAreNoTitle)
{
    const QList<QPair<QString, bool>> cases{{"", false}, {"   ", false}, {"\t ", false}, {" a ", true}, {"%_'&", true}};
    for (const auto &[title, has] : cases)
        EXPECT_EQ(WorkData::HasTitle(title), has) << title.toStdString();
}

TEST_F(WorkDataTest, NullColumnsReadAsEmptyOrZero)
{
    const qint32 bare = insert("Compositions", {"CpsID"}, {cps});
    cn.exec("UPDATE Compositions SET KeyID = NULL, CompTitle = NULL WHERE CompID = ?", {bare});
    const auto f = WorkData::LoadWork(cn, bare);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->title.isEmpty());
    EXPECT_EQ(f->keyId, 0);
    EXPECT_FALSE(WorkData::LoadWork(cn, 9999));
}

TEST_F(WorkDataTest, UpdateTellsWhenTheRowIsGone)
{
    WorkFields f;
    f.title = "Aida 2";
    EXPECT_TRUE(WorkData::UpdateWork(cn, work, cps, f, false));
    EXPECT_EQ(WorkData::LoadWork(cn, work)->title, "Aida 2");
    EXPECT_FALSE(WorkData::UpdateWork(cn, 9999, cps, f, false));
}

TEST_F(WorkDataTest, ComposerHeaderLeavesOutMissingParts)
{
    EXPECT_EQ(WorkData::ComposerHeader(cn, cps), "Giuseppe Verdi  (1813-1901)");
    const qint32 bare = addComposer("Anon");
    EXPECT_EQ(WorkData::ComposerHeader(cn, bare), "Anon  ()");
}

TEST_F(WorkDataTest, NewDescriptionWritesItsRowTheWorksDescrAndItsFile)
{
    QTextDocument text;
    text.setPlainText("Act one");
    const qint32 card = WorkData::AddDescription(cn, docs(), work, QString(300, 'x'), text);
    EXPECT_GT(card, 0);
    EXPECT_EQ(WorkData::LoadWork(cn, work)->descr, card);
    EXPECT_EQ(
        cn.scalar("SELECT length(CardTitle) FROM Cards WHERE CardID = ? AND RelatedID = ? AND RelatedCat = 'Comp' "
                  "AND OrderNbr = 1",
                  {card, work})
            .toInt(),
        100);
    EXPECT_EQ(fileText(card), "Act one");

    text.setPlainText("Act two");
    WorkData::RewriteDescription(docs(), card, text);
    EXPECT_EQ(fileText(card), "Act two");
    EXPECT_EQ(count("Cards"), 1);

    WorkData::RemoveDescription(cn, docs(), work, card);
    EXPECT_EQ(count("Cards"), 0);
    EXPECT_EQ(WorkData::LoadWork(cn, work)->descr, 0);
    EXPECT_FALSE(QFile::exists(WorkData::DescriptionFile(docs(), card)));
}

TEST_F(WorkDataTest, FailedNewDescriptionLeavesNeitherRowNorFile)
{
    QTextDocument text;
    text.setPlainText("Act one");
    // The folder is missing: the file cannot be written, so no row stays.
    EXPECT_ANY_THROW(WorkData::AddDescription(cn, docs() + "/missing", work, "Aida", text));
    EXPECT_EQ(count("Cards"), 0);
    EXPECT_EQ(WorkData::LoadWork(cn, work)->descr, 0);

    // The work's row refuses the change: no file stays.
    cn.execScript("CREATE TRIGGER refuse BEFORE UPDATE OF Descr ON Compositions BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_ANY_THROW(WorkData::AddDescription(cn, docs(), work, "Aida", text));
    EXPECT_EQ(count("Cards"), 0);
    EXPECT_TRUE(QDir(docs()).entryList(QDir::Files).isEmpty());
}

TEST_F(WorkDataTest, FailedRemovalKeepsRowAndFile)
{
    QTextDocument text;
    text.setPlainText("Act one");
    const qint32 card = WorkData::AddDescription(cn, docs(), work, "Aida", text);
    cn.execScript("CREATE TRIGGER refuse BEFORE UPDATE OF Descr ON Compositions BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_ANY_THROW(WorkData::RemoveDescription(cn, docs(), work, card));
    EXPECT_EQ(count("Cards"), 1);
    EXPECT_TRUE(QFile::exists(WorkData::DescriptionFile(docs(), card)));
}

TEST(PersonagesChangedTest, ComparesIdAndNamePairs)
{
    const QList<NamedId> stored{{1, "Anna"}, {2, "Otto"}};
    struct Case
    {
        const char *what;
        QList<NamedId> listed;
        bool changed;
    };
    const Case cases[] = {
        {"same in other order", {{2, "Otto"}, {1, "Anna"}}, false},
        {"same with blanks", {{1, " Anna "}, {2, "Otto"}}, false},
        {"rename to an anagram", {{1, "Nana"}, {2, "Otto"}}, true},
        {"swapped names", {{1, "Otto"}, {2, "Anna"}}, true},
        {"added", {{1, "Anna"}, {2, "Otto"}, {0, "Ida"}}, true},
        {"removed", {{1, "Anna"}}, true},
        {"removed and re-added by name", {{1, "Anna"}, {0, "Otto"}}, true},
        {"case", {{1, "anna"}, {2, "Otto"}}, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WorkData::PersonagesChanged(stored, c.listed), c.changed) << c.what;
}

TEST_F(WorkDataTest, SavePersonagesRenamesDeletesAddsAndSetsPers)
{
    const qint32 anna = insert("Personages", {"PersonageName", "CompID"}, {"Anna", work});
    const qint32 otto = insert("Personages", {"PersonageName", "CompID"}, {"Otto", work});
    insert("Personages", {"PersonageName", "CompID"}, {"Other work", work + 1});
    WorkData::SavePersonages(cn, work, {{anna, "Nana"}, {0, "Ida"}, {0, "Ida"}, {0, QString(120, 'p')}});
    const QList<NamedId> now = WorkData::LoadPersonages(cn, work);
    ASSERT_EQ(now.size(), 4);
    QStringList names;
    for (const NamedId &n : now)
        names << n.name;
    EXPECT_EQ(names, (QStringList{"Ida", "Ida", "Nana", QString(100, 'p')}));
    EXPECT_EQ(count("Personages", "PersonageID = ?", {otto}), 0);
    EXPECT_EQ(count("Personages", "PersonageID = ? AND PersonageName = 'Nana'", {anna}), 1);
    EXPECT_EQ(count("Personages", "CompID = ?", {work + 1}), 1);
    EXPECT_EQ(cn.scalar("SELECT Pers FROM Compositions WHERE CompID = ?", {work}).toInt(), 1);

    WorkData::SavePersonages(cn, work, {});
    EXPECT_EQ(count("Personages", "CompID = ?", {work}), 0);
    EXPECT_EQ(cn.scalar("SELECT Pers FROM Compositions WHERE CompID = ?", {work}).toInt(), 0);
}

TEST_F(WorkDataTest, FailedPersonageSaveChangesNothing)
{
    const qint32 anna = insert("Personages", {"PersonageName", "CompID"}, {"Anna", work});
    cn.execScript("CREATE TRIGGER refuse BEFORE INSERT ON Personages BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_ANY_THROW(WorkData::SavePersonages(cn, work, {{anna, "Nana"}, {0, "Ida"}}));
    const QList<NamedId> now = WorkData::LoadPersonages(cn, work);
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(now[0].name, "Anna");
}

TEST_F(WorkDataTest, ListsAndQuickAdditionsKeepUserTextAsItIs)
{
    const QString odd = "O'Neil % _ & \"x\"";
    const qint32 mw = WorkData::AddMainWork(cn, cps, odd);
    const qint32 cg = WorkData::AddCatalogGenre(cn, cps, odd);
    WorkData::AddMainWork(cn, cps, "Aida");
    WorkData::AddMainWork(cn, cps + 1, "Other");
    const QList<NamedId> mws = WorkData::MainWorks(cn, cps);
    ASSERT_EQ(mws.size(), 2);
    EXPECT_EQ(mws[0].name, "Aida");
    EXPECT_EQ(mws[1], (NamedId{mw, odd}));
    EXPECT_EQ(WorkData::CatalogGenres(cn, cps), (QList<NamedId>{{cg, odd}}));
}

} // namespace
