#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/types.h>

namespace vl {

// The marker that tells a folder of ours: only a folder holding it (or an empty one) is ever replaced.
inline constexpr char WebSiteMarker[] = ".velloran-site";

// Why the site may not go to outputDir, or "" when it may. Refused: an empty or relative path, "/", a file,
// a link, a folder that is not empty and has no marker, and any of the kept folders (program, data,
// database, work, home) or a folder holding one of them.
QString WebSiteFolderRefusal(const QString &outputDir, const QStringList &keptFolders);

// Makes the files and folders of a new site, each relative to the descriptor of the folder it goes in and without
// following a link: a name swapped for a link during the build fails the write and leads nowhere. A file is new
// (never one already there), written through a descriptor of its own and its close is checked: a file system may
// report what it could not store only there (a network share over quota). Nothing is flushed to disk per file, the
// staging folder's file system is flushed once before the swap. Under root, what it makes gets the owner and group
// of the folder the site goes in, so that a site in a user's folder is not left to root.
class WebSiteWriter
{
public:
    WebSiteWriter() = default;
    ~WebSiteWriter();
    WebSiteWriter(const WebSiteWriter &) = delete;
    WebSiteWriter &operator=(const WebSiteWriter &) = delete;

    // name is relative to the site's folder: a file of it, or of a folder makeFolder made ("images/12"). The
    // system's reason when the file could not be written whole, empty when it was.
    QString write(const QString &name, QByteArrayView bytes) const;
    // Makes a folder in the site's folder and keeps it open for its files. False with errno set when it could not be
    // made or opened as the folder made. Not while files are written.
    bool makeFolder(const QString &name);

private:
    friend class WebSiteStaging;

    int m_site = -1; // the staging folder, the staging's to close
    QHash<QString, int> m_folders;
};

// A new site is made in a hidden folder beside the output folder and swapped in whole once complete. The staging
// folder is locked (flock) for as long as its build runs, so that no other program's sweep of leftovers takes it.
// A cancelled build waits for no deletion: once stopped() says so, what is left to delete (the staging folder, the
// old site after the swap) is handed to RemoveTreeApart. unremoved hears why a folder could not be deleted.
class WebSiteStaging
{
public:
    explicit WebSiteStaging(const QString &outputDir, std::function<bool()> stopped = {},
                            std::function<void(const QString &why)> unremoved = {});
    ~WebSiteStaging(); // removes what is left of the staging folder
    WebSiteStaging(const WebSiteStaging &) = delete;
    WebSiteStaging &operator=(const WebSiteStaging &) = delete;

    // Makes the staging folder with its marker; an error text on failure.
    QString create();
    QString folder() const { return m_staging; }
    WebSiteWriter &writer() { return m_writer; }
    // Flushes the staging folder's file system to disk, puts the staging folder in the output folder's place,
    // flushes the folder that holds it and deletes the old site. An error text on failure: the old site is then
    // untouched, unless swapped() says the new site took its place and only the last flush failed. Stopped during
    // the flush, it swaps nothing and returns "" with swapped() false.
    QString publish();
    bool swapped() const { return m_swapped; }

private:
    QString swap(int oldSite, QByteArray &old);
    void remove(const QByteArray &name, int fd) const;

    QString m_output;
    QString m_parent;  // the folder the site goes in
    QByteArray m_name; // the site's name there
    QString m_staging;
    QByteArray m_stagingName;
    std::function<bool()> m_stopped;
    std::function<void(const QString &)> m_unremoved;
    WebSiteWriter m_writer;
    int m_at = -1; // the folder the site goes in: every name of the build is taken there, never by path again
    int m_fd = -1; // the staging folder, open from its start so that its flush reports every write-back error since
    bool m_swapped = false;
};

// Deletes a folder the builder made (its staging folder, an old site it replaced) without following links, the
// marker last: a deletion cut short leaves a folder RemoveWebSiteLeftovers still knows. "" when it went or went
// apart; else "The folder ... cannot be deleted: " and the system's reason. Once stopped() says so, the rest is left
// to RemoveTreeApart.
QString RemoveTree(const QString &folder, const std::function<bool()> &stopped = {});

// Deletes a folder as RemoveTree does on a thread the program does not wait for: an unfinished site of 200,000
// files can take minutes to delete, longer than a session's end waits. What the end cuts short, or what cannot be
// deleted, the next build or start finds.
void RemoveTreeApart(const QString &folder);

// Deletes what earlier builds left beside outputDir: folders named as the builder names its staging folders
// (".<name>.building-<pid>", "-<n>" after it, ".old" or ".new" after that), holding the marker, of this user (under
// root, of the owner of the folder they are in), never a link, nor one a running build holds locked. When nothing
// stands at outputDir, a whole site among them (".new": a complete staging folder on its way in; ".old": the site
// set aside for it) is put back there first, the new one before the old; so is it when an empty folder stands there.
// Waits first for a sweep under way in this program. Stops, leaving the rest for next time, once stopped() says so.
// Each folder that stayed is told as RemoveTree tells it.
QStringList RemoveWebSiteLeftovers(const QString &outputDir, const std::function<bool()> &stopped = {});

} // namespace vl
