/*
 * Checks small helpers that turn record data into keys, display names, icon names and other short
 * texts. The tests call plain functions and compare results, mostly from tables in which a row
 * holds the inputs and the expected value. The one state that outlasts a call is Qt's default
 * locale, which the last test changes and sets back to the system's.
 */
#include "core/cardkeys.h"
#include "core/supporticons.h"
#include "core/shareddata.h"
#include "core/texthelpers.h"

#include "support/qtprinters.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vl;

namespace {

TEST(CardKey, BuildsAndSplitsKeys)
{
    EXPECT_EQ(CardKey(12, QStringLiteral("Cps")), QStringLiteral("12#Cps"));
    EXPECT_EQ(WorkKey(7), QStringLiteral("7#Work"));
    // The number stands before the first # and the kind between the first and the second, so
    // "12#Cps#x" still gives Cps. Without a # the kind is empty, and a missing or unreadable
    // number gives 0. The last row is 2 to the power 32, which would be lost in a 32-bit result.
    const struct
    {
        const char *key;
        const char *kind;
        qint64 number;
    } cases[] = {{"12#Cps", "Cps", 12},   {"12#Cps#x", "Cps", 12},
                 {"12#", "", 12},         {"12", "", 12},
                 {"12#Work", "Work", 12}, {"", "", 0},
                 {"#Cps", "Cps", 0},      {"x#Cps", "Cps", 0},
                 {"2#Cps", "Cps", 2},     {"4294967296#W", "W", 4294967296LL}};
    for (const auto &c : cases) {
        EXPECT_EQ(TipoFromKey(QString::fromUtf8(c.key)), QString::fromUtf8(c.kind)) << c.key;
        EXPECT_EQ(KeyNumber(QString::fromUtf8(c.key)), c.number) << c.key;
    }
}

// The texts are read as UTF-8, since names such as Dvořák hold characters outside ASCII.
struct NameCase
{
    const char *last, *first, *born, *died, *expected;
};

class NameDates : public ::testing::TestWithParam<NameCase>
{};

TEST_P(NameDates, JoinsNameAndYears)
{
    const auto &c = GetParam();
    EXPECT_EQ(FormatNameDates(QString::fromUtf8(c.last), QString::fromUtf8(c.first), QString::fromUtf8(c.born),
                              QString::fromUtf8(c.died)),
              QString::fromUtf8(c.expected));
}

// One known year is enough for the brackets, with the dash showing which side is missing:
// "(1685-)" or "(-1750)". Without years the brackets and the two spaces before them go. A first
// name of a single space is not trimmed and counts as given, which leaves "Bach,  ".
INSTANTIATE_TEST_SUITE_P(
    People, NameDates,
    ::testing::Values(NameCase{"Bach", "Johann Sebastian", "1685", "1750", "Bach, Johann Sebastian  (1685-1750)"},
                      NameCase{"Bach", "", "1685", "", "Bach  (1685-)"},
                      NameCase{"Bach", "", "", "1750", "Bach  (-1750)"}, NameCase{"Bach", "", "", "", "Bach"},
                      NameCase{"Dvořák", "Antonín", "", "", "Dvořák, Antonín"},
                      NameCase{"Bach", " ", "", "", "Bach,  "}));

TEST(DisplayNames, NameWithExtraAndParens)
{
    EXPECT_EQ(FormatName(QStringLiteral("Bach"), QStringLiteral("Johann Sebastian")),
              QStringLiteral("Bach, Johann Sebastian"));
    // An empty first name drops the comma as well, and the extra text follows in brackets.
    EXPECT_EQ(FormatName(QStringLiteral("Bach"), QString(), QStringLiteral("1685")), QStringLiteral("Bach (1685)"));
    // Empty text gives no brackets, and the leading space belongs to the result, so callers can
    // append it directly.
    EXPECT_EQ(InParens(QString()), QString());
    EXPECT_EQ(InParens(QStringLiteral("x")), QStringLiteral(" (x)"));
}

TEST(DisplayNames, WorkTitles)
{
    // A number without an acronym is shown as an Opus, while an acronym without a number is left
    // out: "Toccata" with BWV alone stays "Toccata". The subtitle follows in brackets in either
    // case.
    const struct
    {
        const char *title, *number, *acr, *sub, *expected;
    } cases[] = {
        {"Mass in B minor", "232", "BWV", "", "Mass in B minor  BWV 232"},
        {"Sonata", "27", "", "", "Sonata  Opus 27"},
        {"Toccata", "", "BWV", "", "Toccata"},
        {"Toccata", "565", "", "in D minor", "Toccata  Opus 565 (in D minor)"},
        {"Toccata", "", "", "in D minor", "Toccata (in D minor)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatWorkTitle(QString::fromUtf8(c.title), QString::fromUtf8(c.number), QString::fromUtf8(c.acr),
                                  QString::fromUtf8(c.sub)),
                  QString::fromUtf8(c.expected));
}

TEST(SupportIcons, LookupsOverTheDefaultSupports)
{
    // The two lists run in parallel: id 9 is at position 1, so its icon is the name at position 1,
    // Sacd.
    const QList<qint32> ids{3, 9};
    const QStringList names{QStringLiteral("DAT"), QStringLiteral("Sacd")};
    EXPECT_TRUE(IsDefaultSupport(9, ids));
    EXPECT_FALSE(IsDefaultSupport(4, ids));
    EXPECT_FALSE(IsDefaultSupport(3, {}));
    EXPECT_EQ(GetSupportIcon(9, ids, names), QStringLiteral("Sacd"));
    // An id outside the list, or empty lists, falls back to the general Support icon.
    EXPECT_EQ(GetSupportIcon(4, ids, names), QStringLiteral("Support"));
    EXPECT_EQ(GetSupportIcon(3, {}, {}), QStringLiteral("Support"));
}

TEST(SupportIcons, ResourceIdsAreCaseSensitive)
{
    const struct
    {
        const char *name;
        qint32 id;
    } cases[] = {{"CD", 104},    {"Cassette", 105}, {"DAT", 106},     {"DVD", 107},   {"VHS", 108},  {"Vinyl", 109},
                 {"PCM", 110},   {"Minidisc", 111}, {"Support", 112}, {"Heart", 113}, {"Sacd", 114}, {"BluRay", 115},
                 {"HdDvd", 116}, {"cd", 0},         {"", 0},          {"Vinyl ", 0}};
    // An unknown name gives 0; "cd" and "Vinyl " fail because case and trailing space count.
    for (const auto &c : cases)
        EXPECT_EQ(GetSupportResId(QString::fromUtf8(c.name)), c.id) << c.name;
}

TEST(HtmlFont, LeadsWithTheChosenFont)
{
    EXPECT_EQ(HtmlFontFamily(QStringLiteral("Times New Roman")),
              QStringLiteral("Times New Roman, Verdana, Geneva, Arial, Helvetica, Sans-Serif"));
    // Without a chosen font the list starts at Verdana, with no leading comma.
    EXPECT_EQ(HtmlFontFamily(QString()), QStringLiteral("Verdana, Geneva, Arial, Helvetica, Sans-Serif"));
}

TEST(TextHelpers, SmallConversions)
{
    const QDateTime start(QDate(2024, 1, 1), QTime(10, 0, 0));
    // 83 seconds are 1 minute and 23 seconds, written as 00.01.23.
    EXPECT_EQ(TimeStamp(start, start.addSecs(83)), QStringLiteral("00.01.23"));
    EXPECT_EQ(TimeStamp(start, start.addSecs(3 * 3600 + 5)), QStringLiteral("03.00.05"));
    // The hours wrap after a day, so 25 hours read as 01.
    EXPECT_EQ(TimeStamp(start, start.addSecs(25 * 3600)), QStringLiteral("01.00.00"));
    EXPECT_EQ(RoundUp(2.1), 3);
    EXPECT_EQ(RoundUp(2), 2);
    // Rounding goes towards the larger value, not away from zero: -2.5 becomes -2.
    EXPECT_EQ(RoundUp(-2.5), -2);
    EXPECT_EQ(RoundUp(-0.5), 0);
    // Qt widgets read a single ampersand as a shortcut mark, and doubling it shows the character
    // itself.
    EXPECT_EQ(EscapeAmpersand(QStringLiteral("Tom & Jerry")), QStringLiteral("Tom && Jerry"));
    // Three spaces a level, so level 2 gives six.
    EXPECT_EQ(Indent(2), QStringLiteral("      "));
    EXPECT_EQ(Indent(0), QString());
    // The second part is padded to two digits and the third to four.
    EXPECT_EQ(VersionText(3, 5, 12), QStringLiteral("Version 3.05.0012"));
    EXPECT_TRUE(VersionText().startsWith(QStringLiteral("Version ")));
}

TEST(TextHelpers, NumericKeysKeepDigitsAndEditingKeysOnly)
{
    // The key codes 13, 9 and 8 pass beside the digits, while 27 below is refused like a letter.
    for (int k : {int('0'), int('5'), int('9'), 13, 9, 8})
        EXPECT_FALSE(IsNonNumericKey(k)) << k;
    for (int k : {int('-'), int('.'), int(','), int('a'), int(' '), 27})
        EXPECT_TRUE(IsNonNumericKey(k)) << k;
}

TEST(TextHelpers, DecimalSeparatorFollowsTheLocale)
{
    // The default locale belongs to the whole process, hence the reset at the end of the test.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DecimalSeparator(), QStringLiteral(","));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(DecimalSeparator(), QStringLiteral("."));
    QLocale::setDefault(QLocale::system());
}

} // namespace
