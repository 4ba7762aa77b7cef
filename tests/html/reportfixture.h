#pragma once

#include "html/ireportdialogs.h"
#include "support/fakedesktop.h"
#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"

#include <QByteArray>
#include <QList>
#include <QStandardItemModel>
#include <QString>

#include <deque>
#include <memory>

namespace vl::test {

// onsgmls over a written page as HTML 4.01 Strict in ISO-8859-1; success only without any message.
::testing::AssertionResult IsValidHtml401Strict(const QString &path);

// Renders report.htm as a browser would (roughly) and saves the picture in the build folder for a look.
void SnapshotReport(const QString &file);

// The report's questions answered from queues, the questions recorded.
class ScriptedReportDialogs final : public IReportDialogs
{
public:
    ReportChecksResult askColumnsAndRows(const QAbstractItemModel &list) override;
    ReportRangeResult askDocumentRange(qint16 totPages, qint16 curPage) override;

    std::deque<ReportChecksResult> checks; // none queued: every column and row
    std::deque<ReportRangeResult> ranges;  // none queued: cancelled
    QList<std::pair<qint16, qint16>> rangeAsked;
    int checksAsked = 0;
};

// A program folder with its work folder, fixed report settings and system colours, and the desktop,
// message and report-question seams recorded.
class ReportTest : public ProgramFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString workFile(const QString &name) const;
    QByteArray page() const; // report.htm, empty when there is none
    // A list of texts: headers, then rows of cells.
    static std::unique_ptr<QStandardItemModel> listModel(const QStringList &headers, const QList<QStringList> &rows);
    // Compares the page with its golden file (VL_UPDATE_GOLDEN=1 writes it) and validates it.
    void expectGoldenPage(const QString &name) const;

    RecordingDesktop desktop;
    ScriptedInteractive ui;
    ScriptedReportDialogs dialogs;
};

} // namespace vl::test
