/*
 * Shows the details of a result picked in the tree, from the id stored in its node or, failing
 * that, by querying the site for them. Meanwhile the search inputs are locked and the wait cursor
 * is up; FinishNodeClick undoes both. A fetched id is written back into the node, so the next
 * click on it needs no query.
 */
#include "online/search/ui/frmqueryweb.h"

#include "core/iconregistry.h"
#include "core/ui/listviewhelpers.h"
#include "online/search/ui/querywebpreview.h"
#include "online/search/ui/querywebsearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

namespace vl {

// ---- result tree and details ----

void frmQueryWeb::TV_NodeClick(QTreeWidgetItem *node)
{
    // Top-level nodes stand for sites and carry no item of their own. A click during a running
    // query is dropped, since m_detailNode can track just one node.
    if (!node || !node->parent() || m_detailQueryRunning)
        return;
    m_detailQueryRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EnableSearchInputs(false);
    m_preview->ClearPreview();

    const QVariant tag = node->data(0, LvTagRole);
    if (tag.typeId() == QMetaType::Int) {
        m_preview->ShowItem(tag.toInt());
        FinishNodeClick();
        return;
    }
    // Details still to be fetched: the address becomes the page the link opens.
    const QString address = tag.toString();
    const QString site = node->parent()->data(0, LvTagRole).toString();
    node->setData(0, QueryWebSearch::NodeKeyRole, address);
    // Set before the query starts, because the callback compares against it. The callback checks
    // the pointer without following it, so a node deleted in between is not touched.
    m_detailNode = node;
    const bool started = m_search->queryDetail(
        site, address, [this, node](std::optional<qint32> itemId, const QString &image, bool aborted) {
            m_sbPanel->clear();
            if (node != m_detailNode) // the tree was cleared meanwhile
                return;
            m_detailNode = nullptr;
            if (itemId) {
                node->setData(0, LvTagRole, *itemId);
                node->setData(0, LvIconKeyRole, image);
                node->setIcon(0, IconRegistry::icon(ImageList::IL16, image));
                m_preview->ShowItem(*itemId);
            } else if (!aborted) {
                m_sbPanel->setText(QStringLiteral("No details could be read from this page."));
            }
            FinishNodeClick();
        });
    if (started)
        m_sbPanel->setText(QStringLiteral("Retrieving data....Press ESC to Abort"));
    else {
        m_detailNode = nullptr;
        FinishNodeClick();
    }
}

// Qt stacks override cursors, so this has to run once for each setOverrideCursor in TV_NodeClick.
void frmQueryWeb::FinishNodeClick()
{
    m_preview->UpdateKeepButton(1);
    m_preview->UpdateKeepButton(3);
    EnableSearchInputs(true);
    QApplication::restoreOverrideCursor();
    m_detailQueryRunning = false;
}

void frmQueryWeb::EnableSearchInputs(bool enabled)
{
    const QList<QWidget *> inputs{m_tsChoose,      m_tsSites,  m_tsData,       m_tsImport,     m_stSites,
                                  m_stData,        m_stImport, m_picChoose[0], m_picChoose[1], m_picButtons[0],
                                  m_picButtons[1], m_checkAll, m_picGoto,      m_checkSynchro};
    for (QWidget *w : inputs)
        w->setEnabled(enabled);
}

} // namespace vl
