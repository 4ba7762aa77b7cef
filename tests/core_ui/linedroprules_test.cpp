// Whether a line edit keeps a dropped text whole, as typing it would: the box's maximum length, input mask,
// validator and the characters its key filter lets be typed.
#include "core/ui/windowhelpers.h"
#include "platform/ui/linedropguard.h"

#include <QIntValidator>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <ostream>

namespace vl {
namespace {

enum class Rule {
    FiveCharacters, // a maximum length of 5
    TensOnly,       // a validator for 10 to 99
    Length,         // the mask "99.99;_" of a track's length
    Digits,         // a key filter that lets only digits be typed, as a range box has
};

struct DropCase
{
    const char *name;
    Rule rule;
    const char *holds;
    int position; // where the drop goes in
    const char *dropped;
    bool taken;
};

void PrintTo(const DropCase &c, std::ostream *os)
{
    *os << c.name;
}

const DropCase dropCases[] = {
    {"RoomLeft", Rule::FiveCharacters, "ab", 2, "cde", true},
    {"OneOverTheLength", Rule::FiveCharacters, "ab", 1, "cdef", false},
    {"AcceptableNumber", Rule::TensOnly, "", 0, "42", true},
    // Typing "1" on the way to "15" is kept, and so is the same drop.
    {"IntermediateNumber", Rule::TensOnly, "", 0, "1", true},
    {"NumberTooLarge", Rule::TensOnly, "4", 1, "00", false},
    {"LettersForANumber", Rule::TensOnly, "", 0, "ab", false},
    {"LengthWithItsPoint", Rule::Length, "00.00", 0, "12.34", true},
    {"LengthIntoAnEmptyBox", Rule::Length, "", 0, "12.34", true},
    // The mask puts in its point, as it does for the same keys typed.
    {"LengthWithoutItsPoint", Rule::Length, "00.00", 0, "1234", true},
    {"MinutesOnly", Rule::Length, "00.00", 0, "12", true},
    {"SecondsOnly", Rule::Length, "00.00", 3, "34", true},
    {"LettersForALength", Rule::Length, "00.00", 0, "ab", false},
    {"LengthWithLetters", Rule::Length, "00.00", 0, "12ab", false},
    {"LengthOneDigitTooLong", Rule::Length, "00.00", 0, "12.345", false},
    {"SecondsRunningOver", Rule::Length, "00.00", 3, "345", false},
    {"Digits", Rule::Digits, "1", 1, "20", true},
    {"DigitsThenLetters", Rule::Digits, "", 0, "12ab", false},
    {"Letters", Rule::Digits, "", 0, "abc", false},
    {"DigitsAmongOtherCharacters", Rule::Digits, "", 0, "DROPPED10!", false},
    // Tab passes the key filter, but moves on rather than goes in.
    {"DigitsWithATab", Rule::Digits, "", 0, "1\t2", false},
};

class LineDropRulesTest : public ::testing::TestWithParam<DropCase>
{};

TEST_P(LineDropRulesTest, TakenWholeOrNotAtAll)
{
    const DropCase &c = GetParam();
    QLineEdit box;
    QIntValidator tens(10, 99);
    switch (c.rule) {
    case Rule::FiveCharacters:
        box.setMaxLength(5);
        break;
    case Rule::TensOnly:
        box.setValidator(&tens);
        break;
    case Rule::Length:
        box.setInputMask(QStringLiteral("99.99;_"));
        break;
    case Rule::Digits:
        TakesAsNumericKeys(&box);
        break;
    }
    box.setText(QString::fromLatin1(c.holds));
    box.setCursorPosition(0);
    const QString shown = box.displayText();
    EXPECT_EQ(TakesDropWhole(box, QString::fromLatin1(c.dropped), c.position), c.taken);
    EXPECT_EQ(box.displayText(), shown) << "asking changed the box";
    EXPECT_EQ(box.cursorPosition(), 0) << "asking moved the cursor";
}

INSTANTIATE_TEST_SUITE_P(Drops, LineDropRulesTest, ::testing::ValuesIn(dropCases),
                         [](const ::testing::TestParamInfo<DropCase> &c) { return std::string(c.param.name); });

} // namespace
} // namespace vl
