/*
 * Runs the web import window, in which the user picks sites and criteria, searches, looks at what
 * was found and keeps parts of it for import. The window itself holds the controls and the state
 * of its tabs; m_search does the queries, m_preview shows a recording and m_import takes over what
 * is kept. A search runs from cmdStartSearch_Click through ClearSearchResults and AddSiteRoots to
 * ShowSearchProgress, which stays in a modal dialog until that closes. Sites are matched by their
 * row number in the list, the stored marks and the flags given to a search, so these must keep the
 * same order. Closing goes through done, which stops running work and saves the settings.
 */
#include "online/search/ui/frmqueryweb.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/referencelist.h"
#include "core/ui/headerband.h"
#include "core/ui/listviewhelpers.h"
#include "core/windowrefresh.h"
#include "online/search/searchrules.h"
#include "online/search/ui/frmquerywebrows.h"
#include "online/search/ui/frmquerywebtransfer.h"
#include "online/search/ui/querywebimportlists.h"
#include "online/search/ui/querywebpreview.h"
#include "online/search/ui/querywebsearch.h"
#include "platform/desktop/shell.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

namespace vl {

using namespace querywebrows;

frmQueryWeb::frmQueryWeb(QWidget *owner)
    : PlacedDialog(owner, QStringLiteral("frmQueryWeb"), true), m_search(std::make_unique<QueryWebSearch>())
{
    makeFixed(11760, 7095);
    setHelpTopic(HelpContext::QueryWeb);
    buildControls();
}

// Deleting the object held by m_search needs the complete type QueryWebSearch, which is included
// here.
frmQueryWeb::~frmQueryWeb() = default;

void frmQueryWeb::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL32, QStringLiteral("Recordings")));
    setWindowTitle(QStringLiteral(" Web import recordings"));
    m_band->setIconKey(QStringLiteral("BatchRec"));
    m_band->setTitle(windowTitle());
    m_band->setHint(QStringLiteral("Import recordings from the well-known classical music websites"));

    ShowLoadingProgress(0, 10);
    // While this is set, txtArr_Change returns at once, so filling the controls does not touch the
    // Start button.
    m_suppressEvents = true;
    SetupControls();
    ShowLoadingProgress(1, 10);
    FillSiteList();
    ShowLoadingProgress(2, 10);
    m_search->open(ReferenceList::path(ReferenceList::Kind::Composers));
    ShowLoadingProgress(8, 10);
    m_search->attach(*m_tv);
    ShowLoadingProgress(9, 10);

    m_tsSites->setCurrentIndex(0);
    // Called directly because a tab bar sends no change signal when its index is already 0.
    ShowSitesPanel(1);
    m_tsData->setCurrentIndex(0);
    ShowDataPanel(1);
    m_tsImport->setCurrentIndex(0);
    ShowImportPanel(1);
    ShowLoadingProgress(10, 10);
    m_suppressEvents = false;

    bool ok = false;
    // A missing or non-numeric entry leaves ok false and counts as off; a number other than 0
    // switches the box on.
    const int synchro = ReadIni(QStringLiteral("Checks"), QStringLiteral("Synchro"), ConfigFile).trimmed().toInt(&ok);
    m_checkSynchro->setChecked(ok && synchro != 0);
    m_synchroTabs = m_checkSynchro->isChecked();

    const int type =
        SearchTypeFromSetting(ReadIni(QStringLiteral("Runtime"), QStringLiteral("QueryWebType"), ConfigFile));
    {
        // The blocked tab change triggers nothing by itself. TsChoose_Click below applies the
        // type, even when the tab was already the right one.
        const QSignalBlocker block(m_tsChoose);
        m_tsChoose->setCurrentIndex(type - 1);
    }
    TsChoose_Click(type);
    m_preview->UpdateKeepButton(1);
    m_preview->UpdateKeepButton(2);
    m_preview->UpdateKeepButton(3);
    ShowLoadingProgress(-1);
    // TsChoose_Click has set m_barcodeMode by now; box 2 takes the barcode and box 0 the title.
    m_txtArr[m_barcodeMode ? 2 : 0]->setFocus();
}

// ---- sites and criteria ----

void frmQueryWeb::FillSiteList()
{
    for (const QueryWebSearch::SiteRow &site : m_search->sites()) {
        QTreeWidgetItem *it = addRow(m_lvSites, {site.caption}, true);
        it->setData(0, LvTagRole, site.key);
        if (!site.unavailable.isEmpty()) {
            // Its stored mark stays; it only cannot take part now.
            it->setDisabled(true);
            it->setToolTip(0, site.unavailable);
        }
    }
    // The marks are applied by row number, so all rows have to be in the list first.
    RestoreSiteChecks();
}

void frmQueryWeb::RestoreSiteChecks()
{
    // Asking for as many entries as there are rows keeps topLevelItem(k) below valid. An entry
    // without a value leaves the row's check mark alone.
    const auto marks = ParseSiteChecks(ReadIni(QStringLiteral("Checks"), QStringLiteral("Sites"), ConfigFile),
                                       m_lvSites->topLevelItemCount());
    for (int k = 0; k < marks.size(); ++k)
        if (marks[k])
            m_lvSites->topLevelItem(k)->setCheckState(0, *marks[k] ? Qt::Checked : Qt::Unchecked);
}

// Disabled sites are included, so that entry k still belongs to row k when the marks are read back
// and an unavailable site keeps its mark.
QList<bool> frmQueryWeb::siteChecks() const
{
    QList<bool> marks;
    for (int i = 0; i < m_lvSites->topLevelItemCount(); ++i)
        marks << checked(m_lvSites->topLevelItem(i));
    return marks;
}

void frmQueryWeb::SaveSiteChecks()
{
    WriteIni(QStringLiteral("Checks"), QStringLiteral("Sites"), FormatSiteChecks(siteChecks()), ConfigFile);
}

void frmQueryWeb::CheckAll_Click()
{
    const bool on = m_checkAll->isChecked();
    {
        // Without the block the list would signal every single row; the Start button is updated
        // once at the end instead.
        const QSignalBlocker block(m_lvSites);
        setAllChecked(m_lvSites, on);
    }
    m_checkAll->setText(m_checkAll->text() == QLatin1String("Check all") ? QStringLiteral("Uncheck all")
                                                                         : QStringLiteral("Check all"));
    UpdateStartButton();
}

void frmQueryWeb::TsChoose_Click(int tab)
{
    if (tab == m_searchType)
        return;
    m_searchType = tab;
    m_barcodeMode = tab == 2;
    m_picChoose[0]->setVisible(tab == 1);
    m_picChoose[1]->setVisible(tab == 2);
    SetSearchMode(tab);
    UpdateStartButton();
}

void frmQueryWeb::SetSearchMode(int tab)
{
    // The former value is put back rather than false, so a call made while events are already
    // suppressed leaves them suppressed.
    const bool was = m_suppressEvents;
    m_suppressEvents = true;
    const bool barcode = tab == 2;
    m_txtArr[2]->setEnabled(barcode);
    m_txtArr[0]->setEnabled(!barcode);
    m_txtArr[1]->setEnabled(!barcode);
    m_barcodeMode = barcode;
    m_suppressEvents = was;
}

// Start needs a checked site that is not disabled, criteria on the current tab and no running
// search. On the barcode tab, 12 or 13 digits are enough here; the check digit is tested only when
// Start is clicked.
void frmQueryWeb::UpdateStartButton()
{
    bool any = false;
    for (int i = 0; i < m_lvSites->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvSites->topLevelItem(i);
        any = any || (checked(it) && !it->isDisabled());
    }
    bool criteria = false;
    if (m_searchType == 2)
        criteria = BarcodeReady(m_txtArr[2]->text().trimmed());
    else
        criteria = !m_txtArr[0]->text().trimmed().isEmpty() || !m_txtArr[1]->text().trimmed().isEmpty();
    m_cmdStartSearch->setEnabled(any && criteria && !m_searchRunning);
}

void frmQueryWeb::txtArr_Change(int index)
{
    if (m_suppressEvents)
        return;
    // Takes away the red that cmdStartSearch_Click gave to a barcode with a wrong check digit.
    if (index == 2)
        m_txtArr[2]->setStyleSheet(QString());
    UpdateStartButton();
}

void frmQueryWeb::cmdStartSearch_Click()
{
    if (m_barcodeMode && !IsValidBarcode(m_txtArr[2]->text().trimmed())) {
        // Start stays off until UpdateStartButton runs again, as it does when the barcode is
        // edited.
        m_cmdStartSearch->setEnabled(false);
        m_txtArr[2]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
        return;
    }
    // ClearSearchResults below deletes the nodes of the tree, which a running search or detail
    // query may still be working on.
    if (m_searchRunning || m_detailQueryRunning)
        return;
    ClearSearchResults();
    {
        const QSignalBlocker block(m_tsSites);
        m_tsSites->setCurrentIndex(1);
    }
    ShowSitesPanel(2);
    // The site nodes have to exist before the search begins, because the found recordings are
    // counted as their children.
    AddSiteRoots();
    ShowSearchProgress();
}

void frmQueryWeb::ClearSearchResults()
{
    // The detail query is ended before the tree is emptied. clear() deletes the items, so
    // m_detailNode must not keep pointing to one.
    m_search->cancelDetail();
    m_tv->clear();
    m_detailNode = nullptr;
    m_preview->ClearPreview();
    m_rtb->clear();
    m_search->clearResults();
    m_preview->keepButton(0)->setEnabled(false);
    m_preview->UpdateKeepButton(3);
}

void frmQueryWeb::AddSiteRoots()
{
    m_tv->clear();
    for (int i = 0; i < m_lvSites->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_lvSites->topLevelItem(i);
        if (!checked(row) || row->isDisabled())
            continue;
        auto *root = new QTreeWidgetItem(m_tv, {row->text(0)});
        root->setIcon(0, IconRegistry::icon(ImageList::IL16, QStringLiteral("FreeDB")));
        root->setData(0, LvIconKeyRole, QStringLiteral("FreeDB"));
        // The site's key goes along because positions differ once a site is left out: with only
        // rows 0 and 2 checked, row 2 becomes the second root.
        root->setData(0, LvTagRole, row->data(0, LvTagRole));
    }
}

void frmQueryWeb::ShowSearchProgress()
{
    // Holds one flag for each row of the list, including sites that take no part, so that an index
    // means the same site everywhere.
    QList<bool> taking;
    for (int i = 0; i < m_lvSites->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_lvSites->topLevelItem(i);
        taking << (checked(row) && !row->isDisabled());
    }
    // Reset before the dialog receives the state, so that it does not start with the values of the
    // previous search.
    m_search->resetState();
    const QString criteria =
        m_barcodeMode
            ? m_txtArr[2]->text().trimmed()
            : QString(m_txtArr[0]->text().trimmed() + QLatin1Char(' ') + m_txtArr[1]->text().trimmed()).trimmed();
    // Events still arrive while runModal waits, and this flag keeps Start disabled and
    // cmdStartSearch_Click from starting a second search. The block below destroys the dialog
    // before the flag is cleared.
    m_searchRunning = true;
    m_cmdStartSearch->setText(QStringLiteral("Stop"));
    {
        frmQueryWebTransfer progress(this, m_search->state(), this);
        progress.setCheckedSites(taking);
        progress.setCriteria(criteria);
        progress.runModal();
    }
    m_searchRunning = false;
    m_cmdStartSearch->setText(QStringLiteral("Start"));
    UpdateStartButton();
}

// Reads the criteria and marks from the controls at this moment. The boxes of both tabs are passed
// on, and barcodeSearch tells which of them count.
void frmQueryWeb::Web_StartSearch()
{
    QueryWebSearch::Criteria c;
    c.title = m_txtArr[0]->text().trimmed();
    c.artist = m_txtArr[1]->text().trimmed();
    c.barcode = m_txtArr[2]->text().trimmed();
    c.barcodeSearch = m_barcodeMode;
    QList<bool> taking;
    for (int i = 0; i < m_lvSites->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_lvSites->topLevelItem(i);
        taking << (checked(row) && !row->isDisabled());
    }
    m_search->start(c, taking);
}

void frmQueryWeb::Web_StopSearch()
{
    m_search->stop();
}

// Counts the direct children of the site nodes; the site nodes themselves and deeper levels are
// left out.
int frmQueryWeb::FoundNodeCount() const
{
    int n = 0;
    for (int i = 0; i < m_tv->topLevelItemCount(); ++i)
        n += m_tv->topLevelItem(i)->childCount();
    return n;
}

void frmQueryWeb::setLogText(const QString &text)
{
    m_rtb->setPlainText(text);
}

void frmQueryWeb::cmdNewSearch_Click()
{
    ClearSearchResults();
    // A new search through Start leaves the data kept for import alone; this button drops it as
    // well.
    m_import->clearAll();
    for (QLineEdit *box : m_txtArr)
        box->clear();
}

void frmQueryWeb::cmdGoto_Click()
{
    QTreeWidgetItem *node = m_tv->currentItem();
    if (!node)
        return;
    const QString key = node->data(0, QueryWebSearch::NodeKeyRole).toString();
    // A node without a key, as AddSiteRoots creates them, opens nothing.
    if (!key.isEmpty())
        ShellOpen(key);
}

void frmQueryWeb::cmdCapitalize_Click(int index)
{
    switch (index) {
    case 1:
        m_import->KeepSpecs(*m_preview);
        break;
    case 2:
        m_import->KeepArtists(*m_preview);
        break;
    case 3:
        m_import->KeepTracks(*m_preview);
        break;
    default:
        break;
    }
}

void frmQueryWeb::ShowSitesPanel(int tab)
{
    if (tab == m_shownSitesTab)
        return;
    m_shownSitesTab = tab;
    // Tabs are counted from 1 here, the pages of the stack from 0.
    m_stSites->setCurrentIndex(tab - 1);
    m_checkAll->setVisible(tab == 1);
    m_picGoto->setVisible(tab == 2);
    m_checkAll->raise();
    m_picGoto->raise();
}

void frmQueryWeb::ShowDataPanel(int tab)
{
    if (tab == m_shownDataTab)
        return;
    m_shownDataTab = tab;
    m_stData->setCurrentIndex(tab - 1);
    m_checkSynchro->raise();
    // With coupled tabs, moving the other tab bar can lead back here through ShowImportPanel.
    // m_syncingTabs stops that after one step.
    if (m_synchroTabs && !m_syncingTabs) {
        m_syncingTabs = true;
        m_tsImport->setCurrentIndex(tab - 1);
        m_syncingTabs = false;
    }
}

void frmQueryWeb::ShowImportPanel(int tab)
{
    if (tab == m_shownImportTab)
        return;
    m_shownImportTab = tab;
    m_stImport->setCurrentIndex(tab - 1);
    m_cmdDeleteData->setVisible(tab == 2);
    if (m_synchroTabs && !m_syncingTabs) {
        m_syncingTabs = true;
        // The fourth import tab has no partner among the data tabs and selects the first one; the
        // others map directly, so tab 3 selects index 2.
        m_tsData->setCurrentIndex(tab == 4 ? 0 : tab - 1);
        m_syncingTabs = false;
    }
}

// ---- keys, mouse, closing ----

void frmQueryWeb::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc never closes this window; during a detail query it ends that query only.
        if (m_detailQueryRunning)
            m_search->cancelDetail();
        // The key is not passed on, because QDialog would close the window on Esc.
        event->accept();
        return;
    }
    PlacedDialog::keyPressEvent(event);
}

bool frmQueryWeb::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QPushButton *target = nullptr;
            if (watched == m_txtArr[0] || watched == m_txtArr[1] || watched == m_txtArr[2])
                target = m_cmdStartSearch;
            if (target) {
                if (target->isEnabled())
                    target->click();
                // Return is swallowed even when Start is disabled, so that it cannot go on to a
                // default button of the dialog.
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseMove) {
        auto *me = static_cast<QMouseEvent *>(event);
        // The tree receives mouse moves through its viewport, and itemAt expects viewport
        // coordinates, so the position can be used as it is.
        if (watched == m_tv->viewport()) {
            if (QTreeWidgetItem *node = m_tv->itemAt(me->position().toPoint()))
                m_tv->setToolTip(node->text(0));
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_cmdGoto) {
        cmdGoto_Click();
        return true;
    }
    return PlacedDialog::eventFilter(watched, event);
}

void frmQueryWeb::SaveSettings()
{
    // Stores the tab number, 1 or 2, which SearchTypeFromSetting reads back in onLoad.
    WriteIni(QStringLiteral("Runtime"), QStringLiteral("QueryWebType"), QString::number(m_searchType), ConfigFile);
    WriteIni(QStringLiteral("Checks"), QStringLiteral("Synchro"),
             m_checkSynchro->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), ConfigFile);
    SaveSiteChecks();
}

void frmQueryWeb::closeEvent(QCloseEvent *event)
{
    if (m_detailQueryRunning)
        m_search->cancelDetail();
    PlacedDialog::closeEvent(event);
}

// In QDialog, accept and reject both end in done, so the cleanup stands here. The queries and the
// cover are stopped before the base class finishes the dialog, and the settings are read while the
// controls still exist.
void frmQueryWeb::done(int result)
{
    m_search->cancelDetail();
    m_search->stop();
    m_preview->abortCover();
    SaveSettings();
    PlacedDialog::done(result);
}

void openQueryWeb(QWidget *owner)
{
    frmQueryWeb window(owner);
    window.runModal();
}

} // namespace vl
