/*
 * Checks the data behind an item card: header texts, remembered panel, classification line,
 * colours, card keys, tab layout and the saving of the card's state. The tests on CardHeaderTest
 * insert rows through the fixture, call the card functions on its connection and compare the
 * outcome, while the colour and kind tests need no database. Much of the checking runs over tables
 * of cases, so a new case is usually one more entry. The state numbers that SaveLastState() writes
 * are the ones panelForKind() turns back into panels, so the two sets of expectations must stay in
 * step.
 */
#include "cardfixture.h"

#include "card/cardheader.h"
#include "core/settingsrecords.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

namespace {

class CardHeaderTest : public CardTest
{};

// In each case the caption is labelUp with two blanks in front, and shortCaption is the name or
// title without the years. Only a recording fills the subtitle.
TEST_F(CardHeaderTest, HeaderTextsOfEachKind)
{
    struct Case
    {
        // Goes into the trace, so a failure in the shared loop below tells which case it came
        // from.
        const char *name;
        CardKind kind;
        QString table;
        QStringList columns;
        QVariantList values;
        QString caption, labelUp, shortCaption, subTitle;
    };
    // The values of a case are matched to these columns by place, so both lists must have the same
    // order and length.
    const QStringList cps{QStringLiteral("CpsFname"), QStringLiteral("CpsLname"), QStringLiteral("CpsY")};
    const QStringList pfr{QStringLiteral("PfrFname"), QStringLiteral("PfrLname"), QStringLiteral("PfrB"),
                          QStringLiteral("PfrD")};
    const QString C = QStringLiteral("Cps"), P = QStringLiteral("Pfr");
    // Stands for a database NULL. The cases mix it with empty strings because both must drop their
    // part along with its separator: a composer with a NULL year and one with an empty year both
    // end right after the name.
    const QVariant null;
    // A composer's years are one text, set off by five blanks. A performer's two years go in
    // brackets after two blanks, with a question mark for the missing one, and the brackets go
    // when both are missing. Blanks around a recording's title are kept, those around a custom
    // item's title are cut.
    const QList<Case> cases{
        {"composer with years",
         CardKind::Cps,
         C,
         cps,
         {u"Johann Sebastian"_s, u"Bach"_s, u"1685-1750"_s},
         u"  Johann Sebastian Bach     1685-1750"_s,
         u"Johann Sebastian Bach     1685-1750"_s,
         u"Johann Sebastian Bach"_s,
         u""_s},
        {"composer without years",
         CardKind::Cps,
         C,
         cps,
         {u"Johann"_s, u"Bach"_s, null},
         u"  Johann Bach"_s,
         u"Johann Bach"_s,
         u"Johann Bach"_s,
         u""_s},
        {"composer without first name",
         CardKind::Cps,
         C,
         cps,
         {null, u"Perotin"_s, u"c. 1200"_s},
         u"  Perotin     c. 1200"_s,
         u"Perotin     c. 1200"_s,
         u"Perotin"_s,
         u""_s},
        {"ampersand stays literal",
         CardKind::Cps,
         C,
         cps,
         {u""_s, u"Gilbert & Sullivan"_s, u""_s},
         u"  Gilbert & Sullivan"_s,
         u"Gilbert & Sullivan"_s,
         u"Gilbert & Sullivan"_s,
         u""_s},
        {"performer with both years",
         CardKind::Pfr,
         P,
         pfr,
         {u"Martha"_s, u"Argerich"_s, u"1941"_s, u"2020"_s},
         u"  Martha Argerich  (1941 - 2020)"_s,
         u"Martha Argerich  (1941 - 2020)"_s,
         u"Martha Argerich"_s,
         u""_s},
        {"performer born only",
         CardKind::Pfr,
         P,
         pfr,
         {u"Martha"_s, u"Argerich"_s, u"1941"_s, null},
         u"  Martha Argerich  (1941 - ?)"_s,
         u"Martha Argerich  (1941 - ?)"_s,
         u"Martha Argerich"_s,
         u""_s},
        {"performer died only",
         CardKind::Pfr,
         P,
         pfr,
         {u""_s, u"Anon"_s, u""_s, u"1800"_s},
         u"  Anon  (? - 1800)"_s,
         u"Anon  (? - 1800)"_s,
         u"Anon"_s,
         u""_s},
        {"performer without years",
         CardKind::Pfr,
         P,
         pfr,
         {u"Martha"_s, u"Argerich"_s, u""_s, u""_s},
         u"  Martha Argerich"_s,
         u"Martha Argerich"_s,
         u"Martha Argerich"_s,
         u""_s},
        {"recording keeps its blanks",
         CardKind::Rec,
         QStringLiteral("Rec"),
         {QStringLiteral("RecTitle"), QStringLiteral("RecSubTitle")},
         {u"  Goldberg  "_s, u"Variations"_s},
         u"    Goldberg  "_s,
         u"  Goldberg  "_s,
         u"  Goldberg  "_s,
         u"Variations"_s},
        {"recording without texts",
         CardKind::Rec,
         QStringLiteral("Rec"),
         {QStringLiteral("RecTitle"), QStringLiteral("RecSubTitle")},
         {null, null},
         u"  "_s,
         u""_s,
         u""_s,
         u""_s},
        {"custom item is trimmed",
         CardKind::UserDef,
         QStringLiteral("UserDef"),
         {QStringLiteral("UserDefTitle")},
         {u"  Baroque <b>strings</b>  "_s},
         u"  Baroque <b>strings</b>"_s,
         u"Baroque <b>strings</b>"_s,
         u"Baroque <b>strings</b>"_s,
         u""_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 id = insert(c.table, c.columns, c.values);
        const CardHeader h = LoadItemData(cn, id, c.kind);
        EXPECT_TRUE(h.found);
        EXPECT_EQ(h.caption, c.caption);
        EXPECT_EQ(h.labelUp, c.labelUp);
        EXPECT_EQ(h.shortCaption, c.shortCaption);
        EXPECT_EQ(h.recSubTitle, c.subTitle);
        // The overload that takes the kind as a text code must lead to the same header as the one
        // that takes the enum.
        EXPECT_EQ(LoadItemData(cn, id, cardKindCode(c.kind)).labelUp, c.labelUp);
    }
}

TEST_F(CardHeaderTest, RemembersThePanelStateAndClampsValuesOutOfRange)
{
    const qint32 rec = insert(QStringLiteral("Rec"),
                              {QStringLiteral("RecTitle"), QStringLiteral("LastState"), QStringLiteral("LastStateRec"),
                               QStringLiteral("LastStateRecSplitterPos")},
                              {QStringLiteral("R"), 3, 1, 40});
    CardHeader h = LoadItemData(cn, rec, CardKind::Rec);
    EXPECT_EQ(h.lastState, 3);
    EXPECT_EQ(h.lastStateRec, 1);
    EXPECT_EQ(h.lastStateRecSplitterPos, 40);

    // Values chosen so that cutting off high bits would give a believable wrong number: 65538 is
    // 65536 + 2 and would become 2 in 16 bits, and 1 << 40 would become 0 in 32 bits. The results
    // expected below are the largest signed 16-bit and 32-bit numbers, and 0 for the NULL.
    const qint32 big = insert(QStringLiteral("Rec"),
                              {QStringLiteral("RecTitle"), QStringLiteral("LastState"), QStringLiteral("LastStateRec"),
                               QStringLiteral("LastStateRecSplitterPos")},
                              {QStringLiteral("R"), 65538, QVariant(), qint64(1) << 40});
    h = LoadItemData(cn, big, CardKind::Rec);
    EXPECT_EQ(h.lastState, 32767); // not 2, which would wrongly name a real panel
    EXPECT_EQ(h.lastStateRec, 0);
    EXPECT_EQ(h.lastStateRecSplitterPos, 2147483647);
    // The clamped state names no panel, so the card falls back to Docs.
    EXPECT_EQ(panelForKind(CardKind::Rec, h.lastState), CardPanel::Docs);
}

TEST_F(CardHeaderTest, MissingItemsAndUnknownKindsGiveAnEmptyHeader)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    // Only one composer was added, so 4242 names no row of any kind. The caption still has its two
    // leading blanks, which means that found, and not an empty caption, tells a missing item.
    for (CardKind kind : {CardKind::Cps, CardKind::Pfr, CardKind::Rec, CardKind::UserDef}) {
        const CardHeader h = LoadItemData(cn, 4242, kind);
        EXPECT_FALSE(h.found);
        EXPECT_EQ(h.caption, QStringLiteral("  "));
        EXPECT_TRUE(h.labelUp.isEmpty());
        EXPECT_TRUE(h.shortCaption.isEmpty());
    }
    // An item deleted under its open card.
    cn.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID = ?"), {cps});
    EXPECT_FALSE(LoadItemData(cn, cps, CardKind::Cps).found);
    for (const char *code : {"Work", "cps", "", "Cps; DROP TABLE Cps"})
        EXPECT_FALSE(LoadItemData(cn, cps, QString::fromLatin1(code)).found) << code;
    // The last code above carries an SQL statement; the table must still be there after it was
    // passed as a kind.
    EXPECT_TRUE(cn.tableExists(QStringLiteral("Cps")));
}

TEST_F(CardHeaderTest, ClassificationLineOfEachKind)
{
    struct Case
    {
        CardKind kind;
        qint32 id;
    };
    // One item of each kind, since each kind keeps its categories in tables of its own, named
    // after its code.
    const QList<Case> cases{{CardKind::Cps, addComposer(QStringLiteral("Bach"))},
                            {CardKind::Pfr, addPerformer(QStringLiteral("Argerich"))},
                            {CardKind::Rec, addRecording(QStringLiteral("Goldberg"))},
                            {CardKind::UserDef, addCustom(QStringLiteral("Strings"))}};
    for (const Case &c : cases) {
        const QString kind = cardKindCode(c.kind);
        SCOPED_TRACE(kind.toStdString());
        // An item without a sub-category gives an empty line. QString() compares equal to any
        // empty string, so null and empty both pass.
        EXPECT_EQ(LoadClassificazione(cn, c.id, c.kind), QString());
        classify(kind, c.id, QStringLiteral("Period"), QStringLiteral("Baroque & early"));
        EXPECT_EQ(LoadClassificazione(cn, c.id, c.kind), QStringLiteral("Period: Baroque & early"));
        // Added second but expected first, because Instrument sorts before Period; a line built in
        // the order of insertion would fail.
        classify(kind, c.id, QStringLiteral("Instrument"), QStringLiteral("Keyboard"));
        // Ordered by category; pairs joined by a blank, the slash and two blanks; "&" kept as it stands.
        EXPECT_EQ(LoadClassificazione(cn, c.id, c.kind),
                  QStringLiteral("Instrument: Keyboard /  Period: Baroque & early"));
        // Only this item's sub-categories.
        EXPECT_EQ(LoadClassificazione(cn, c.id + 100, c.kind), QString());
    }
}

TEST(CardColours, EachKindTakesItsOwnFourColours)
{
    ColorSettingsRec c;
    // All sixteen values differ, so a colour taken from the wrong kind or the wrong field shows
    // up.
    c.CpsBC = 0x2222B2, c.CpsFC = 1, c.CpsLC = 2, c.CpsHC = 3;
    c.PfrBC = 4, c.PfrFC = 5, c.PfrLC = 6, c.PfrHC = 7;
    c.RecBC = 8, c.RecFC = 9, c.RecLC = 10, c.RecHC = 11;
    c.CusBC = 12, c.CusFC = 13, c.CusLC = 14, c.CusHC = 15;
    // The lowest byte is red and the third is blue: 0x2222B2 gives red B2, green 22 and blue 22,
    // and 0xFF0000 gives pure blue.
    EXPECT_EQ(colorFromColorRef(0x2222B2), QColor(0xB2, 0x22, 0x22));
    EXPECT_EQ(colorFromColorRef(0xFF0000), QColor(0, 0, 255));
    // Each kind is paired with the first of its four consecutive numbers, so BC, FC, LC and HC are
    // expected at first, first + 1, first + 2 and first + 3. Composers are checked apart, as their
    // BC is not part of such a run.
    const QList<std::pair<CardKind, int>> firsts{{CardKind::Pfr, 4}, {CardKind::Rec, 8}, {CardKind::UserDef, 12}};
    for (const auto &[kind, first] : firsts) {
        const CardColors k = LeggiColoriForm(c, kind);
        EXPECT_EQ(k.BC, colorFromColorRef(first));
        EXPECT_EQ(k.FC, colorFromColorRef(first + 1));
        EXPECT_EQ(k.LC, colorFromColorRef(first + 2));
        EXPECT_EQ(k.HC, colorFromColorRef(first + 3));
    }
    EXPECT_EQ(LeggiColoriForm(c, CardKind::Cps).BC, QColor(0xB2, 0x22, 0x22));
}

TEST(CardKinds, CodesAreExactAndPanelsFollowTheKind)
{
    EXPECT_EQ(cardKindFromCode(QStringLiteral("Cps")), CardKind::Cps);
    EXPECT_EQ(cardKindFromCode(QStringLiteral("UserDef")), CardKind::UserDef);
    // Codes are matched exactly, case included. Genre and Label are no card kinds either.
    for (const char *bad : {"cps", "Genre", "Label", "", "Work"})
        EXPECT_FALSE(cardKindFromCode(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(KindToListKey(QStringLiteral("Rec")), QStringLiteral("Recordings"));

    // A key is a number, a "#" and a kind code, and what follows a second "#" is ignored, so
    // "3#Rec#x" is recording 3. A missing or non-numeric id, a missing code or an unknown one
    // gives no card. The id 0 in those entries is a filler and is not compared.
    const struct
    {
        const char *key;
        qint32 id;
        std::optional<CardKind> kind;
    } keys[] = {{"12#Cps", 12, CardKind::Cps}, {"7#UserDef", 7, CardKind::UserDef},
                {"3#Rec#x", 3, CardKind::Rec}, {"12", 0, std::nullopt},
                {"#Pfr", 0, std::nullopt},     {"x#Pfr", 0, std::nullopt},
                {"4#Work", 0, std::nullopt},   {"", 0, std::nullopt}};
    for (const auto &k : keys) {
        const std::optional<CardRef> ref = cardOfKey(QString::fromLatin1(k.key));
        EXPECT_EQ(ref.has_value(), k.kind.has_value()) << k.key;
        // EXPECT_EQ lets the test go on after a failure, so both optionals are checked before they
        // are read.
        if (ref && k.kind) {
            EXPECT_EQ(ref->id, k.id) << k.key;
            EXPECT_EQ(ref->kind, *k.kind) << k.key;
        }
    }
    EXPECT_EQ(KindToListKey(QStringLiteral("Label")), QString());

    struct Case
    {
        CardKind kind;
        int lastState;
        CardPanel expected;
    };
    // The same number can mean different panels. State 2 is Rec for a composer or performer but
    // Docs for a custom item, and 3 is RecContents for a recording but Docs for a composer. A
    // state below or above the known range gives Docs.
    const QList<Case> cases{
        {CardKind::Cps, 1, CardPanel::Comp},         {CardKind::Cps, 2, CardPanel::Rec},
        {CardKind::Pfr, 1, CardPanel::Docs},         {CardKind::Pfr, 2, CardPanel::Rec},
        {CardKind::Rec, 3, CardPanel::RecContents},  {CardKind::Cps, 3, CardPanel::Docs},
        {CardKind::UserDef, 2, CardPanel::Docs},     {CardKind::UserDef, 6, CardPanel::Rel},
        {CardKind::Rec, 4, CardPanel::Media},        {CardKind::Pfr, 5, CardPanel::Web},
        {CardKind::Rec, -1, CardPanel::Docs},        {CardKind::Cps, 7, CardPanel::Docs},
        {CardKind::UserDef, 32767, CardPanel::Docs},
    };
    for (const Case &c : cases)
        EXPECT_EQ(panelForKind(c.kind, c.lastState), c.expected) << int(c.kind) << " " << c.lastState;
}

TEST(CardKinds, TabsPackFromTheLeftAndHiddenOnesKeepTheirPlace)
{
    // Packs position and visibility into one number for each tab, so a whole layout compares as
    // one list. The extra 1 keeps a hidden tab at 0 apart from a visible one at 0.
    const auto lefts = [](CardKind kind) {
        QList<int> out;
        for (const CardTab &t : ArrangeTabs(kind))
            out << (t.visible ? t.left : -t.left - 1);
        return out;
    };
    // Hidden tabs show as -(left + 1).
    EXPECT_EQ(lefts(CardKind::Pfr), (QList<int>{0, -1261, 1260, -3781, 2520, 3780, 5040}));
    // Tabs are 1260 apart. A hidden tab stays at its index times 1260, while the visible ones
    // close up: here tabs 1 and 2 are hidden at 1260 and 2520, and tab 3 moves left from 3780 to
    // 1260.
    EXPECT_EQ(lefts(CardKind::Rec), (QList<int>{0, -1261, -2521, 1260, 2520, 3780, 5040}));
    EXPECT_EQ(lefts(CardKind::Cps), (QList<int>{0, 1260, 2520, -3781, 3780, 5040, 6300}));
    EXPECT_EQ(cardPanelCaption(CardPanel::RecContents), QStringLiteral("Rec. contents"));
}

// Every column of the item's row, as text.
QStringList wholeRow(Connection &cn, const QString &table, qint32 id)
{
    // Table and column names cannot be bound as parameters, so they are joined into the statement,
    // and only the id is bound. The key column is the table name plus "ID", as in CpsID.
    Recordset rs = cn.query(
        QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + table + QStringLiteral("ID = ?"), {id});
    // Stays empty when no row has the id. Each entry starts with its column name, by which the
    // save test below finds the field it has to replace.
    QStringList out;
    if (rs.next())
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.fieldName(i) + QLatin1Char('=') + rs.text(i);
    return out;
}

// Compares whole rows, so a save that touches a column outside the expected ones fails as well.
TEST_F(CardHeaderTest, SaveLastStateWritesOnlyItsColumns)
{
    struct Case
    {
        CardKind kind;
        qint32 id;
        QString status;
        QStringList changed; // "column=value"
    };
    const qint32 cps = addComposer(QStringLiteral("Bach"), QStringLiteral("J. S."), QStringLiteral("1685"));
    const qint32 pfr = addPerformer(QStringLiteral("Argerich"), QStringLiteral("Martha"));
    // Notes is filled so that a save that blanks it would be noticed.
    const qint32 rec = insert(QStringLiteral("Rec"), {QStringLiteral("RecTitle"), QStringLiteral("Notes")},
                              {QStringLiteral("Goldberg"), QStringLiteral("n")});
    const qint32 usr = addCustom(QStringLiteral("Strings"));
    const qint32 other = addComposer(QStringLiteral("Other")); // must not change
    // The cases run in order on the same rows. The empty status comes after Comp has stored 1, and
    // the lower-case "rec" after Web has stored 5, so the 0 expected next shows that an unknown
    // status resets the state and does not leave the old one.
    const QList<Case> cases{
        {CardKind::Cps, cps, QStringLiteral("Comp"), {QStringLiteral("LastState=1")}},
        {CardKind::Cps, cps, QString(), {QStringLiteral("LastState=0")}},
        {CardKind::Pfr, pfr, QStringLiteral("Web"), {QStringLiteral("LastState=5")}},
        {CardKind::Pfr, pfr, QStringLiteral("rec"), {QStringLiteral("LastState=0")}},
        {CardKind::UserDef, usr, QStringLiteral("Rel"), {QStringLiteral("LastState=6")}},
        {CardKind::Rec,
         rec,
         QStringLiteral("RecContents"),
         {QStringLiteral("LastState=3"), QStringLiteral("LastStateRec=1"),
          QStringLiteral("LastStateRecSplitterPos=37")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        const QString table = cardKindTable(c.kind);
        // Starts from the row as it is before the save and swaps in the changed fields, so the
        // other columns are expected to stay as they were.
        QStringList expected = wholeRow(cn, table, c.id);
        for (const QString &change : c.changed) {
            // The "=" belongs to the prefix: without it, LastState would also match LastStateRec
            // and LastStateRecSplitterPos and overwrite their expected values.
            const QString column = change.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
            for (QString &field : expected)
                if (field.startsWith(column))
                    field = change;
        }
        const QStringList before = wholeRow(cn, QStringLiteral("Cps"), other);
        // 1 and 37 are passed for each kind, but only the recording's case expects them to be
        // stored.
        SaveLastState(cn, c.id, c.kind, c.status, 1, 37);
        EXPECT_EQ(wholeRow(cn, table, c.id), expected);
        EXPECT_EQ(wholeRow(cn, QStringLiteral("Cps"), other), before);
    }
}

} // namespace
