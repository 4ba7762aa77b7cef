/*
 * Runs one disc lookup in a fixed order: read the TOC, query with it, then copy album and tracks
 * out of the client into rows joined by the id 1.
 */
#include "cdlookup/scancdlookup.h"

#include "cdlookup/clsfreedb.h"

namespace vl {

DiscResults ScanCdLookup(clsFreeDb &client, const QString &drive, const std::atomic_bool &cancel,
                         const SearchProgressSink &progress)
{
    DiscResults r;
    auto show = [&](const QString &text) {
        if (progress)
            progress(0, text);
    };
    show(kTocText);
    const QString toc = client.GetMediaTOC(drive);
    if (toc.isEmpty()) {
        r.status = kTocErrorText;
        return r;
    }
    show(kQueryingText);
    if (cancel) {
        r.cancelled = true;
        return r;
    }
    const CddbStatus status = client.LookupMediaByToc(toc, false);
    // Tested before the error text, so a cancelled query is not reported as a failure.
    if (cancel) {
        r.cancelled = true;
        return r;
    }
    // Status 0 without an error text is a disc the server does not know; its rows are still filled
    // below.
    if (status == 0 && !client.LastError().isEmpty()) {
        r.status = client.LastError();
        r.status.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        return r;
    }

    r.rsDiscs.append({1, client.GetAlbumName(), client.GetMediaID(), 1});
    r.scannedId = client.GetMediaID();
    for (int i = 1; i <= client.GetAlbumTracks(); ++i)
        r.rsDiscTracks.append({1, i, client.GetTrackName(i), clsFreeDb::SecondsToTimeString(client.GetTrackTime(i))});
    r.status = QStringLiteral("FreeDB: %1 item(s) found. ").arg(status == 0 ? 0 : 1);
    return r;
}

} // namespace vl
