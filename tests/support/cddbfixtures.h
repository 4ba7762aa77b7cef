#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vl::test {

// A disc as the CDDB web site lists it on a result page.
struct SiteDisc
{
    QString title;
    QString id;
    QList<QPair<QString, QString>> tracks; // name, length cell ("3:45")
};

// One result page of the CDDB web site: the results DIV (left out when count < 0), then per disc its title
// table (class titleClass) and its identifier table with a heading row and a row a track.
inline QByteArray siteResultPage(int count, const QList<SiteDisc> &discs,
                                 const QString &titleClass = QStringLiteral("searchResultT1A"))
{
    QString html = QStringLiteral("<!DOCTYPE html><html><head><title>search</title></head><body>\n"
                                  "<table class=\"menu\"><tr><td><a href=\"/\">Home</a></td></tr></table>\n");
    if (count >= 0)
        html += QStringLiteral("<div class=\"searchFormGlobal\"> %1 result(s) found displayed on pages of 10 "
                               "</div>\n")
                    .arg(count);
    for (const SiteDisc &d : discs) {
        html += QStringLiteral("<table class=\"%1\"><tr><td><a href=\"/d\">%2</a></td></tr></table>\n")
                    .arg(titleClass, d.title);
        html += QStringLiteral("<table class=\"searchResultT2A\"><tr><th><a href=\"/i\">%1</a></th>"
                               "<th>classical</th></tr>\n")
                    .arg(d.id);
        int n = 0;
        for (const auto &[name, length] : d.tracks)
            html += QStringLiteral("<tr><td>%1.</td><td>%2</td><td>%3</td></tr>\n").arg(++n).arg(name, length);
        html += QStringLiteral("</table>\n");
    }
    html += QStringLiteral("</body></html>\n");
    return html.toUtf8();
}

inline SiteDisc siteDisc(int n, int tracks = 2)
{
    SiteDisc d{QStringLiteral("Disc %1").arg(n), QStringLiteral("%1").arg(0xa0000000u + unsigned(n), 8, 16), {}};
    for (int t = 1; t <= tracks; ++t)
        d.tracks.append({QStringLiteral("Movement %1").arg(t), QStringLiteral("%1:0%2").arg(t + 2).arg(t)});
    return d;
}

// A twelve-track disc: track starts in frames and the lead-out.
inline QList<int> twelveTrackStarts()
{
    return {150, 18000, 33512, 51020, 66000, 80123, 99000, 115600, 130001, 148200, 162345, 180000};
}
inline constexpr int kTwelveTrackLeadOut = 201234;

// Its database entry: the composer and album, and the twelve titles "Prelude 1" ... "Prelude 12".
inline QString twelveTrackEntry()
{
    QString x = QStringLiteral("DTITLE=A. Pianist / Twelve Preludes\nDYEAR=2001\nDGENRE=Classical\n");
    for (int i = 0; i < 12; ++i)
        x += QStringLiteral("TTITLE%1=Prelude %2\n").arg(i).arg(i + 1);
    return x;
}

} // namespace vl::test
