#pragma once

#include "core/pictureexport.h"
#include "html/carddocuments.h"

#include <QAbstractItemModel>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

class QIODevice;

namespace vl {

// One HTML report: report.htm in the work folder, its pictures in report_file beside it. Creating one
// removes the last report; only one report is made at a time (a second object while one lives is not
// ready and does nothing).
class clsReport
{
public:
    clsReport();
    ~clsReport();
    clsReport(const clsReport &) = delete;
    clsReport &operator=(const clsReport &) = delete;

    // False when the work folder could not be prepared or another report is being made.
    bool isReady() const { return m_ready; }

    qint32 ReportType = 2; // 1 card report, 2 list report
    // Stored only: the report always goes to reportPath() and its pictures to imagesPath().
    QString ReportFileName;
    QString ReportDestFolder;
    QString ReportImagesFolder;
    QString LabelName;

    QString ReportImageTitle;
    QString ReportTitle;
    QImage ReportPicture;
    QImage LabelPicture;
    qint32 LabelID = 0; // names the saved logo
    QString CardView;   // "Docs", "RecContents", anything else: a list table
    QString ReportSubTitle;
    QString ReportClass;
    QString ReportHeader;
    QString ReportBody;
    QString ReportFooter;
    QStringList ListHeaders;
    qint32 ListCount = 0;
    QString ListSubTitlesStr;

    void setListSubTitles(const QStringList &lines);
    const QStringList &ListSubTitles() const { return m_listSubTitles; }

    void MakeReportHeader();
    void MakeReportBody();
    void MakeReportFooter();
    // Writes the page and opens it; false (after saying so) when it could not be written.
    bool MakeReport();

    // The documents numbered first..last by their position in docs (the card's order), read from
    // documentsFolder.
    void GetDocs(const QList<CardDocument> &docs, qint16 first, qint16 last, const QString &documentsFolder);
    void GetRecSpecs(const QAbstractItemModel &lv);
    void GetRecArtists(const QAbstractItemModel &lv);
    void GetRecWorks(const QAbstractItemModel &lv);
    void GetRecTracks(const QAbstractItemModel &lv);
    // Asks for columns and rows; false when the user did not confirm. MakeReport writes those rows from the
    // list, which must live until then.
    bool LvToReport(const QAbstractItemModel &lv);

    static QString reportPath();
    static QString imagesPath();

private:
    // The list's part of the page, written straight into it; false when the page could not be written or
    // the list went away while it was read.
    bool WriteListTable(QIODevice &out);
    bool WriteResGif(qint16 resId, const QString &name);
    QString SupportIconGif(const QString &iconName);
    QString cellStart(const QString &width) const;
    // Keeps the first picture the report could not write, for the word after the page is written.
    bool pictureWritten(const std::optional<ExportFailure> &failure, const QString &path);

    bool m_ready = false;
    std::optional<ExportFailure> m_pictureFailure;
    QString m_pictureFailed;
    QStringList m_listSubTitles;
    QString m_specs, m_artists, m_works, m_tracks, m_docs;
    bool m_listTable = false;
    // The list and the rows chosen for its table.
    bool m_listChosen = false;
    QPointer<const QAbstractItemModel> m_list;
    QList<int> m_listColumns;
    qint32 m_rowFrom = 0;
    qint32 m_rowTo = 0;
};

// The list report sequence every list window runs.
void RunListReport(const QString &title, const QStringList &subTitles, const QAbstractItemModel &model);

} // namespace vl
