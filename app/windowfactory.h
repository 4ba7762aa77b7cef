#pragma once

#include "core/iwindowfactory.h"
#include "items/iitemeditors.h"
#include "works/iworkeditors.h"

#include <QPointer>
#include <QWidget>

namespace vl {

// The program's one window factory: every window the launchers and the item services open comes from here,
// through the opener of the library that owns it, modal over the main window. A library's new windows
// are a new opener called from here.
class WindowFactory : public IWindowFactory, public IItemEditors, public IWorkEditors
{
public:
    // owner: the main window; until it exists, windows open without a parent.
    void setOwner(QWidget *owner) { m_owner = owner; }
    QWidget *owner() const { return m_owner; }
    // The form names canOpen answers true for.
    static const QStringList &openableForms();

    // IWindowFactory
    bool openCardWindow(qint32 id, const QString &kind) override;
    bool canOpen(const QString &formName) const override;
    QString inputBox(const InputBoxArgs &args) override;
    void charMap() override;
    void manageFull(const QString &listKind) override;
    void manageClass() override;
    void query() override;
    bool openWorkWindow(qint32 workId) override;
    bool keys(qint32 language) override;
    void freeDb() override;
    void queryWeb() override;
    void allmusic() override;
    ImportRecWebResult importRecWeb(bool discSet, const QString &title) override;
    qint32 recList(qint32 workId, const QString &workTitle) override;
    void recCheck() override;
    qint32 newWeb(qint32 relatedId, const QString &kind, const QString &title, qint32 webId) override;
    void fileInfo(const QString &path) override;
    bool mediaPath(const QList<qint32> &ids, const QStringList &folders) override;
    bool catMainWks(qint32 cpsId, const QString &cpsName) override;
    void catalogUploads() override;
    void catalogDownloads() override;
    void catalogList() override;
    void rtb(const RtbArgs &args) override;
    void pic(const PicArgs &args) override;
    void settings(qint32 tabToShow) override;
    void statistics() override;
    void align() override;
    bool cleanup() override;
    void massChanges(const QString &tipo, qint32 id) override;
    void importWizard() override;
    void searchAllCps(const QString &tipo) override;
    void webBuilder() override;
    ChooseItemResult chooseItem(const ChooseItemArgs &args) override;
    QuickSearchResult quickSearch() override;

    // IItemEditors
    EditorResult EditCpsPfr(qint32 id, const QString &tipo, bool showCheck) override;
    EditorResult EditRec(qint32 id, bool showCheck) override;
    EditorResult EditUserDef(qint32 id, bool showCheck) override;
    EditorResult EditLabel(qint32 id) override;
    bool Migra(qint16 kind, qint32 idFrom, const QString &name) override;
    void Unload(IFormWindow *window) override;

    // IWorkEditors
    WorkEditorResult EditWork(qint32 cpsId, qint32 workId) override;

private:
    QPointer<QWidget> m_owner;
};

} // namespace vl
