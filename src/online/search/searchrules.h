#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vl {

// The check digit of an EAN-13 code; a 12-digit UPC-A code is tested with a leading "0". Characters that are
// no digit count as 0, so only the last character's match decides.
bool IsValidBarcode(const QString &code);

// A barcode the search can start with: 12 or 13 digits and nothing else.
bool BarcodeReady(const QString &trimmed);

// The nine captions of the specifications lists, rows 1 to 9.
const QStringList &DataRowCaptions();
enum DataRow {
    RowTitle = 1,
    RowSupport,
    RowLabel,
    RowProdNbr,
    RowUnits,
    RowPrice,
    RowReleaseDate,
    RowBarcode,
    RowImage
};

// The site-list check marks stored under Checks/Sites: entry k sets row k + 1; an entry that is no number,
// and any after the twelfth, leaves its row alone (no value).
QList<std::optional<bool>> ParseSiteChecks(const QString &stored, int rows = 12);
QString FormatSiteChecks(const QList<bool> &checks);

// Runtime/QueryWebType: 2 for the barcode tab, 1 for anything else.
int SearchTypeFromSetting(const QString &stored);

struct SplitName
{
    QString last;
    QString first;
};
// A name cut at single blanks into last and first name (swap: the last word is the last name). A name of
// fewer than two words gives nothing: the row keeps what it has.
std::optional<SplitName> SplitArtistName(const QString &name, bool swap);

struct ArtistMark
{
    bool checked = false;
    QString role; // "", "c" or "p"
};
// "Keep artists" is available when some artist is checked and every checked artist has a role.
bool KeepArtistsEnabled(const QList<ArtistMark> &rows);

// A track length as the preview shows it ("4:05" reads "4.05").
QString PreviewTrackTime(const QString &length);

// The progress bar's value: finished sites of the taking part, in percent, halves to even.
qint32 FinishedPercent(int finished, int taking);

// Stop forces every site to finished once the clock has passed two whole-second marks since it was pressed,
// that is between one and two seconds later.
bool ForcedFinishDue(const QDateTime &stopTime, const QDateTime &now);

// The cover's tip: its size in bytes and in pixels.
QString CoverInfoText(qint64 bytes, int width, int height);

} // namespace vl
