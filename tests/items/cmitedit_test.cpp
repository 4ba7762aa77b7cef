#include "support/itemtestdata.h"
#include "support/recordingwindowfactory.h"

#include "items/iitemeditors.h"
#include "core/itemkind.h"

using namespace vl;

namespace {

// Answers for the editors and the name box, and what they were asked.
class FakeEditors : public IItemEditors
{
public:
    FakeEditors() { setItemEditors(this); }
    ~FakeEditors() override { setItemEditors(nullptr); }

    EditorResult EditCpsPfr(qint32 id, const QString &tipo, bool showCheck) override
    {
        calls << QStringLiteral("CpsPfr %1 %2 %3").arg(id).arg(tipo).arg(showCheck ? "true" : "false");
        return result;
    }
    EditorResult EditRec(qint32 id, bool showCheck) override
    {
        calls << QStringLiteral("Rec %1 %2").arg(id).arg(showCheck ? "true" : "false");
        return result;
    }
    EditorResult EditUserDef(qint32 id, bool showCheck) override
    {
        calls << QStringLiteral("UserDef %1 %2").arg(id).arg(showCheck ? "true" : "false");
        return result;
    }
    EditorResult EditLabel(qint32 id) override
    {
        calls << QStringLiteral("Label %1").arg(id);
        return result;
    }
    bool Migra(qint16 kind, qint32 idFrom, const QString &name) override
    {
        calls << QStringLiteral("Migra %1 %2 %3").arg(kind).arg(idFrom).arg(name);
        return true;
    }
    EditorResult result;
    QStringList calls;
};

class ItemEditTest : public test::ItemTest
{
protected:
    QString name(const QString &table, const QString &column, qint32 id)
    {
        return cn.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(column, table), {id}).toString();
    }
    FakeEditors editors;
    test::RecordingWindowFactory box;
};

} // namespace

TEST_F(ItemEditTest, CardKindsAndLabelsOpenTheirEditorWithTheRightInputs)
{
    CMIT cmit(cn, folders());
    editors.result = {false, 17};
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Composer, true), 17);
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Performer, false), 17);
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Recording, true), 17);
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Custom, true), 17);
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Label, true), 17);
    EXPECT_EQ(cmit.AggiungiItem(0, true), 0);

    editors.result = {true, 5};
    EXPECT_TRUE(cmit.ModificaItem(ItemKind::Composer, 5, "ignored"));
    EXPECT_TRUE(cmit.ModificaItem(ItemKind::Custom, 5, {}));
    editors.result = {false, 5};
    EXPECT_FALSE(cmit.ModificaItem(ItemKind::Label, 5, {})) << "a cancelled editor changes nothing";
    EXPECT_TRUE(cmit.Migra(ItemKind::Performer, 8, "Argerich, Martha"));

    EXPECT_EQ(editors.calls,
              (QStringList{"CpsPfr 0 Cps true", "CpsPfr 0 Pfr false", "Rec 0 true", "UserDef 0 true", "Label 0",
                           "CpsPfr 5 Cps false", "UserDef 5 false", "Label 5", "Migra 2 8 Argerich, Martha"}));
}

TEST_F(ItemEditTest, SharedListNamesAreAskedAddedAndRefusedWhenTaken)
{
    CMIT cmit(cn, folders());
    box.names = {"Opera", "OPERA", "", "50% off", "Radio", "Reel to reel"};
    const qint32 opera = cmit.AggiungiItem(ItemKind::Genre, false);
    ASSERT_GT(opera, 0);
    EXPECT_EQ(name("Genres", "GenreName", opera), "Opera");
    EXPECT_EQ(cmit.Nome(), "Opera");
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Genre, false), 0) << "letter case does not make a new name";
    EXPECT_EQ(ui->messages(), QStringList{"OPERA alredy exists!"});
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Exclamation);
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Genre, false), 0) << "an empty answer adds nothing";
    EXPECT_GT(cmit.AggiungiItem(ItemKind::Genre, false), 0) << "'%' is no pattern, so no other name matches";
    EXPECT_GT(cmit.AggiungiItem(ItemKind::Source, false), 0);
    const qint32 reel = cmit.NewSupport();
    ASSERT_GT(reel, 0);
    EXPECT_EQ(
        cn.scalar("SELECT count(*) FROM Supports WHERE SupportID = ? AND IconName IS NULL AND DefIcon = 0", {reel})
            .toInt(),
        1)
        << "a new support has no icon and is not a default one";
    EXPECT_EQ(count("Genres"), 2);

    ASSERT_EQ(box.asked.size(), 6);
    const InputBoxArgs &genre = box.asked[0];
    EXPECT_EQ(genre.icon, "Add");
    EXPECT_EQ(genre.title, "  New genre");
    EXPECT_EQ(genre.message, "Genre name");
    EXPECT_EQ(genre.length, 50);
    EXPECT_EQ(genre.symbol, "Genre");
    EXPECT_EQ(genre.symbolText, "Add a new global genre");
    EXPECT_EQ(box.asked[4].title, "  New source");
    EXPECT_EQ(box.asked[5].length, 20);
    EXPECT_EQ(box.asked[5].symbolText, "Add a new recording support");
}

TEST_F(ItemEditTest, RenamingASharedListEntry)
{
    const qint32 opera = insert("Genres", {"GenreName"}, {"Opera"});
    insert("Genres", {"GenreName"}, {"Ballet"});
    const qint32 cd = 1;
    CMIT cmit(cn, folders());

    box.names = {"Opera seria", "ballet", "OPERA SERIA", "", "Compact disc"};
    EXPECT_TRUE(cmit.ModificaItem(ItemKind::Genre, opera, "Opera"));
    EXPECT_EQ(name("Genres", "GenreName", opera), "Opera seria");
    EXPECT_EQ(box.asked[0].initialText, "Opera") << "the current name is proposed";
    EXPECT_EQ(box.asked[0].title, "Rename genre");
    EXPECT_FALSE(cmit.ModificaItem(ItemKind::Genre, opera, "Opera seria")) << "another genre has that name";
    EXPECT_FALSE(cmit.ModificaItem(ItemKind::Genre, opera, "Opera seria")) << "a change of letter case finds itself";
    EXPECT_EQ(ui->messages(), (QStringList{"ballet alredy exists!", "OPERA SERIA alredy exists!"}));
    EXPECT_FALSE(cmit.ModificaItem(ItemKind::Genre, opera, "Opera seria")) << "cancelled";
    EXPECT_EQ(name("Genres", "GenreName", opera), "Opera seria");

    EXPECT_TRUE(cmit.ModificaItem(ItemKind::Support, cd, "CD"));
    EXPECT_EQ(name("Supports", "SupportType", cd), "Compact disc");
    EXPECT_EQ(box.asked.last().title, "Edit support");
    EXPECT_EQ(box.asked.last().length, 20);
}
