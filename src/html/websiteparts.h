#pragma once

// What the source files of the web site builder share; not for use outside them.

#include "html/htmlpageframe.h"
#include "platform/values/vbhelpers.h"

#include <QString>

#include <functional>

namespace vl::webbuild {

inline const QString Nl = QString::fromLatin1(CrLf);

inline QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

inline QString ln(int spaces, const QString &text)
{
    return sp(spaces) + text + Nl;
}

inline QString pt(qint16 size)
{
    return QString::number(size) + QLatin1String("pt");
}

// Custom items own their attachments under "UserDef"; the other kinds under their own code.
inline QString ownerCategory(const QString &kind)
{
    return kind == QLatin1String("Cus") ? QStringLiteral("UserDef") : kind;
}

inline QString attachmentKey(const QString &category, qint32 id)
{
    return category + QLatin1Char(':') + QString::number(id);
}

// The list's separator cut off: trimmed, the last "/" dropped, trimmed again.
inline QString cutLastSeparator(const QString &list)
{
    if (list.isEmpty())
        return list;
    return vb::Trim(vb::Trim(list).chopped(1));
}

inline QString linked(const QString &href, const QString &html, bool link)
{
    return link ? QStringLiteral("<a href=\"") + href + QStringLiteral("\">") + html + QStringLiteral("</a>") : html;
}

// A card's file is published only when it is a regular file of its data folder itself: a link there, a
// device or a path leading out of the folder would put any file of the machine into the site. False with
// why empty when the file is missing, with the reason when it was refused.
bool isPublishable(const QString &folder, const QString &path, QString &why);

// The support icon names the site has a picture for.
bool isSupportIconName(const QString &name);

// Runs work on `workers` threads (one per core for 0), this one among them.
void runPool(int workers, const std::function<void()> &work);

QString twoCellRow(const QString &labelHtml, const QString &valueHtml, const QString &labelWidth,
                   const QString &valueWidth, qint16 textFontSize);

struct WebListKind
{
    const char *kind;
    const char *file;
    const char *title;
};
inline constexpr WebListKind ListKinds[] = {{"Cps", "Composers.htm", "Composers"},
                                            {"Pfr", "Performers.htm", "Performers"},
                                            {"Rec", "Recordings.htm", "Recordings"},
                                            {"Cus", "Custom.htm", "Custom"}};

} // namespace vl::webbuild
