#pragma once

#include <QWidget>

namespace vl {

class Connection;
class frmRec;

// One page of the recording editor's tab strip, with the entry points the window calls for it. A tab is
// edited alone: only the current page can hold changes.
class RecTabPage : public QWidget
{
    Q_OBJECT
public:
    RecTabPage(frmRec &editor, int tab, QWidget *parent);

    int tab() const { return m_tab; }

    // Fills the page from the catalogue (the window's load, and the reload after an Apply).
    virtual void loadTab() = 0;
    // The page became the current tab: it takes its snapshots.
    virtual void enterTab() {}
    // The page differs from what was loaded or saved, valid or not.
    virtual bool tabChanged() const { return false; }
    // Apply can store the page: changed, and every value valid.
    virtual bool canApply() const { return tabChanged(); }
    // Cancel stays enabled without a change (the add mode of the tracks).
    virtual bool holdsCancel() const { return false; }
    // Why a changed page cannot be stored; shown when closing asks to save it.
    virtual QString refusal() const { return {}; }
    // Writes the page inside the caller's transaction; recId is the recording's id, which the first save of
    // a new recording sets. Throws on a failure, before anything on screen changed.
    virtual void applyTab(Connection &cn, qint32 &recId) { (void)cn, (void)recId; }
    // After the commit: kept values, snapshots and reloads.
    virtual void afterApply() {}
    // Shows the stored state again.
    virtual void cancelTab() {}
    // Enables the page's controls for its state.
    virtual void updateControls() {}

signals:
    // An edit of the page (the window recomputes Apply and Cancel).
    void edited();

protected:
    frmRec &editor() const { return m_editor; }

private:
    frmRec &m_editor;
    int m_tab;
};

} // namespace vl
