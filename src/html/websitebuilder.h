#pragma once

#include "core/settingsrecords.h"
#include "html/websitefolder.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace vl {

class Connection;

// The eight choices of the web pages builder, in the order of the options dialog's boxes.
struct WebSiteOptions
{
    bool BuildCps = false;
    bool BuildPfr = false;
    bool BuildRec = false;
    bool BuildCus = false;
    bool BuildRecList = false;
    bool SkipNoImage = false;
    bool SkipNoDoc = false;
    bool OnlyFirstDoc = false;
};

// What a build reads besides the catalogue.
struct WebSiteEnvironment
{
    ReportSettingsRec settings;
    DataFoldersRec folders;
    QString makerSite;
    QStringList keptFolders; // never replaced, nor a folder holding one: program, work, home, data folders
    int workers = 0;         // page writers; 0: one per core
};

enum class WebSiteOutcome {
    Done,
    Cancelled,
    Failed,  // message() says why; the previous site is untouched
    Refused, // the output folder may not be replaced; message() names it
    NoSpace, // message() is the free-space text
    // The new site is in place, but the folder holding it could not be flushed to disk; message() says why.
    Unflushed,
};

// A list row: the card's id and its display name.
struct WebListRow
{
    qint32 id = 0;
    QString name;
};

// One recording as the recordings list reads it.
struct WebRecRow
{
    qint32 RecID = 0;
    QString RecTitle, Rating, ProdNbr, Notes, RecSubTitle, Barcode, LocationCode, UnitsNbr, Spars, RelDate, Price;
    bool RefRec = false;
    qint32 LabelID = 0;
    QString LabelName, SourceType, SupportType;
    qint32 SupportID = 0;
};

struct WebPerson
{
    QString Lname, Fname, Y, CatAcr;
};

struct WebAttachment
{
    qint32 id = 0; // ImageID or CardID: the attachment's file name
    QString title;
};

struct WebWorkRow
{
    qint32 CpsID = 0;
    qint32 Pos = 0;
    QString CompTitle, CompNbr, ExtraitName;
};

struct WebRelation
{
    QString ItemType;
    qint32 ItemID = 0;
};

// Everything the pages show, read in a few set-based queries before any page is written, so that the page
// writers never touch the connection and run in parallel.
struct WebSiteSnapshot
{
    QList<WebListRow> listCps, listPfr, listRec, listCus; // in list order; a custom item once per sub-category
    QHash<qint32, WebPerson> cps, pfr;
    QHash<qint32, WebRecRow> rec;
    QHash<qint32, QString> cusTitle;
    QHash<QString, WebAttachment> firstImage;       // key: owner category + id
    QHash<QString, QList<WebAttachment>> documents; // key: owner category + id, by OrderNbr
    QHash<qint32, QList<qint32>> cpsRecs, pfrRecs;  // composer or performer -> recordings, by title
    QHash<qint32, QString> recPerformers;           // the performers line of a recording
    QHash<qint32, QList<qint32>> recCps, recPfr;    // recording -> its composers and performers
    QHash<qint32, QList<WebWorkRow>> recWorks;      // by Pos
    QHash<qint32, QList<WebRelation>> relations;    // custom item -> its relations
    QList<qint32> defIconIds;
    QStringList defIconNames;
};

// The static web site of the collection: a run without windows. It reads the catalogue once, writes every
// page into a staging folder with a pool of writers, and swaps the staging folder in for the old site only
// when everything was written. Progress and cancel may be used from any thread.
class WebSiteBuilder
{
public:
    WebSiteBuilder(Connection &cn, const WebSiteOptions &options, WebSiteEnvironment env);
    ~WebSiteBuilder();

    WebSiteOutcome run();
    void cancel() { m_cancel = true; }
    bool cancelled() const { return m_cancel; }

    QString message() const;
    // The files of the data folders that were not published, each with the reason: links, devices, files
    // outside their folder.
    QStringList log() const;
    // Folders of this or an earlier build that could not be deleted, each told with the system's reason.
    QStringList unremovedFolders() const;
    int pagesWritten() const { return m_written; }
    int totalPages() const { return m_total; } // 0 until the catalogue was read
    QString currentPage() const;
    QString siteFolder() const { return m_siteFolder; }
    qint64 bytesWritten() const { return m_bytes; }
    double snapshotSeconds() const { return m_snapshotSeconds; }

    // Tests: the write of this page file fails as a full disk would; the hook runs after each page written,
    // on the writer's thread.
    void failWritingOf(const QString &fileName) { m_failFile = fileName; }
    void setPageHook(std::function<void(const QString &file)> hook) { m_pageHook = std::move(hook); }

    // Reads the catalogue; throws DbError. run() calls it. A cancel leaves the snapshot as it was.
    void loadSnapshot();
    const WebSiteSnapshot &snapshot() const { return m_snap; }
    // Pages of the build: list pages, card pages and the main page.
    int CountPages() const;
    // The card has a page in this build.
    bool HasCardPage(const QString &kind, qint32 id) const;

    // Page texts, each as lines ending CR LF.
    QString MakeListPage(const QString &kind) const;
    QString MakeMainPage() const;
    // The card page, or "" when the card gets none.
    QString MakeCardPage(qint32 id, const QString &kind) const;
    QString MakeDocSection(const QString &title, const QString &documentText) const;
    static QString RelatedRecSql(const QString &kind);
    QString MakeRelatedRecSection(const QString &kind, qint32 id) const;
    QString MakeRelationsSection(qint32 userDefId) const;
    QString MakeRecSpecBlock(const WebRecRow &row) const;
    QString MakeRecArtistsSection(qint32 recId) const;
    QString MakeRecWorksSection(qint32 recId) const;
    QString SupportIconFile(qint32 supportId) const;

private:
    struct Job
    {
        QString file; // relative to the site folder
        std::function<QString()> text;
    };

    bool prepare(QString &error);
    bool copyAttachments();
    bool writeJobs(const QList<Job> &jobs);
    bool writePage(const QString &file, const QString &text);
    void fail(const QString &error);
    void unremoved(const QString &why);
    static QString cannotWrite(const QString &path, const QString &why);
    void skipped(const QString &file, const QString &why) const;
    QList<Job> pageJobs() const;
    const QSet<qint32> &pagesOf(const QString &kind) const;
    QString pageHead(const QString &title) const;
    QString footer() const;
    QString documentText(qint32 cardId) const;

    Connection &m_cn;
    WebSiteOptions m_opt;
    WebSiteEnvironment m_env;
    ReportSettingsRec m_site; // the settings as the pages use them: the background named in the site
    WebSiteSnapshot m_snap;
    QSet<qint32> m_pagesCps, m_pagesPfr, m_pagesRec, m_pagesCus;
    QSet<qint32> m_copiedImages, m_copiedLogos;
    QString m_siteFolder;
    WebSiteWriter *m_writer = nullptr; // the staging folder's, while a build runs
    QString m_failFile;
    std::function<void(const QString &)> m_pageHook;

    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_failed{false};
    std::atomic<int> m_written{0};
    std::atomic<int> m_total{0};
    std::atomic<qint64> m_bytes{0};
    double m_snapshotSeconds = 0;
    mutable QMutex m_mutex;
    QString m_message;
    QString m_current;
    mutable QStringList m_log;
    QStringList m_unremoved;
};

} // namespace vl
