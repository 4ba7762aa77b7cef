#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace vl {

class Connection;

// What the work window shows of its work.
struct WorkSheetValues
{
    bool found = false;
    qint32 cpsId = 0;
    QString composer; // "Last, First (years)"
    QString title;
    QString subTitle;
    QString number;
    QString mainWork;
    QString year;
    QString keyName;
    QString catAcr; // as stored; the title line puts "Opus" for an empty one
    QString cpsGenre;
    QString genre;
    bool inCollection = false;
    qint32 descr = 0;
    bool hasPersonages = false;
    QString personages; // "A / B / C"
};

// One recording that holds the work, as the work window lists it.
struct WorkRecording
{
    qint32 recId = 0;
    QString text; // "Title  (Performers)  Label  Number"
    QString icon; // the support's icon key; empty for none
};

class WorkSheet
{
public:
    // The values of the work; found is false when there is no such work. keyNames: the key names of the
    // current language, element 0 naming key 1.
    static WorkSheetValues LoadWorkValues(Connection &cn, qint32 workId, const QStringList &keyNames);
    static QString PersonagesText(Connection &cn, qint32 workId);
    // The recordings holding the work with their performers, by title, in one query.
    static QList<WorkRecording> LoadRecordings(Connection &cn, qint32 workId);
    static QString RecordingsSql();

    // Empties doc and writes the sheet; a description that cannot be read leaves the sheet ending in
    // "DESCRIPTION:". windowText: the colour of labels and values.
    static void BuildSheet(QTextDocument &doc, const WorkSheetValues &v, const QString &documentsFolder);
    // The block of the export: "ON RECORDINGS:" and one line per recording; nothing for none.
    static void AppendRecordings(QTextDocument &doc, const QStringList &lines);
    // The export path for a chosen file name: ".rtf" added unless the name ends exactly so.
    static QString ExportPath(const QString &chosen);
};

} // namespace vl
