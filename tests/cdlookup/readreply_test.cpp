/*
 * Checks how clsFreeDb::ProcessReadMessage turns a server's reply to "cddb read" into album and
 * track fields. Each test builds a reply as text, feeds it to a clsFreeDb and compares what the
 * getters return, with no server or drive involved. Where a whole entry is needed, entryReply
 * wraps the key lines in a 210 header and the closing dot line. A null and an empty QString
 * compare equal, so an expected QString() means no text, whichever of the two a getter returns.
 */
#include "cdlookup/clsfreedb.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

// Puts the given lines between a 210 status line and the line with the single dot that ends an
// entry. The same line end is used throughout, so a test can switch the whole reply from CR LF to
// LF.
QString entryReply(const QStringList &lines, const QString &eol = QStringLiteral("\r\n"))
{
    return QStringLiteral("210 classical 8a0b4c0d CD database entry follows (until terminating `.')") + eol
         + lines.join(eol) + eol + u'.' + eol;
}

// Track numbers start at 1 here, while the TTITLE and EXTT keys start at 0: TTITLE0 is what
// GetTrackName(1) returns. Asking for more tracks than the entry holds is allowed and gives empty
// names.
QStringList trackNames(const clsFreeDb &db, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(db.GetTrackName(i));
    return names;
}

TEST(ReadReply, ReadsTheWholeEntry)
{
    // The same entry must read alike with both line ends; a CR left on a line would show up at the
    // end of the values.
    for (const QString &eol : {QStringLiteral("\r\n"), QStringLiteral("\n")}) {
        clsFreeDb db;
        db.ProcessReadMessage(
            entryReply({QStringLiteral("# xmcd"), QStringLiteral("# Revision: 4"), QStringLiteral("DISCID=8a0b4c0d"),
                        QStringLiteral("DTITLE=Some Orchestra / Symphony No. 5"), QStringLiteral("DYEAR=1998"),
                        QStringLiteral("DGENRE=Classical"), QStringLiteral("TTITLE0=Allegro con brio"),
                        QStringLiteral("TTITLE1=Andante con moto, part one"), QStringLiteral("TTITLE1= and part two"),
                        QStringLiteral("EXTD=Recorded live.\\nRemastered."), QStringLiteral("EXTT0="),
                        QStringLiteral("EXTT1="), QStringLiteral("PLAYORDER=")},
                       eol));
        const std::string how = eol.size() == 1 ? "LF" : "CR LF";
        EXPECT_EQ(db.GetAlbumRevision(), QStringLiteral("4")) << how;
        EXPECT_EQ(db.GetArtistName(), QStringLiteral("Some Orchestra")) << how;
        EXPECT_EQ(db.GetAlbumName(), QStringLiteral("Symphony No. 5")) << how;
        EXPECT_EQ(db.GetAlbumYear(), QStringLiteral("1998")) << how;
        EXPECT_EQ(db.GetAlbumGenre(), QStringLiteral("Classical")) << how;
        // The two TTITLE1 lines are joined as they stand: the space before "and" comes from the
        // start of the second line. The third name asked for has no key and stays empty.
        EXPECT_EQ(trackNames(db, 3),
                  QStringList({QStringLiteral("Allegro con brio"),
                               QStringLiteral("Andante con moto, part one and part two"), QString()}))
            << how;
        // The reply holds a backslash and an n here, not a line break. It becomes CR LF even when
        // the reply itself uses LF.
        EXPECT_EQ(db.GetAlbumNotes(), QStringLiteral("Recorded live.\r\nRemastered.")) << how;
        EXPECT_EQ(db.GetTrackNotes(1), QString()) << how;
        EXPECT_EQ(db.GetTrackNotes(2), QString()) << how;
    }
}

// The DTITLE lines of one entry and the two names they have to give.
struct TitleCase
{
    QStringList lines;
    QString artist;
    QString album;
};

TEST(ReadReply, DiscTitleSplitsIntoArtistAndAlbum)
{
    // The value is split at the first " / " with its spaces, and a value without one serves as
    // both artist and album. Continuation lines are joined before the split: "Split artist /" and
    // " Album" have the full separator only once they are put together. Keys match in either case,
    // but only at the start of a line.
    const TitleCase cases[] = {
        {{QStringLiteral("DTITLE=Artist / Album")}, QStringLiteral("Artist"), QStringLiteral("Album")},
        {{QStringLiteral("DTITLE=Only a title")}, QStringLiteral("Only a title"), QStringLiteral("Only a title")},
        // The title may hold " / " itself; it stays whole.
        {{QStringLiteral("DTITLE=A / B / C")}, QStringLiteral("A"), QStringLiteral("B / C")},
        {{QStringLiteral("DTITLE=Long artist name / Beg"), QStringLiteral("DTITLE=inning of title")},
         QStringLiteral("Long artist name"),
         QStringLiteral("Beginning of title")},
        {{QStringLiteral("DTITLE=Split artist /"), QStringLiteral("DTITLE= Album")},
         QStringLiteral("Split artist"),
         QStringLiteral("Album")},
        {{QStringLiteral("dtitle=x")}, QStringLiteral("x"), QStringLiteral("x")},
        {{QStringLiteral("DTITLE=")}, QString(), QString()},
        {{QStringLiteral("DTITLE=Artist/Album")}, QStringLiteral("Artist/Album"), QStringLiteral("Artist/Album")},
        // A key inside another value is text, not a key.
        {{QStringLiteral("EXTD=see DTITLE=Wrong / Title")}, QString(), QString()},
        {{QStringLiteral("TTITLE0=x DTITLE=Wrong")}, QString(), QString()},
    };
    for (const TitleCase &c : cases) {
        clsFreeDb db;
        db.ProcessReadMessage(entryReply(c.lines));
        EXPECT_EQ(db.GetArtistName(), c.artist) << c.lines.join(u'|');
        EXPECT_EQ(db.GetAlbumName(), c.album) << c.lines.join(u'|');
    }
}

// The expected list also sets how many tracks are asked for, so an empty name at its end checks
// that nothing was stored past the last title.
struct TrackCase
{
    const char *what;
    QStringList lines;
    QStringList names; // tracks 1.. as GetTrackName gives them
};

TEST(ReadReply, TrackTitlesByTrackNumber)
{
    const TrackCase cases[] = {
        {"continuation joins the same track",
         {QStringLiteral("TTITLE0=One, "), QStringLiteral("TTITLE0=continued"), QStringLiteral("TTITLE1=Two")},
         {QStringLiteral("One, continued"), QStringLiteral("Two"), QString()}},
        {"track 10 after track 9 is a new track",
         []() {
             // Eleven keys, TTITLE0 to TTITLE10. The number has to be read whole: taken by its
             // first digit, TTITLE10 would be appended to track 2, which is TTITLE1.
             QStringList l;
             // arg() replaces both markers, so i = 10 gives "TTITLE10=T10".
             for (int i = 0; i <= 10; ++i)
                 l.append(QStringLiteral("TTITLE%1=T%1").arg(i));
             return l;
         }(),
         {QStringLiteral("T0"), QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4"),
          QStringLiteral("T5"), QStringLiteral("T6"), QStringLiteral("T7"), QStringLiteral("T8"), QStringLiteral("T9"),
          QStringLiteral("T10"), QString()}},
        {"backslash sequences stay in titles",
         {QStringLiteral("TTITLE0=line\\nstill the title"), QStringLiteral("TTITLE1=AC\\\\DC")},
         {QStringLiteral("line\\nstill the title"), QStringLiteral("AC\\\\DC")}},
        {"fewer titles than tracks leave the rest empty",
         {QStringLiteral("TTITLE0=Only")},
         {QStringLiteral("Only"), QString(), QString()}},
        {"a missing key does not shift the later tracks",
         {QStringLiteral("TTITLE0=First"), QStringLiteral("TTITLE2=Third")},
         {QStringLiteral("First"), QString(), QStringLiteral("Third")}},
        {"a late continuation still joins its track",
         {QStringLiteral("TTITLE0=A"), QStringLiteral("TTITLE1=B"), QStringLiteral("TTITLE0=a")},
         {QStringLiteral("Aa"), QStringLiteral("B")}},
        {"lower-case keys count", {QStringLiteral("ttitle0=quiet")}, {QStringLiteral("quiet")}},
        {"keys that are no track are passed over",
         {QStringLiteral("TTITLE"), QStringLiteral("TTITLEX=bad"), QStringLiteral("TTITLE123456789=huge"),
          QStringLiteral("TTITLE0=Good")},
         {QStringLiteral("Good"), QString()}},
    };
    for (const TrackCase &c : cases) {
        clsFreeDb db;
        db.ProcessReadMessage(entryReply(c.lines));
        // Titles are stored by the number in their key and not by the order of arrival. That is
        // why a gap stays empty and a late TTITLE0 is still appended to the first track.
        EXPECT_EQ(trackNames(db, int(c.names.size())), c.names) << c.what;
    }
}

// Unlike titles, notes have their backslash-n sequences turned into CR LF. Repeated EXTD or EXTT
// lines are joined with nothing between them, so a break appears only where the text carries the
// sequence, be it at the end of one line or at the start of the next.
TEST(ReadReply, NotesTurnEscapedNewLinesIntoLineBreaks)
{
    clsFreeDb db;
    db.ProcessReadMessage(
        entryReply({QStringLiteral("EXTD=Disc notes,\\n"), QStringLiteral("EXTD=second line"), QStringLiteral("EXTT0="),
                    QStringLiteral("EXTT1=Soloist"), QStringLiteral("EXTT2=line one\\nline two"),
                    QStringLiteral("EXTT2=\\nline three")}));
    EXPECT_EQ(db.GetAlbumNotes(), QStringLiteral("Disc notes,\r\nsecond line"));
    EXPECT_EQ(db.GetTrackNotes(1), QString());
    // EXTT1 belongs to track 2, as the keys count from 0.
    EXPECT_EQ(db.GetTrackNotes(2), QStringLiteral("Soloist"));
    EXPECT_EQ(db.GetTrackNotes(3), QStringLiteral("line one\r\nline two\r\nline three"));
    EXPECT_EQ(db.GetTrackNotes(4), QString());
}

TEST(ReadReply, RevisionYearAndGenre)
{
    // An empty year or genre is expected where a case leaves it as {}; the revision is "0" when
    // the entry gives none.
    struct Case
    {
        QStringList lines;
        QString revision, year, genre;
    };
    // A later revision replaces an earlier one, but text that is no number leaves it alone: 5
    // followed by "none" stays 5, and 6 followed by 1e400, too large even for a double, stays 6. A
    // fraction is cut off, so 2.5 gives 2. A number out of range gives 0, as 99999 does. An empty
    // DGENRE after "Opera" does not clear the genre.
    const Case cases[] = {
        {{QStringLiteral("# Revision: 7"), QStringLiteral("DYEAR=2001"), QStringLiteral("DGENRE=Baroque")},
         QStringLiteral("7"),
         QStringLiteral("2001"),
         QStringLiteral("Baroque")},
        {{QStringLiteral("# Revision: 2"), QStringLiteral("# Revision: 3")}, QStringLiteral("3"), {}, {}},
        {{QStringLiteral("# Revision:   12  ")}, QStringLiteral("12"), {}, {}},
        {{QStringLiteral("# Revision: 2.5")}, QStringLiteral("2"), {}, {}},
        {{QStringLiteral("# Revision: 5"), QStringLiteral("# Revision: none")}, QStringLiteral("5"), {}, {}},
        {{QStringLiteral("# Revision: 99999")}, QStringLiteral("0"), {}, {}},
        {{QStringLiteral("# Revision: 1e19")}, QStringLiteral("0"), {}, {}},
        {{QStringLiteral("# Revision: -1e300")}, QStringLiteral("0"), {}, {}},
        {{QStringLiteral("# Revision: inf")}, QStringLiteral("0"), {}, {}},
        // Far beyond any integer: tested as a double, never converted.
        {{QStringLiteral("# Revision: 3.3e40")}, QStringLiteral("0"), {}, {}},
        {{QStringLiteral("# Revision: -9.3e18")}, QStringLiteral("0"), {}, {}},
        {{QStringLiteral("# Revision: 6"), QStringLiteral("# Revision: 1e400")}, QStringLiteral("6"), {}, {}},
        {{QStringLiteral("DGENRE=Opera"), QStringLiteral("DGENRE=")}, QStringLiteral("0"), {}, QStringLiteral("Opera")},
        {{QStringLiteral("dyear=1965")}, QStringLiteral("0"), QStringLiteral("1965"), {}},
    };
    for (const Case &c : cases) {
        // A new object for each case, so no value carries over from the case before.
        clsFreeDb db;
        db.ProcessReadMessage(entryReply(c.lines));
        EXPECT_EQ(db.GetAlbumRevision(), c.revision) << c.lines.join(u'|');
        EXPECT_EQ(db.GetAlbumYear(), c.year) << c.lines.join(u'|');
        EXPECT_EQ(db.GetAlbumGenre(), c.genre) << c.lines.join(u'|');
    }
}

TEST(ReadReply, ReplyEndsAtTheDotLine)
{
    clsFreeDb db;
    // DYEAR stands after the dot line and must be ignored, while DTITLE before it is read.
    db.ProcessReadMessage(QStringLiteral("210 rock 12345678 entry follows\r\nDTITLE=A / B\r\n.\r\nDYEAR=1999\r\n"));
    EXPECT_EQ(db.GetAlbumName(), QStringLiteral("B"));
    EXPECT_EQ(db.GetAlbumYear(), QString());

    // Without the dot the reply is read to its end.
    db.ProcessReadMessage(QStringLiteral("210 rock 12345678 entry follows\nDYEAR=1999"));
    EXPECT_EQ(db.GetAlbumYear(), QStringLiteral("1999"));
}

TEST(ReadReply, RepliesOtherThanAnEntryFillNothing)
{
    // The status code is compared as a whole: "2102" begins with 210 but is another code. The 402
    // reply and the web page both contain a DTITLE, which must not be picked up without the 210
    // line.
    for (const QString &reply :
         {QStringLiteral("401 rock 12345678 No such CD entry in database\r\n"),
          QStringLiteral("402 Server error.\r\nDTITLE=A / B\r\n"), QStringLiteral("2102 No match for disc ID x\r\n"),
          QStringLiteral("<html><body>DTITLE=A / B</body></html>"), QString()}) {
        clsFreeDb db;
        db.ProcessReadMessage(reply);
        EXPECT_EQ(db.GetArtistName(), QString()) << reply;
        EXPECT_EQ(db.GetAlbumName(), QString()) << reply;
        EXPECT_EQ(db.GetTrackName(1), QString()) << reply;
    }
}

} // namespace
