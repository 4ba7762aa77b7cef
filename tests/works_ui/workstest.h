#pragma once

#include "core/irtbsavetarget.h"
#include "support/itemwindowtest.h"
#include "support/recordingwindowfactory.h"
#include "works/iworkeditors.h"

#include <QDialog>
#include <QTextDocument>
#include <memory>

namespace vl::test {

// The window factory of these tests: records the card and work windows asked for, answers input boxes from
// a queue and plays the document editor: it hands the next queued text back to the window that opened it.
class WorksWindowFactory : public RecordingWindowFactory
{
public:
    bool openWorkWindow(qint32 workId) override
    {
        works << workId;
        return true;
    }
    void rtb(const RtbArgs &args) override
    {
        rtbCalls << args;
        if (rtbTexts.isEmpty())
            return;
        QTextDocument doc;
        doc.setPlainText(rtbTexts.takeFirst());
        if (IRtbSaveTarget *t = FindRtbSaveTarget(args.callerHandle))
            t->Save_Descr(doc);
    }
    QList<qint32> works;
    QStringList rtbTexts;
    QList<RtbArgs> rtbCalls;
};

// A fresh catalogue with a composer, the data folders, the real work editor installed and every dialog
// run by a script.
class WorksUiTest : public ItemWindowTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    WorksWindowFactory windows;
    struct Editors : IWorkEditors
    {
        WorkEditorResult EditWork(qint32 cpsId, qint32 workId) override;
    } editors;
    qint32 cps = 0;
};

} // namespace vl::test
