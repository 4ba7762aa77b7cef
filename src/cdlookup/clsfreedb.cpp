/*
 * Computes a disc's identifier from its table of contents and asks a CDDB server over HTTP what
 * the disc is. LookupMediaByToc empties the result fields, works out times and identifier, then
 * hands over to CddbQuery, which sends the query, takes the match's category and identifier, and
 * reads that entry into the fields the getters return. Requests go through HttpGetText, which
 * reports a failure itself and returns an empty text, so its callers just stop. The hello source
 * and the default server are shared by all instances, while results belong to one client and last
 * until its next lookup.
 */
#include "cdlookup/clsfreedb.h"

#include "cdlookup/cmci.h"
#include "cdlookup/splitatblanks.h"
#include "core/configfile.h"
#include "core/programinfo.h"
#include "platform/desktop/iinteractive.h"
#include "platform/net/httpclient.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace vl {

namespace {

// Track keys beyond this are no CD's; they are ignored rather than allocated.
constexpr int kMaxTrackKeys = 100;
constexpr int kMaxTocParts = 100;

// Returned by reference so that setHelloSource can replace it. As a local static it exists from
// its first use, whatever the order in which other globals are set up.
clsFreeDb::HelloSource &helloSource()
{
    static clsFreeDb::HelloSource source;
    return source;
}

QString &defaultServerOverride()
{
    static QString host;
    return host;
}

// Reads a number from the start of a text as the old Val() did: leading blanks skipped, blanks inside the
// digits ignored, reading stops at the first character that cannot continue the number; no digits gives 0.
double leadingNumber(QStringView s)
{
    QString digits;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r'))
            ++i;
    };
    skipBlanks();
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        digits += s[i++];
    bool dot = false, any = false;
    // "12 34x5" gives 1234: the blank is passed over and the x ends the number. A second dot ends
    // it too, so "1.2.3" gives 1.2.
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        // isDigit also accepts the digits of other scripts, hence the limit to ASCII.
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            any = true;
        } else if (c == u'.' && !dot) {
            digits += c;
            dot = true;
        } else if (c == u' ' || c == u'\t') {
            continue;
        } else {
            break;
        }
    }
    // A lone sign or dot has no digits and counts as 0.
    if (!any)
        return 0;
    return digits.toDouble();
}

// Round half to even into 32 bits, as the old CLng did; nothing when out of range.
std::optional<qint32> toLong(double v)
{
    // 2.5 gives 2 and 3.5 gives 4. The range must be tested before the cast, which is undefined
    // for a double that does not fit.
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(r);
}

// Lengths in seconds must fit 16 bits, so at most 32767, a little over nine hours; the identifier
// has four hex digits for the playing time.
bool fitsShort(qint64 v)
{
    return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
}

QString padZeros(const QString &text, int width)
{
    return text.size() < width ? QString(width - text.size(), u'0') + text : text;
}

// CDDB servers end lines with CR LF; some proxies and mirrors send LF only.
QStringList replyLines(const QString &reply)
{
    QStringList lines = reply.split(u'\n');
    for (QString &l : lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    return lines;
}

// The three-digit code of a CDDB reply, or nothing when the text is no CDDB reply at all.
std::optional<int> replyCode(const QString &reply)
{
    if (reply.size() < 3)
        return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        if (!reply[i].isDigit() || reply[i].unicode() > 127)
            return std::nullopt;
    }
    // The code must end after three digits: "200" alone passes, "2000 x" does not.
    if (reply.size() > 3 && reply[3] != u' ' && reply[3] != u'\r' && reply[3] != u'\n')
        return std::nullopt;
    return reply.left(3).toInt();
}

QString firstLineText(const QString &reply)
{
    // Skips the three digits and the separator, so "401 No such entry" gives "No such entry".
    return replyLines(reply).value(0).mid(4).trimmed();
}

bool looksLikeHtml(const QByteArray &body)
{
    const QByteArray head = body.left(512).trimmed().toLower();
    return head.startsWith('<') || head.contains("<html") || head.contains("<!doctype");
}

// Blanks become "_" so a title travels as one word of the hello.
QString helloWord(const QString &text)
{
    return text.trimmed().replace(u' ', u'_');
}

// Each word is encoded by itself before the joining, so a plus inside a word becomes %2B and
// cannot be taken for a separator.
QByteArray urlWords(const QStringList &words)
{
    QByteArray out;
    for (const QString &w : words) {
        if (!out.isEmpty())
            out += '+';
        out += QUrl::toPercentEncoding(w);
    }
    return out;
}

// "TTITLE12" with prefix length 6 gives 12. Three digits at most keep toInt from overflowing, and
// the limit then refuses "TTITLE100".
std::optional<int> trackKey(const QString &key, int prefixLength)
{
    const QString n = key.mid(prefixLength);
    if (n.isEmpty() || n.size() > 3)
        return std::nullopt;
    for (QChar c : n) {
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    }
    const int v = n.toInt();
    if (v >= kMaxTrackKeys)
        return std::nullopt;
    return v;
}

// Joins a value that the entry spreads over several lines with the same key. Gaps are filled with
// empty texts: index 2 on an empty list leaves three items.
void appendToItem(QStringList &list, int index, const QString &value)
{
    while (list.size() <= index)
        list.append(QString());
    list[index] += value;
}

} // namespace

clsFreeDb::clsFreeDb() = default;

QString clsFreeDb::defaultServer()
{
    return defaultServerOverride().isEmpty() ? DefaultFreeDbHost() : defaultServerOverride();
}

void clsFreeDb::setDefaultServer(const QString &host)
{
    defaultServerOverride() = host;
}

QString clsFreeDb::GetTrackName(int i) const
{
    // Callers count tracks from 1, the list from 0; a number outside the list gives an empty text.
    return (i >= 1 && i <= m_trackNames.size()) ? m_trackNames[i - 1] : QString();
}

int clsFreeDb::GetTrackTime(int i) const
{
    return (i >= 1 && i <= m_trackTimes.size()) ? m_trackTimes[i - 1] : 0;
}

QString clsFreeDb::GetTrackNotes(int i) const
{
    return (i >= 1 && i <= m_trackNotes.size()) ? m_trackNotes[i - 1] : QString();
}

QString clsFreeDb::GetMediaTOC(const QString &drive)
{
    cMCI mci;
    if (!mci.InitMediaToc(drive))
        return {};
    m_cdText.clear();
    return mci.GetTOC();
}

CddbStatus clsFreeDb::LookupMediaByToc(const QString &toc, bool idOnly)
{
    // The previous disc's data has to go first, because ProcessReadMessage appends to the notes,
    // track names and track notes it finds.
    m_lastError.clear();
    m_artist.clear();
    m_album.clear();
    m_category.clear();
    m_genre.clear();
    m_notes.clear();
    m_year.clear();
    m_albumLength = 0;
    m_trackCount = 0;
    m_revision = 0;
    m_status = 0;
    m_trackNames.clear();
    m_trackTimes.clear();
    m_trackNotes.clear();

    // Only blanks are trimmed, as the TOC is written with blanks.
    QString t = toc;
    while (t.startsWith(u' '))
        t.remove(0, 1);
    while (t.endsWith(u' '))
        t.chop(1);
    m_toc = t;
    if (t.isEmpty() || !t.contains(u' '))
        return 0;

    const QStringList parts = splitAtBlanks(t, kMaxTocParts);

    QList<qint32> p;
    p.reserve(parts.size());
    for (const QString &part : parts) {
        const auto v = toLong(leadingNumber(part));
        if (!v)
            return m_status = 0;
        p.append(*v);
    }
    // The last number is the lead-out, not a track: "150 15000 30000" describes two tracks.
    const int n = int(p.size()) - 1;

    // A second has 75 frames, so the example gives (15000 - 150) / 75 = 198 and 200 seconds. The
    // 64-bit subtraction cannot overflow on extreme numbers.
    for (int i = 1; i <= n; ++i)
        m_trackTimes.append(int((qint64(p[i]) - p[i - 1]) / 75));

    const qint64 albumLength = p[n] / 75;
    if (!fitsShort(albumLength))
        return m_status = 0;
    m_albumLength = int(albumLength);
    m_trackCount = n;
    // Both ends are cut to whole seconds before subtracting. A start of 182 and a lead-out of
    // 30000 give 400 - 2 = 398; dividing the difference instead would give 397 and so another
    // identifier.
    const qint64 playing = albumLength - p[0] / 75;
    if (!fitsShort(playing))
        return m_status = 0;

    // Adds up the decimal digits of each track's start in seconds, without the lead-out. Frames
    // 150 and 15000 are seconds 2 and 200, so the total is 2 + 2 = 4.
    qint64 total = 0;
    for (int j = 0; j < n; ++j) {
        for (qint64 s = p[j] / 75; s > 0; s /= 10)
            total += s % 10;
    }
    // Two hex digits of checksum, four of playing time, two of track count: 4, 398 and 2 give
    // "04018e02". The 16-bit casts keep a negative time to four digits.
    m_computedId = (padZeros(QString::number(total % 255, 16), 2)
                    + padZeros(QString::number(quint16(qint16(playing)), 16), 4) + padZeros(QString::number(n, 16), 2))
                       .toLower();
    // The computed identifier is kept apart because a match from the server's list may replace
    // m_discId; NoDisc then needs the original.
    m_discId = m_computedId;
    if (idOnly)
        return 0;

    // The query takes identifier, track count, the starts in frames and the total length in
    // seconds: "04018e02 2 150 15000 400".
    QStringList args{m_discId, QString::number(n)};
    for (int j = 0; j < n; ++j)
        args.append(parts[j]);
    args.append(QString::number(p[n] / 75));
    m_queryArgs = args.join(u' ');

    CddbQuery();
    return m_status;
}

void clsFreeDb::CddbQuery()
{
    const QString reply = HttpGetText(m_server, QStringLiteral("cddb query ") + m_queryArgs);
    // HttpGetText has already reported the failure, so nothing more is said here.
    if (reply.isEmpty()) {
        NoDisc();
        return;
    }
    CddbParseQueryReply(reply);
    if (m_status == 0) {
        NoDisc();
        return;
    }

    // Category and identifier must be those of the query's answer: for a match from a list the
    // entry is stored under the server's identifier, not the computed one.
    const QString read = HttpGetText(m_server, QStringLiteral("cddb read %1 %2").arg(m_category, m_discId));
    if (read.isEmpty()) {
        NoDisc();
        return;
    }
    const int code = replyCode(read).value_or(0);
    if (code != 210) {
        // A refused read is an error, not a disc without data; 401 is only "not found".
        NoDisc();
        if (code != 401)
            ProtocolError(code, firstLineText(read));
        return;
    }
    // A reply cut before its final "." would bring the disc in with part of its tracks.
    if (!replyLines(read).contains(QStringLiteral("."))) {
        NoDisc();
        ProtocolError(code, QStringLiteral("The server's reply is incomplete: it was cut before its end."));
        return;
    }
    // The status set by the query stays, so the caller can still tell an exact match from the
    // first of a list.
    ProcessReadMessage(read);
}

void clsFreeDb::NoDisc()
{
    // Titles and notes need no clearing, since CddbQuery calls this only before an entry has been
    // read into them.
    m_status = 0;
    m_category.clear();
    m_discId = m_computedId;
}

void clsFreeDb::CddbParseQueryReply(const QString &reply)
{
    const int code = replyCode(reply).value_or(0);
    const QStringList lines = replyLines(reply);
    switch (code) {
    case 200: {
        // "200 categ discid dtitle"
        const QStringList f = lines.value(0).mid(4).split(u' ', Qt::SkipEmptyParts);
        if (f.isEmpty()) {
            m_status = 0;
            ProtocolError(code, QStringLiteral("The server's reply is incomplete: it names no disc."));
            return;
        }
        // Only the category is taken from the reply; the read goes on with the computed
        // identifier.
        m_status = 2;
        m_category = f[0];
        return;
    }
    case 202:
        m_status = 0; // the server does not know the disc
        return;
    case 210:
    case 211: {
        // The first match of the list: "categ discid dtitle".
        const QString first = lines.value(1);
        const QStringList f = first.split(u' ', Qt::SkipEmptyParts);
        if (first == QStringLiteral(".") || f.size() < 2) {
            m_status = 0; // an empty list: no match
            return;
        }
        m_status = 1;
        m_category = f[0];
        m_discId = f[1];
        return;
    }
    default:
        m_status = 0;
        ProtocolError(code, firstLineText(reply));
        return;
    }
}

// Adds to the disc fields rather than replacing all of them, so they must be empty beforehand, as
// LookupMediaByToc leaves them. It does not set a status on success.
void clsFreeDb::ProcessReadMessage(const QString &reply)
{
    if (replyCode(reply).value_or(0) != 210) {
        // "No such CD entry", or any other refusal: no disc.
        m_status = 0;
        return;
    }

    QString discTitle;
    const QStringList lines = replyLines(reply);
    for (const QString &line : lines) {
        if (line == QStringLiteral("."))
            break;
        if (line.startsWith(u'#')) {
            static const QString revision = QStringLiteral("# Revision:");
            if (line.startsWith(revision, Qt::CaseInsensitive)) {
                bool ok = false;
                // The range is tested on the double: converting one out of range is undefined.
                const double v = std::nearbyint(line.mid(revision.size()).trimmed().toDouble(&ok));
                if (ok && std::isfinite(v) && v >= std::numeric_limits<qint16>::min()
                    && v <= std::numeric_limits<qint16>::max())
                    m_revision = int(v);
            }
            continue;
        }
        // The first "=" separates key and value, so later ones stay in the value: "TTITLE0=A=B"
        // gives "A=B". Lines without a key are passed over.
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).toUpper();
        const QString value = line.mid(eq + 1);

        if (key == QStringLiteral("DYEAR")) {
            m_year = value;
        } else if (key == QStringLiteral("DGENRE")) {
            // An empty genre is not stored; GetAlbumGenre falls back to the category while m_genre
            // is empty.
            if (!value.isEmpty())
                m_genre = value;
        } else if (key == QStringLiteral("DTITLE")) {
            // Artist and album are worked out again after each DTITLE line, because the separator
            // may come late or be split. "Long Name /" followed by " Album" first fills both with
            // "Long Name /", then gives "Long Name" and "Album".
            discTitle += value;
            const qsizetype sep = discTitle.indexOf(QStringLiteral(" / "));
            if (sep < 0) {
                m_artist = m_album = discTitle;
            } else {
                m_artist = discTitle.left(sep);
                m_album = discTitle.mid(sep + 3);
            }
        } else if (key == QStringLiteral("EXTD")) {
            // The replacement runs over all the notes so far, so an escape split between two lines
            // still becomes a line break.
            m_notes += value;
            m_notes.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
        } else if (key.startsWith(QStringLiteral("TTITLE"))) {
            // Keys count from 0, so TTITLE0 is what GetTrackName(1) returns. A key without a
            // usable number is ignored.
            if (const auto n = trackKey(key, 6))
                appendToItem(m_trackNames, *n, value);
        } else if (key.startsWith(QStringLiteral("EXTT"))) {
            if (const auto n = trackKey(key, 4)) {
                QString v = value;
                v.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
                appendToItem(m_trackNotes, *n, v);
            }
        }
    }
}

int clsFreeDb::GetServerSites(QStringList &sites)
{
    m_sites.clear();
    // Asks the default server, not the one set with FreeDbServer. After a failure the list is
    // empty and the count 0.
    const QString reply = HttpGetText(defaultServer(), QStringLiteral("sites"));
    if (!reply.isEmpty()) {
        const int code = replyCode(reply).value_or(0);
        if (code == 210) {
            const QStringList lines = replyLines(reply);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                if (lines[i] == QStringLiteral("."))
                    break;
                // Keeps the sites reached over HTTP, the protocol this client uses.
                if (lines[i].contains(QStringLiteral("http")))
                    m_sites.append(lines[i]);
            }
        } else if (code != 401) { // 401: the server keeps no list
            ProtocolError(code, firstLineText(reply));
        }
    }
    sites = m_sites;
    return int(m_sites.size());
}

QString clsFreeDb::SecondsToTimeString(int seconds)
{
    // 198 seconds give "03.18". Minutes are not carried into hours: 6000 seconds give "100.00".
    auto two = [](int v) { return v < 0 ? u'-' + padZeros(QString::number(-v), 2) : padZeros(QString::number(v), 2); };
    return two(seconds / 60) + u'.' + two(seconds % 60);
}

void clsFreeDb::ProtocolError(int code, const QString &text)
{
    // In quiet mode the first failure is kept and later ones are dropped, until the next lookup
    // clears it.
    if (m_quiet) {
        if (m_lastError.isEmpty())
            m_lastError = QStringLiteral("FreeDbError: %1\r\n%2").arg(code).arg(text);
        return;
    }
    // The text goes in last, so a "%1" inside a server's message is shown as it stands.
    msgBox(QStringLiteral("FreeDbError: %1\r\n%2").arg(code).arg(text), MsgButtons::Ok, MsgIcon::Exclamation);
}

void clsFreeDb::setHelloSource(HelloSource source)
{
    helloSource() = std::move(source);
}

clsFreeDb::Hello clsFreeDb::currentHello()
{
    // Runs when a client is constructed, so a source installed later does not change clients that
    // already exist.
    return helloSource() ? helloSource()() : Hello();
}

clsFreeDb::Hello clsFreeDb::Hello::fromSettings(const QString &configFile)
{
    Hello h;
    if (configFile.isEmpty())
        return h;
    const QString section = QStringLiteral("Misc");
    // A missing or blank setting leaves the field's default. The version is not read from the
    // file, so it stays empty and CddbHello puts in the program's.
    auto setting = [&](const char *key, QString &field) {
        const QString v = ReadIni(section, QString::fromLatin1(key), configFile).trimmed();
        if (!v.isEmpty())
            field = v;
    };
    setting("FreeDBUser", h.user);
    setting("FreeDBHost", h.host);
    setting("FreeDBClient", h.client);
    return h;
}

QString clsFreeDb::CddbHello() const
{
    const QString client = m_hello.client.isEmpty() ? ProgramTitle() : m_hello.client;
    const QString version = m_hello.version.isEmpty() ? QStringLiteral("%1.%2.%3")
                                                            .arg(ProgramVersionMajor())
                                                            .arg(ProgramVersionMinor())
                                                            .arg(ProgramVersionRevision())
                                                      : m_hello.version;
    // The four words keep the order user, host, client, version. With the defaults this reads
    // "&hello=me+you+", then program title and version, then "&proto=5".
    return QStringLiteral("&hello=")
         + QString::fromLatin1(
               urlWords({helloWord(m_hello.user), helloWord(m_hello.host), helloWord(client), helloWord(version)}))
         + QStringLiteral("&proto=5");
}

QString clsFreeDb::HttpGetText(const QString &host, const QString &command)
{
    // Splitting the command at blanks turns "cddb read rock 04018e02" into
    // "cddb+read+rock+04018e02".
    const QByteArray encoded = "http://" + host.trimmed().toUtf8()
                             + "/~cddb/cddb.cgi?cmd=" + urlWords(command.split(u' ')) + CddbHello().toLatin1();
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (host.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty()) {
        ProtocolError(0, QStringLiteral("The CDDB server name \"%1\" is not valid.").arg(host));
        return {};
    }

    HttpClient http("uFreedb");
    if (m_timeoutMs > 0)
        http.setTimeout(m_timeoutMs);
    http.setCancelToken(m_cancel);
    // The longest entry a CDDB server holds is a few ten kilobytes.
    http.setMaxReplyBytes(1024 * 1024);
    const HttpResponse r = http.get(url);
    if (!r.answered) {
        ProtocolError(r.errorCode, r.errorText);
        return {};
    }
    // Protocol level 5 replies are ISO-8859-1.
    QString body = QString::fromLatin1(r.body);
    // The body decides whether this is a CDDB reply; the HTTP status only serves as the number in
    // the error report.
    if (!replyCode(body)) {
        ProtocolError(r.status, looksLikeHtml(r.body)
                                    ? QStringLiteral("The server sent a web page instead of a CDDB reply.")
                                    : QStringLiteral("The server's answer is not a CDDB reply."));
        return {};
    }
    return body;
}

} // namespace vl
