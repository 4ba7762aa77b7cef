// Feeds arbitrary bytes to the CDDB client as a server's answer to "cddb read" (read as ISO-8859-1, as the
// client reads every reply) and its first line as a table of contents: neither may crash, and what is kept
// stays within a CD's bounds.
#include "cdlookup/clsfreedb.h"

#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString reply = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));

    vl::clsFreeDb db;
    db.setQuiet(true);
    db.ProcessReadMessage(reply);
    if (!reply.startsWith(QStringLiteral("210")) && !(db.GetArtistName().isEmpty() && db.GetTrackName(1).isEmpty()))
        std::abort(); // only a 210 reply carries an entry
    if (!db.GetTrackName(101).isEmpty() || !db.GetTrackNotes(101).isEmpty())
        std::abort(); // no CD has that many tracks
    (void)db.GetAlbumNotes();
    (void)db.GetAlbumRevision();

    vl::clsFreeDb toc;
    toc.setQuiet(true);
    toc.LookupMediaByToc(reply.section(u'\n', 0, 0), true);
    // A table out of a CD's range leaves no id; an id is eight hex digits.
    static const QRegularExpression discId(QStringLiteral("^[0-9a-f]{8}$"));
    if (!toc.GetMediaID().isEmpty() && !discId.match(toc.GetMediaID()).hasMatch())
        std::abort();
    for (int i = 1; i <= toc.GetAlbumTracks(); ++i)
        (void)vl::clsFreeDb::SecondsToTimeString(toc.GetTrackTime(i));
    return 0;
}
