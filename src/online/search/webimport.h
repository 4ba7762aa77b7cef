#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace vl {

class Connection;

// One row of the artists import list.
struct WebImportArtist
{
    QString lastName;
    QString firstName;
    QString kind; // "c" composer, "p" performer; a row of neither kind is not stored
    // CpsID or PfrID of the matched catalogue row; for a composer found only in the composer reference list,
    // the ID of that list's entry; 0 when unmatched.
    qint32 id = 0;
    bool fromReferenceList = false; // the "VRC" mark: id names a reference-list entry
};

// One row of the tracks import list.
struct WebImportTrack
{
    QString number; // the row's text: the track number
    QString title;
    QString time;
    qint32 disc = 0; // 0: a disc header row, which is not stored
};

// What the online search window's import lists hold: the values of the nine data rows (with the matched
// support and label ids), the artists, the tracks and the kept cover.
struct WebImportData
{
    QString title;
    QString support;
    qint32 supportId = 0;
    QString label;
    qint32 labelId = 0;
    QString prodNbr;
    QString units;
    QString price;
    QString relDate;
    QString barcode;
    QString image; // "Yes", "No" or empty
    QImage cover;  // null when no cover was kept
    QList<WebImportArtist> artists;
    QList<WebImportTrack> tracks;
};

// Whether the lists hold something: a non-empty data-row value, an artist, a track, a cover.
bool HasImportData(const WebImportData &data);
bool HasImportArtists(const WebImportData &data);
bool HasImportTracks(const WebImportData &data);
bool HasImportCover(const WebImportData &data);

// Where an import writes besides the catalogue.
struct WebImportPlaces
{
    QString imagesFolder;     // the cover's bitmap file goes here
    QString composerListPath; // the composer reference list, read for rows carrying the "VRC" mark
};

// How one import or update ended. Nothing at all is written unless ok.
struct WebImportOutcome
{
    bool ok = false;
    qint32 recId = 0;
    QString error;     // why nothing was written
    QString coverNote; // the cover was left out (no picture, too large) and why; the rest was imported
};

// Writes the lists as a new recording titled importTitle: support and label rows when unmatched, the Rec
// row, the cover (Images row and bitmap file), composers and performers the catalogue lacks, their links
// and the tracks, in one transaction. On success the new support, label and artist ids are written back
// into data, so that a repeated import links them instead of creating them again.
WebImportOutcome WriteNewRecording(Connection &cn, const WebImportPlaces &places, WebImportData &data,
                                   const QString &importTitle);

// Writes the lists into recording recId in one transaction: the Rec columns the lists give a value for,
// ModDate, the cover (the first picture's file replaced, or a first picture added), the artists added to
// its links (none removed, none twice) when the artists list holds something, and all its tracks replaced
// when the tracks list holds something. A recording that is gone is reported and nothing is written.
WebImportOutcome WriteRecordingUpdate(Connection &cn, const WebImportPlaces &places, qint32 recId, WebImportData &data,
                                      const QString &importTitle);

// The confirmation text of an update of recording recId; specs, artists and tracks say which lists hold
// something. Always ends with "Confirm?".
QString BuildUpdateSummary(Connection &cn, qint32 recId, const WebImportData &data, const QString &importTitle,
                           bool specs, bool artists, bool tracks);

// How an import road ended.
struct WebImportResult
{
    bool done = false;      // a new recording or an update landed
    bool newSearch = false; // then the user asked to clear the results and start a new search
    qint32 recId = 0;
    bool failed = false; // a write failed or the recording was gone: nothing was written
};

// The two roads with their messages: write, refresh the main list, report a failure or ask whether to start
// a new search; the new recording's card is opened, an updated recording's open card refreshed. The update
// asks for confirmation of its summary first.
WebImportResult ImportAsNew(Connection &cn, const WebImportPlaces &places, WebImportData &data,
                            const QString &importTitle);
WebImportResult ImportIntoExisting(Connection &cn, const WebImportPlaces &places, qint32 recId, WebImportData &data,
                                   const QString &importTitle);

// The search window's Import command: "Nothing to import!" for empty lists, else the web-import choice
// dialog, then the road chosen there; WebImportLastId is written after an import, or after an update road
// that was offered a recording, unless a write failed. The window starts a new search when newSearch.
WebImportResult WebImportCommand(Connection &cn, const WebImportPlaces &places, WebImportData &data);

} // namespace vl
