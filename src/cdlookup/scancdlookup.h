#pragma once

#include "cdlookup/discresults.h"

namespace vl {

class clsFreeDb;

inline const QString kTocText = QStringLiteral("Getting media TOC....");
inline const QString kTocErrorText = QStringLiteral("CD-ROM ERROR: unable to read TOC...");
inline const QString kQueryingText = QStringLiteral("Querying FreeDB.... (Press Esc to abort).");

// Reads the TOC of the disc in the drive and looks it up with the client (which should be quiet, so that
// its failure comes back here). A disc the server does not know gives one disc with an empty title, the
// computed identifier and the lengths of the TOC; a failure or a cancel gives no disc and no track.
DiscResults ScanCdLookup(clsFreeDb &client, const QString &drive, const std::atomic_bool &cancel,
                         const SearchProgressSink &progress);

} // namespace vl
