#pragma once

#include <QString>
#include <QStringList>

namespace vl {

// The marker that tells a folder of ours: only a folder holding it (or an empty one) is ever replaced.
inline constexpr char WebSiteMarker[] = ".velloran-site";

// Why the site may not go to outputDir, or "" when it may. Refused: an empty or relative path, "/", a file,
// a link, a folder that is not empty and has no marker, and any of the kept folders (program, data,
// database, work, home) or a folder holding one of them.
QString WebSiteFolderRefusal(const QString &outputDir, const QStringList &keptFolders);

// A new site is made in a hidden folder beside the output folder and swapped in whole once complete.
class WebSiteStaging
{
public:
    explicit WebSiteStaging(const QString &outputDir);
    ~WebSiteStaging(); // removes what is left of the staging folder
    WebSiteStaging(const WebSiteStaging &) = delete;
    WebSiteStaging &operator=(const WebSiteStaging &) = delete;

    // Makes the staging folder with its marker; an error text on failure.
    QString create();
    QString folder() const { return m_staging; }
    // Puts the staging folder in the output folder's place and deletes the old site; an error text on failure,
    // the old site then untouched.
    QString publish();

private:
    QString m_output;
    QString m_staging;
};

// Deletes a folder tree without following links; false when something stayed.
bool RemoveTree(const QString &folder);

} // namespace vl
