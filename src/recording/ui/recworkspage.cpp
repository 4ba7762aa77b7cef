#include "recording/ui/recworkspage.h"

#include "core/globals.h"
#include "core/ui/listrows.h"
#include "recording/reccontentsdata.h"
#include "recording/ui/frmrec.h"
#include "recording/ui/reclayout.h"

#include <QHeaderView>

namespace vl {

namespace {
// A work node's key: its CompOnRecID and "#W".
constexpr int NodeKeyRole = LvIconKeyRole + 1;
} // namespace

RecWorksPage::RecWorksPage(frmRec &editor, QWidget *parent) : RecTabPage(editor, 3, parent)
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TV"));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(twipsToPx(250));
    m_tree->setItemsExpandable(false);
    placeTw(m_tree, 60, 120, 5900, 3900);
    recImage(this, QStringLiteral("imgcmd3Wks"), QStringLiteral("Comp"), 6060, 120);
    recButton(this, QStringLiteral("cmd3AddWks"), QStringLiteral("Add"), QStringLiteral("Add works to recording"),
              6060, 450, 1200);
    recButton(this, QStringLiteral("cmd3RemWks"), QStringLiteral("Remove"), QStringLiteral("Remove selected work"),
              6060, 860, 1200);
    recButton(this, QStringLiteral("cmd3WksUpDown(0)"), QStringLiteral("Up"), QString(), 6060, 1400, 1200);
    recButton(this, QStringLiteral("cmd3WksUpDown(1)"), QStringLiteral("Down"), QString(), 6060, 1810, 1200);
}

void RecWorksPage::loadTab()
{
    m_tree->clear();
    QTreeWidgetItem *composer = nullptr;
    QFont bold = m_tree->font();
    bold.setBold(true);
    // A new composer node whenever the composer differs from the previous row's.
    for (const RecWork &w : RecContentsData::Works(*Cn, editor().Id)) {
        if (!composer || composer->data(0, LvTagRole).toString() != QStringLiteral("%1#C").arg(w.cpsId)) {
            composer = new QTreeWidgetItem(m_tree, {w.composer});
            composer->setData(0, LvTagRole, QStringLiteral("%1#C").arg(w.cpsId));
            composer->setFont(0, bold);
        }
        auto *work = new QTreeWidgetItem(composer, {w.title});
        work->setData(0, LvTagRole, QStringLiteral("%1#W").arg(w.compId));
        work->setData(0, NodeKeyRole, QStringLiteral("%1#W").arg(w.compOnRecId));
    }
    m_tree->expandAll();
}

} // namespace vl
