#pragma once

#include "core/iwindowfactory.h"

namespace vl {

// The factory that opens no window: each call says in the log that its window is not available in this build
// and returns nothing. The launchers use it while no factory is installed; a test's stand-in derives from it
// and makes only the windows it needs.
class NullWindowFactory : public IWindowFactory
{
public:
    bool openCardWindow(qint32 id, const QString &kind) override;
    bool openWorkWindow(qint32 workId) override;
    qint32 newWeb(qint32 relatedId, const QString &kind, const QString &title, qint32 webId) override;
    QString inputBox(const InputBoxArgs &args) override;
    void rtb(const RtbArgs &args) override;
    qint32 recList(qint32 workId, const QString &workTitle) override;
    void charMap() override;
    bool catMainWks(qint32 cpsId, const QString &cpsName) override;
    void manageFull(const QString &listKind) override;
    bool keys(qint32 language) override;
    void fileInfo(const QString &path) override;
    void pic(const PicArgs &args) override;
    bool canOpen(const QString &formName) const override;
    QuickSearchResult quickSearch() override;
    void manageClass() override;
    void searchAllCps(const QString &tipo) override;
    void catalogUploads() override;
    void catalogDownloads() override;
    void catalogList() override;
    void allmusic() override;
    void queryWeb() override;
    void freeDb() override;
    ImportRecWebResult importRecWeb(bool discSet, const QString &title) override;
    void importWizard() override;
    void query() override;
    void webBuilder() override;
    void statistics() override;
    void recCheck() override;
    void align() override;
    bool mediaPath(const QList<qint32> &ids, const QStringList &folders) override;
    bool cleanup() override;
    void settings(qint32 tabToShow) override;
    ChooseItemResult chooseItem(const ChooseItemArgs &args) override;
    void massChanges(const QString &tipo, qint32 id) override;
};

} // namespace vl
