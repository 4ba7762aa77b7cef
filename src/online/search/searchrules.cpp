/*
 * Holds the rules of the web search and import windows as free functions that touch no window and
 * no file. They test barcodes, convert stored settings to values and back, split artist names and
 * work out percentages and display texts. Stored text that cannot be read gives a default or no
 * value instead of an error.
 */
#include "online/search/searchrules.h"

#include "platform/values/vbhelpers.h"
#include "winutil/cfileinfo.h"

namespace vl {

// Example: 1234567890128 has 22 on its even positions and 26 on its odd ones; 22 * 3 + 26 = 92,
// and 10 - 2 gives the check digit 8.
bool IsValidBarcode(const QString &code)
{
    if (code.isEmpty())
        return false;
    const QChar check = code.back();
    QString body = code.size() == 12 ? QStringLiteral("0") + code : code;
    body.chop(1);
    auto digit = [&body](int position) {
        // Positions past the end count as 0, so a short code is not read beyond its last
        // character.
        if (position > body.size())
            return 0;
        const QChar c = body.at(position - 1);
        return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
    };
    int even = 0;
    int odd = 0;
    for (int p = 1; p <= 12; ++p)
        (p % 2 == 0 ? even : odd) += digit(p);
    int d = 10 - (even * 3 + odd) % 10;
    // A sum that ends in 0 leaves 10, which stands for the check digit 0.
    if (d == 10)
        d = 0;
    return check == QChar(u'0' + d);
}

bool BarcodeReady(const QString &trimmed)
{
    if (trimmed.size() != 12 && trimmed.size() != 13)
        return false;
    // Compared with "0" and "9" because QChar::isDigit would also accept the digits of other
    // scripts.
    for (const QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

const QStringList &DataRowCaptions()
{
    // The list counts from 0 and DataRow from 1, so the caption of row r is at r - 1.
    static const QStringList captions{
        QStringLiteral("Title:"),        QStringLiteral("Support:"), QStringLiteral("Label:"),
        QStringLiteral("Prod #:"),       QStringLiteral("Units:"),   QStringLiteral("Price:"),
        QStringLiteral("Release Date:"), QStringLiteral("Barcode:"), QStringLiteral("Image:")};
    return captions;
}

QList<std::optional<bool>> ParseSiteChecks(const QString &stored, int rows)
{
    // The result has exactly this many entries, however many are stored. With three rows, "1,,0,1"
    // gives on, no value, off, and the fourth entry is dropped.
    QList<std::optional<bool>> out(rows);
    if (stored.isEmpty())
        return out;
    const QStringList entries = stored.split(QLatin1Char(','));
    for (int k = 0; k < entries.size() && k < rows; ++k) {
        bool ok = false;
        const double v = entries[k].trimmed().toDouble(&ok);
        if (ok)
            out[k] = v != 0;
    }
    return out;
}

QString FormatSiteChecks(const QList<bool> &checks)
{
    QStringList entries;
    for (bool c : checks)
        entries << (c ? QStringLiteral("1") : QStringLiteral("0"));
    return entries.join(QLatin1Char(','));
}

int SearchTypeFromSetting(const QString &stored)
{
    return stored.trimmed() == QLatin1String("2") ? 2 : 1;
}

std::optional<SplitName> SplitArtistName(const QString &name, bool swap)
{
    const QStringList words = name.trimmed().split(QLatin1Char(' '));
    if (words.size() < 2)
        return std::nullopt;
    SplitName out;
    QStringList rest = words;
    // "Anna Maria Berg" gives last name "Berg" and first name "Anna Maria" with swap, and last
    // name "Anna" and first name "Maria Berg" without it.
    if (swap) {
        out.last = rest.takeLast();
    } else {
        out.last = rest.takeFirst();
    }
    QString first;
    for (const QString &w : rest)
        first += w + QLatin1Char(' ');
    // A doubled blank makes an empty word in the split; the trim takes such blanks off the ends,
    // while those between two words stay.
    out.first = first.trimmed();
    return out;
}

bool KeepArtistsEnabled(const QList<ArtistMark> &rows)
{
    bool anyChecked = false;
    for (const ArtistMark &r : rows) {
        if (!r.checked)
            continue;
        if (r.role.isEmpty())
            return false;
        anyChecked = true;
    }
    return anyChecked;
}

QString PreviewTrackTime(const QString &length)
{
    QString t = length;
    return t.replace(QLatin1Char(':'), QLatin1Char('.'));
}

qint32 FinishedPercent(int finished, int taking)
{
    if (taking <= 0)
        return 0;
    return qint32(vb::RoundHalfEven(finished * 100.0 / taking));
}

bool ForcedFinishDue(const QDateTime &stopTime, const QDateTime &now)
{
    // Only whole seconds are compared: a stop at 10.9 s is due at 12.0 s, and so is one at 10.0 s.
    return now.toSecsSinceEpoch() - stopTime.toSecsSinceEpoch() >= 2;
}

QString CoverInfoText(qint64 bytes, int width, int height)
{
    return QStringLiteral("File size: %1; %2 x %3 pixel. Double-Click to preview")
        .arg(CFileInfo::FormatFileSize(bytes))
        .arg(width)
        .arg(height);
}

} // namespace vl
