/*
 * Checks how CMIT adds and renames items. Card kinds and labels go to the registered editors,
 * where FakeEditors logs each call and hands back a preset result. Genres, sources and supports
 * ask for a name in an input box, which RecordingWindowFactory answers from a list and records.
 * The answers are used up in order, one per prompt, so the sequence of calls in a test has to
 * match the sequence of names it sets up.
 */
#include "support/itemtestdata.h"
#include "support/recordingwindowfactory.h"

#include "items/iitemeditors.h"
#include "core/itemkind.h"

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Answers for the editors and the name box, and what they were asked.
class FakeEditors : public IItemEditors
{
public:
    // Registers itself as the editors in use, and the destructor clears that pointer so nothing
    // refers to a fake that has gone. The fixture holds one per test, so each test starts with an
    // empty log.
    FakeEditors() { setItemEditors(this); }
    ~FakeEditors() override { setItemEditors(nullptr); }

    // Logs its arguments as one line of text, so a test can compare the whole run of calls, order
    // included, with a single list.
    EditorResult EditCpsPfr(qint32 id, const QString &tipo, bool showCheck) override
    {
        calls << QStringLiteral("CpsPfr %1 %2 %3").arg(id).arg(tipo).arg(showCheck ? u"true"_s : u"false"_s);
        return result;
    }
    EditorResult EditRec(qint32 id, bool showCheck) override
    {
        calls << QStringLiteral("Rec %1 %2").arg(id).arg(showCheck ? u"true"_s : u"false"_s);
        return result;
    }
    EditorResult EditUserDef(qint32 id, bool showCheck) override
    {
        calls << QStringLiteral("UserDef %1 %2").arg(id).arg(showCheck ? u"true"_s : u"false"_s);
        return result;
    }
    EditorResult EditLabel(qint32 id) override
    {
        calls << QStringLiteral("Label %1").arg(id);
        return result;
    }
    bool Migra(qint16 kind, qint32 idFrom, const QString &name) override
    {
        // The name is filled in last, so a percent sign inside it is not taken for a place marker.
        calls << QStringLiteral("Migra %1 %2 %3").arg(kind).arg(idFrom).arg(name);
        return true;
    }
    // Returned by each of the four Edit methods until a test changes it. It pairs a flag with an
    // id: AggiungiItem reports the id, ModificaItem the flag.
    EditorResult result;
    QStringList calls;
};

class ItemEditTest : public test::ItemTest
{
protected:
    // Table and column are spliced into the text because SQL cannot bind identifiers, while the id
    // is bound. The column fills the first place and the table the second, the reverse of the
    // parameter order.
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
    // The flag is false on purpose: adding still returns 17, so the id alone decides the result of
    // an add.
    editors.result = {false, 17};
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Composer, true), 17);
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Performer, false), 17);
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Recording, true), 17);
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Custom, true), 17);
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Label, true), 17);
    // Kind 0 has no editor. The call returns 0 and leaves no line in the log compared at the end.
    EXPECT_EQ(cmit.AggiungiItem(0, true), 0);

    editors.result = {true, 5};
    // The name passed in does not reach the editor; the log shows just the id, the type and a
    // false showCheck. An edit differs from an add by its non-zero id.
    EXPECT_TRUE(cmit.ModificaItem(ItemKind::Composer, 5, u"ignored"_s));
    EXPECT_TRUE(cmit.ModificaItem(ItemKind::Custom, 5, {}));
    editors.result = {false, 5};
    EXPECT_FALSE(cmit.ModificaItem(ItemKind::Label, 5, {})) << "a cancelled editor changes nothing";
    EXPECT_TRUE(cmit.Migra(ItemKind::Performer, 8, u"Argerich, Martha"_s));

    // Nine lines: five adds with id 0, three edits with id 5 and one Migra, whose 2 is the number
    // of the Performer kind.
    EXPECT_EQ(editors.calls, (QStringList{u"CpsPfr 0 Cps true"_s, u"CpsPfr 0 Pfr false"_s, u"Rec 0 true"_s,
                                          u"UserDef 0 true"_s, u"Label 0"_s, u"CpsPfr 5 Cps false"_s,
                                          u"UserDef 5 false"_s, u"Label 5"_s, u"Migra 2 8 Argerich, Martha"_s}));
}

TEST_F(ItemEditTest, SharedListNamesAreAskedAddedAndRefusedWhenTaken)
{
    CMIT cmit(cn, folders());
    // One answer per prompt: the first four go to genres, Radio to the source and the last to the
    // support. Adding a call in between shifts all later answers.
    box.names = {u"Opera"_s, u"OPERA"_s, u""_s, u"50% off"_s, u"Radio"_s, u"Reel to reel"_s};
    const qint32 opera = cmit.AggiungiItem(ItemKind::Genre, false);
    ASSERT_GT(opera, 0);
    EXPECT_EQ(name(u"Genres"_s, u"GenreName"_s, opera), u"Opera"_s);
    // After a successful add, Nome gives the name just stored.
    EXPECT_EQ(cmit.Nome(), u"Opera"_s);
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Genre, false), 0) << "letter case does not make a new name";
    // The message quotes the name as typed, not the spelling already stored.
    EXPECT_EQ(ui->messages(), QStringList{u"OPERA alredy exists!"_s});
    EXPECT_EQ(ui->shown().first().icon, MsgIcon::Exclamation);
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Genre, false), 0) << "an empty answer adds nothing";
    EXPECT_GT(cmit.AggiungiItem(ItemKind::Genre, false), 0) << "'%' is no pattern, so no other name matches";
    EXPECT_GT(cmit.AggiungiItem(ItemKind::Source, false), 0);
    // Takes the sixth answer: NewSupport asks through the same box as AggiungiItem.
    const qint32 reel = cmit.NewSupport();
    ASSERT_GT(reel, 0);
    EXPECT_EQ(
        cn.scalar(u"SELECT count(*) FROM Supports WHERE SupportID = ? AND IconName IS NULL AND DefIcon = 0"_s, {reel})
            .toInt(),
        1)
        << "a new support has no icon and is not a default one";
    // Four genre prompts leave two rows, Opera and 50% off; the taken name and the empty answer
    // wrote nothing.
    EXPECT_EQ(count(u"Genres"_s), 2);

    // Refused and empty answers count as prompts too, so an index here matches the same index in
    // box.names: 4 is Radio and 5 is Reel to reel.
    ASSERT_EQ(box.asked.size(), 6);
    const InputBoxArgs &genre = box.asked[0];
    EXPECT_EQ(genre.icon, u"Add"_s);
    EXPECT_EQ(genre.title, u"  New genre"_s);
    EXPECT_EQ(genre.message, u"Genre name"_s);
    EXPECT_EQ(genre.length, 50);
    EXPECT_EQ(genre.symbol, u"Genre"_s);
    EXPECT_EQ(genre.symbolText, u"Add a new global genre"_s);
    EXPECT_EQ(box.asked[4].title, u"  New source"_s);
    // Supports allow 20 characters, where genres allow 50.
    EXPECT_EQ(box.asked[5].length, 20);
    EXPECT_EQ(box.asked[5].symbolText, u"Add a new recording support"_s);
}

TEST_F(ItemEditTest, RenamingASharedListEntry)
{
    const qint32 opera = insert(u"Genres"_s, {u"GenreName"_s}, {u"Opera"_s});
    insert(u"Genres"_s, {u"GenreName"_s}, {u"Ballet"_s});
    // Row 1 of Supports is already in the test database; this test does not insert it.
    const qint32 cd = 1;
    CMIT cmit(cn, folders());

    // Five answers for the five ModificaItem calls below: a free name, one held by another row,
    // the row's own name in capitals, a cancel, and a new name for the support.
    box.names = {u"Opera seria"_s, u"ballet"_s, u"OPERA SERIA"_s, u""_s, u"Compact disc"_s};
    EXPECT_TRUE(cmit.ModificaItem(ItemKind::Genre, opera, u"Opera"_s));
    EXPECT_EQ(name(u"Genres"_s, u"GenreName"_s, opera), u"Opera seria"_s);
    EXPECT_EQ(box.asked[0].initialText, u"Opera"_s) << "the current name is proposed";
    EXPECT_EQ(box.asked[0].title, u"Rename genre"_s);
    EXPECT_FALSE(cmit.ModificaItem(ItemKind::Genre, opera, u"Opera seria"_s)) << "another genre has that name";
    EXPECT_FALSE(cmit.ModificaItem(ItemKind::Genre, opera, u"Opera seria"_s)) << "a change of letter case finds itself";
    EXPECT_EQ(ui->messages(), (QStringList{u"ballet alredy exists!"_s, u"OPERA SERIA alredy exists!"_s}));
    EXPECT_FALSE(cmit.ModificaItem(ItemKind::Genre, opera, u"Opera seria"_s)) << "cancelled";
    // The three calls that returned false left the first rename in place.
    EXPECT_EQ(name(u"Genres"_s, u"GenreName"_s, opera), u"Opera seria"_s);

    EXPECT_TRUE(cmit.ModificaItem(ItemKind::Support, cd, u"CD"_s));
    EXPECT_EQ(name(u"Supports"_s, u"SupportType"_s, cd), u"Compact disc"_s);
    EXPECT_EQ(box.asked.last().title, u"Edit support"_s);
    EXPECT_EQ(box.asked.last().length, 20);
}
