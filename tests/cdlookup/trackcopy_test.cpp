/*
 * Checks the plain text made from a track list, in which tabs line up the lengths behind titles of
 * different width. TabPad gives the tabs that follow one title, and CopyTracksText builds the
 * lines from them, with or without the disc heading.
 */
#include "cdlookup/trackcopy.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

TEST(TabPad, RoundsHalvesToEven)
{
    // The count is one tab plus the missing characters divided by 6, with halves rounded to the
    // even number. 13 - 10 = 3 gives 0.5, rounded to 0, so one tab; 19 - 10 = 9 gives 1.5, rounded
    // to 2, so three; 25 - 10 = 15 gives 2.5, also rounded to 2, so three again.
    const struct
    {
        qint16 longest;
        int length;
        int tabs;
    } cases[] = {
        {20, 10, 3}, {20, 20, 1}, {13, 10, 1}, {19, 10, 3}, {25, 10, 3}, {13, 0, 3}, {7, 6, 1}, {7, 7, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TabPad(c.longest, QString(c.length, u'a')), QString(c.tabs, u'\t')) << c.longest << " " << c.length;
}

TEST(CopyTracks, LinesUnderTheDiscHeading)
{
    const QList<ShownTrack> rows{{QStringLiteral("1"), QStringLiteral("Aria"), QStringLiteral("04.07")},
                                 {QStringLiteral("2"), QStringLiteral("Variatio 1 a 1"), QStringLiteral("01.52")}};
    // Longest 14: "Aria" is 10 short, 10/6 rounds to 2, so three tabs.
    const QString lines = QStringLiteral("1\tAria\t\t\t04.07\r\n2\tVariatio 1 a 1\t01.52\r\n");
    EXPECT_EQ(CopyTracksText(QStringLiteral("Goldberg"), true, rows),
              QStringLiteral("Goldberg\r\n\r\nTRACKLIST:\r\n\r\n") + lines);
    EXPECT_EQ(CopyTracksText({}, false, rows), lines);
    // Without rows even the heading is left out.
    EXPECT_EQ(CopyTracksText(QStringLiteral("Goldberg"), true, {}), QString());
}

TEST(CopyTracks, ALongestTitleOfAMultipleOfSixCountsOneMore)
{
    // 12 characters count as 13: the 12-character title gets one tab, the 6-character one (7 short,
    // 7/6 rounds to 1) two.
    const QList<ShownTrack> rows{{QStringLiteral("1"), QString(12, u'x'), QStringLiteral("01.00")},
                                 {QStringLiteral("2"), QString(6, u'y'), QStringLiteral("02.00")}};
    EXPECT_EQ(CopyTracksText({}, false, rows),
              QString(12, u'x').prepend(QStringLiteral("1\t")) + QStringLiteral("\t01.00\r\n2\tyyyyyy\t\t02.00\r\n"));
    // Titles of 7 and 6: both get one tab.
    const QList<ShownTrack> close{{QStringLiteral("1"), QString(7, u'x'), QStringLiteral("01.00")},
                                  {QStringLiteral("2"), QString(6, u'y'), QStringLiteral("02.00")}};
    // 7 is no multiple of six and counts as it is; the shorter title lacks 1, and 1/6 rounds to 0.
    EXPECT_EQ(CopyTracksText({}, false, close), QStringLiteral("1\txxxxxxx\t01.00\r\n2\tyyyyyy\t02.00\r\n"));
}

} // namespace
