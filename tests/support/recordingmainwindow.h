/*
 * Stands in for the main window in tests: the activated, deactivated and closed calls go through
 * one log function into a public list kept in call order, while the other calls give simple
 * answers or do nothing.
 */
#pragma once

#include "core/iformwindow.h"
#include "core/imainwindow.h"

#include <QSize>
#include <QStringList>

namespace vl::test {

// A main window that records what its child windows tell it ("activated frmItem 12#Cps", "closed ...").
class RecordingMainWindow : public IMainWindow
{
public:
    qint16 listKind() const override { return 1; }
    bool isItemListVisible() const override { return true; }
    void PopolaLV2(qint32) override {}
    IProgressBar *mainProgressBar() override { return nullptr; }
    void setProgressHolderVisible(bool) override {}
    void setStatusText(const QString &) override {}
    QSize clientAreaSize() const override { return area; }
    void childActivated(IFormWindow &w) override { log("activated", w); }
    void childDeactivated(IFormWindow &w) override { log("deactivated", w); }
    void childClosed(IFormWindow &w) override { log("closed", w); }

    // Read at each clientAreaSize call, so a test can change it at any time.
    QSize area{600, 400};
    QStringList events;

private:
    void log(const char *what, IFormWindow &w)
    {
        // The three-argument form fills the markers in one pass, so a "%1" inside a form name or
        // tag is not replaced again.
        events << QStringLiteral("%1 %2 %3").arg(QLatin1String(what), w.formName(), w.formTag());
    }
};

} // namespace vl::test
