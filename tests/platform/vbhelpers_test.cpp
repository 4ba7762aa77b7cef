/*
 * Pins down number reading, rounding, number formatting and trimming with tables of inputs and
 * expected results. Rounding differs between the helpers: CLng, CInt and RoundHalfEven send a half
 * to the even neighbour, while Format sends it away from zero. Format also depends on Qt's default
 * locale, so the tests that use it set the locale first and go back to the system's afterwards.
 */
#include "platform/values/vbhelpers.h"

#include "support/qtprinters.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

struct ValCase
{
    const char *text;
    double value;
};

class ValTest : public ::testing::TestWithParam<ValCase>
{};

TEST_P(ValTest, ReadsTheLeadingNumber)
{
    EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(GetParam().text)), GetParam().value) << GetParam().text;
}

// Blanks between digits are skipped, so "  1 2 3" is 123, while a comma ends the number: "1,5" is
// 1. An exponent without digits is ignored, as in "2E". Hexadecimal is read as a signed 32-bit
// value, which makes &HFFFFFFFF -1.
INSTANTIATE_TEST_SUITE_P(Texts, ValTest,
                         ::testing::Values(ValCase{"12#Cps", 12}, ValCase{"12", 12}, ValCase{"  1 2 3", 123},
                                           ValCase{"-3.5kg", -3.5}, ValCase{"1,5", 1}, ValCase{".5", 0.5},
                                           ValCase{"abc", 0}, ValCase{"", 0}, ValCase{"1e3x", 1000}, ValCase{"2E", 2},
                                           ValCase{"&HFF", 255}, ValCase{"&O17", 15}, ValCase{"&HFFFFFFFF", -1},
                                           ValCase{"+7", 7}, ValCase{"\t42\n", 42}));

struct RoundCase
{
    double x;
    qint32 expected;
};

class BankersRounding : public ::testing::TestWithParam<RoundCase>
{};

TEST_P(BankersRounding, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(vb::CLng(GetParam().x), GetParam().expected) << GetParam().x;
}

// Values beyond the 32-bit range stop at its ends. The lowest one is written as a subtraction
// because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(Values, BankersRounding,
                         ::testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{3.5, 4},
                                           RoundCase{-2.5, -2}, RoundCase{-3.5, -4}, RoundCase{2.4999, 2},
                                           RoundCase{2.5001, 3}, RoundCase{40.5, 40}, RoundCase{1e12, 2147483647},
                                           RoundCase{-1e12, -2147483647 - 1}));

TEST(BankersRounding, DecimalsAndSixteenBitConversion)
{
    // 2.25 lies halfway between 2.2 and 2.3 and goes to the even digit 2; 2.35 goes to 4.
    EXPECT_DOUBLE_EQ(vb::RoundHalfEven(2.25, 1), 2.2);
    EXPECT_DOUBLE_EQ(vb::RoundHalfEven(2.35, 1), 2.4);
    // Too large for 16 bits, so it stops at 32767 and does not wrap round.
    EXPECT_EQ(vb::CInt(40000), 32767);
    EXPECT_EQ(vb::CInt(-6.5), -6);
}

struct FormatCase
{
    double value;
    const char *mask;
    const char *expected;
};

class FormatMask : public ::testing::TestWithParam<FormatCase>
{
protected:
    // The expected texts use a comma for thousands and a point for decimals, which would fail
    // under many system locales.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(FormatMask, FormatsAsTheMaskSays)
{
    const auto &c = GetParam();
    EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.expected))
        << c.value << " " << c.mask;
}

// "#" prints nothing for a leading zero, so 0 under "###,###" style masks is empty, while "0"
// forces a digit. The decimal point stays even with no digits after it: "1.". A value that rounds
// to zero loses its minus sign.
INSTANTIATE_TEST_SUITE_P(Masks, FormatMask,
                         ::testing::Values(FormatCase{1234567, "###,###,###,###", "1,234,567"},
                                           FormatCase{0, "###,###,###,###", ""}, FormatCase{999, "###,###", "999"},
                                           FormatCase{1000, "#,##0", "1,000"}, FormatCase{0, "#,##0", "0"},
                                           FormatCase{5, "00", "05"}, FormatCase{12, "0000", "0012"},
                                           FormatCase{3.14159, "0.00", "3.14"}, FormatCase{2.5, "0", "3"},
                                           FormatCase{-2.5, "0", "-3"}, FormatCase{0.125, "0.00", "0.13"},
                                           FormatCase{1, "#.##", "1."}, FormatCase{1.5, "0.0#", "1.5"},
                                           FormatCase{1234.5, "#,##0.00", "1,234.50"},
                                           FormatCase{-0.001, "0.00", "0.00"}, FormatCase{7, "0 min", "7 min"}));

// Runs without the fixture, so it sets and resets the locale itself.
TEST(FormatMask, UsesTheSeparatorsOfTheUsersLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(vb::Format(1234.5, u"#,##0.00"_s), QStringLiteral("1.234,50"));
    QLocale::setDefault(QLocale::system());
}

TEST(Trim, RemovesBlanksOnly)
{
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // Only the space character counts as a blank; tabs at the ends stay.
    EXPECT_EQ(vb::Trim(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(vb::LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(vb::RTrim(QStringLiteral(" a  ")), QStringLiteral(" a"));
    // Qt treats null and empty strings as equal, so either one passes.
    EXPECT_EQ(vb::Trim(QStringLiteral("   ")), QString());
}

} // namespace
