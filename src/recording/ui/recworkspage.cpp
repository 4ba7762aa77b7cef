/*
 * Keeps a two-level tree, composers above their works, as the working copy of a recording's
 * contents. loadTab builds it from the database, the buttons and the chooser change only the tree,
 * and applyTab turns it into groups in tree order for saving. Each node carries its identity in
 * item data: a composer or work id in LvTagRole, and for works the saved row's key in NodeKeyRole.
 * Unsaved changes are found by comparing signature() with m_snapshot. A composer may own several
 * nodes, since the order of works matters more than grouping.
 */
#include "recording/ui/recworkspage.h"

#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/ui/listrows.h"
#include "core/ui/viewclicks.h"
#include "recording/reccontentsdata.h"
#include "recording/recworksdata.h"
#include "recording/ui/frmrec.h"
#include "recording/ui/recchooser.h"
#include "recording/ui/reclayout.h"
#include "recording/ui/recworkschooser.h"

#include <QHeaderView>

namespace vl {

namespace {

// A work node's key: its CompOnRecID and "#W"; empty until its row is saved.
constexpr int NodeKeyRole = LvIconKeyRole + 1;

// Composers are the top-level nodes and works their children; a null item is not a composer.
bool isComposer(const QTreeWidgetItem *item)
{
    return item && !item->parent();
}

} // namespace

RecWorksPage::RecWorksPage(frmRec &editor, QWidget *parent) : RecTabPage(editor, 3, parent)
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TV"));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(twipsToPx(250));
    // The user cannot open or close nodes, so code that adds or moves a composer node has to
    // expand it itself or its works stay hidden.
    m_tree->setItemsExpandable(false);
    m_tree->setExpandsOnDoubleClick(false);
    placeTw(m_tree, 60, 120, 5900, 3900);
    recImage(this, QStringLiteral("imgcmd3Wks"), QStringLiteral("Comp"), 6060, 120);
    m_add = recButton(this, QStringLiteral("cmd3AddWks"), QStringLiteral("Add"),
                      QStringLiteral("Add works to recording"), 6060, 450, 1200);
    m_remove = recButton(this, QStringLiteral("cmd3RemWks"), QStringLiteral("Remove"),
                         QStringLiteral("Remove selected work"), 6060, 860, 1200);
    m_up = recButton(this, QStringLiteral("cmd3WksUpDown(0)"), QStringLiteral("Up"),
                     QStringLiteral("Move up the selected node"), 6060, 1400, 1200);
    m_down = recButton(this, QStringLiteral("cmd3WksUpDown(1)"), QStringLiteral("Down"),
                       QStringLiteral("Move down the selected node"), 6060, 1810, 1200);
    connect(m_add, &QPushButton::clicked, this, [this] { this->editor().chooser().openWorks(); });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        // RemoveWorksNode takes the first selected item without checking, so an empty selection
        // must stop here.
        if (m_tree->selectedItems().isEmpty())
            return;
        RemoveWorksNode();
        emit edited();
    });
    connect(m_up, &QPushButton::clicked, this, [this] { MoveNode(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { MoveNode(1); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateWorkMoveButtons(); });
    RightDoubleClickIsAPress(*m_tree);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { openDetails(item); });
}

// Builds a detached node that the caller puts in the tree, which then owns it. Composer 12 gets
// the tag "12#C"; AddChosenWorks and RemoveWorksNode compare these tags to tell whether two nodes
// are the same composer.
QTreeWidgetItem *RecWorksPage::newComposerNode(const QString &text, qint32 cpsId)
{
    auto *node = new QTreeWidgetItem({text});
    node->setData(0, LvTagRole, QStringLiteral("%1#C").arg(cpsId));
    node->setToolTip(0, text);
    QFont bold = m_tree->font();
    bold.setBold(true);
    node->setFont(0, bold);
    return node;
}

// Builds a detached work node; work 45 gets the tag "45#W". The empty NodeKeyRole marks it as not
// saved yet, and loadTab fills the role in for rows that come from the database.
QTreeWidgetItem *RecWorksPage::newWorkNode(const QString &text, qint32 compId)
{
    auto *node = new QTreeWidgetItem({text});
    node->setData(0, LvTagRole, QStringLiteral("%1#W").arg(compId));
    node->setData(0, NodeKeyRole, QString());
    node->setToolTip(0, text);
    return node;
}

// Rebuilds the tree from the saved rows and takes a new snapshot. Rows are grouped only while the
// composer stays the same: composers 5, 5, 9, 5 give three nodes, the first with two works, so the
// playing order survives.
void RecWorksPage::loadTab()
{
    m_tree->clear();
    QTreeWidgetItem *composer = nullptr;
    qint32 cps = -1;
    // A new composer node whenever the composer differs from the previous row's.
    for (const RecWork &w : RecContentsData::Works(*Cn, editor().Id)) {
        if (!composer || cps != w.cpsId) {
            cps = w.cpsId;
            composer = newComposerNode(w.composer, w.cpsId);
            m_tree->addTopLevelItem(composer);
        }
        QTreeWidgetItem *work = newWorkNode(w.title, w.compId);
        work->setData(0, NodeKeyRole, QStringLiteral("%1#W").arg(w.compOnRecId));
        composer->addChild(work);
    }
    m_tree->expandAll();
    m_snapshot = signature();
}

// Flattens the tree into strings in display order, for instance "12#C" followed by "45#W|300#W",
// or "45#W|" for an unsaved work. Order is part of the result, so a move counts as a change just
// as an addition or removal does.
QStringList RecWorksPage::signature() const
{
    QStringList out;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *c = m_tree->topLevelItem(i);
        out << c->data(0, LvTagRole).toString();
        for (int j = 0; j < c->childCount(); ++j)
            out << c->child(j)->data(0, LvTagRole).toString() + QLatin1Char('|')
                       + c->child(j)->data(0, NodeKeyRole).toString();
    }
    return out;
}

void RecWorksPage::enterTab()
{
    m_snapshot = signature();
    // The chooser offers the editor's current composer entries, so it is filled afresh on each
    // entry to the tab.
    editor().chooser().worksPage().reset(editor().composerEntries());
    m_tree->setFocus();
}

bool RecWorksPage::tabChanged() const
{
    // Compares content rather than counting edits: moving a work up and then down again leaves the
    // tab unchanged.
    return signature() != m_snapshot;
}

bool RecWorksPage::hasWorks() const
{
    return m_tree->topLevelItemCount() > 0;
}

// Places the works chosen in the chooser relative to the selected node. Under the same composer
// they go in directly. For another composer they go after the selected composer's block, or split
// that block when the selected work is not its last.
void RecWorksPage::AddChosenWorks()
{
    RecWorksChooser &page = editor().chooser().worksPage();
    if (!page.hasComposer())
        return;
    const QString yTag = QStringLiteral("%1#C").arg(page.composerId());
    if (m_tree->topLevelItemCount() == 0) {
        AddComposerNode(true, nullptr);
        return;
    }
    const QList<QTreeWidgetItem *> sel = m_tree->selectedItems();
    // In a tree that already has nodes the selection decides the place, so without one nothing is
    // added.
    if (sel.isEmpty())
        return;
    QTreeWidgetItem *s = sel.first();
    QTreeWidgetItem *x = isComposer(s) ? s : s->parent();
    if (x->data(0, LvTagRole).toString() == yTag) {
        // A selected composer puts the works at the top of its list; a selected work puts them
        // right below it, so index 2 gives position 3.
        InsertChosenWorks(x, isComposer(s) ? 0 : x->indexOfChild(s) + 1);
        return;
    }
    // The last work of X is the last node under X, whatever its text.
    const bool atEndOfX = isComposer(s) || x->indexOfChild(s) == x->childCount() - 1;
    if (atEndOfX) {
        // topLevelItem returns null past the end, which leads to a new composer node. If the next
        // node already belongs to the chosen composer, its list is extended at the top, which
        // avoids two adjacent nodes for one composer.
        QTreeWidgetItem *next = m_tree->topLevelItem(m_tree->indexOfTopLevelItem(x) + 1);
        if (next && next->data(0, LvTagRole).toString() == yTag)
            InsertChosenWorks(next, 0);
        else
            AddComposerNode(false, x);
        return;
    }
    SplitComposerNode(x, s);
}

// Creates a node for the chooser's composer, at the end of the tree or right behind the given
// node, and fills it with the chosen works.
void RecWorksPage::AddComposerNode(bool atTopEnd, QTreeWidgetItem *after)
{
    RecWorksChooser &page = editor().chooser().worksPage();
    QTreeWidgetItem *node = newComposerNode(page.composerText(), page.composerId());
    if (atTopEnd || !after)
        m_tree->addTopLevelItem(node);
    else
        m_tree->insertTopLevelItem(m_tree->indexOfTopLevelItem(after) + 1, node);
    // Expanding works only on an item that is already in the tree, so this follows the insertion.
    node->setExpanded(true);
    InsertChosenWorks(node, 0);
}

void RecWorksPage::InsertChosenWorks(QTreeWidgetItem *parent, int at)
{
    RecWorksChooser &page = editor().chooser().worksPage();
    const QTreeWidget &lv = page.list();
    for (int i = 0; i < lv.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *w = lv.topLevelItem(i);
        if (!w->isSelected())
            continue;
        QTreeWidgetItem *work = newWorkNode(FormatWorkTitle(w->text(0), w->text(1), page.prefix(), QString()),
                                            w->data(0, LvTagRole).toInt());
        // Advancing the position keeps the works in the order of the chooser's list; with a fixed
        // position they would come out reversed.
        parent->insertChild(at++, work);
        m_tree->setCurrentItem(work);
    }
    m_tree->setFocus();
}

// Makes room for another composer in the middle of a block. With works A, B, C, D and B selected,
// A and B stay, C and D move to a second node for the same composer, and the chosen composer's
// node goes between the two.
void RecWorksPage::SplitComposerNode(QTreeWidgetItem *composer, QTreeWidgetItem *work)
{
    QTreeWidgetItem *rest = newComposerNode(composer->text(0), int(KeyNumber(composer->data(0, LvTagRole).toString())));
    m_tree->insertTopLevelItem(m_tree->indexOfTopLevelItem(composer) + 1, rest);
    const int from = composer->indexOfChild(work) + 1;
    // Each take shifts the following works down, so the index stays the same. The nodes themselves
    // are moved, so they keep their saved row keys.
    while (composer->childCount() > from)
        rest->addChild(composer->takeChild(from));
    rest->setExpanded(true);
    // Inserted right behind the first part, this node pushes the rest one place further down.
    AddComposerNode(false, composer);
}

// Removes the selected work or composer. Taking a composer's last work removes the composer too,
// so no empty node is left behind.
void RecWorksPage::RemoveWorksNode()
{
    QTreeWidgetItem *s = m_tree->selectedItems().first();
    QTreeWidgetItem *c = isComposer(s) ? s : s->parent();
    const int ci = m_tree->indexOfTopLevelItem(c);
    QTreeWidgetItem *p = m_tree->topLevelItem(ci - 1);
    QTreeWidgetItem *n = m_tree->topLevelItem(ci + 1);
    // Composers X, Y, X: removing Y would leave two neighbouring nodes for X, so they are joined.
    // At either end of the tree topLevelItem returns null for the missing neighbour and nothing is
    // joined.
    const bool join = ci > 0 && p && n && p->data(0, LvTagRole) == n->data(0, LvTagRole);
    const bool removesComposer = isComposer(s) || c->childCount() == 1;
    if (removesComposer) {
        // Deleting a composer node also deletes the works under it.
        delete m_tree->takeTopLevelItem(ci);
        if (join) {
            // The works of the following node are appended behind those of the preceding one,
            // which keeps their order; only then is the emptied node deleted.
            while (n->childCount() > 0)
                p->addChild(n->takeChild(0));
            delete m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(n));
        }
    } else {
        delete c->takeChild(c->indexOfChild(s));
    }
    // Selects the node that became current after the deletion, so that Remove and the move buttons
    // have a target again.
    if (QTreeWidgetItem *cur = m_tree->currentItem())
        cur->setSelected(true);
}

// Moves the selected node one place among its siblings, -1 for up and 1 for down. A work cannot
// leave its composer this way, because the target must lie within the parent's child count.
void RecWorksPage::MoveNode(int direction)
{
    const QList<QTreeWidgetItem *> sel = m_tree->selectedItems();
    if (!sel.isEmpty()) {
        QTreeWidgetItem *s = sel.first();
        QTreeWidgetItem *parent = s->parent();
        const int i = parent ? parent->indexOfChild(s) : m_tree->indexOfTopLevelItem(s);
        const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
        const int to = i + direction;
        if (to >= 0 && to < count) {
            // A swap of two siblings: a composer node moves with its works, and stays open.
            if (parent) {
                // The node is taken out before it is put back, so the target index counts without
                // it: moving 1 to 2 among three siblings appends to the remaining two.
                parent->insertChild(to, parent->takeChild(i));
            } else {
                m_tree->insertTopLevelItem(to, m_tree->takeTopLevelItem(i));
                // Taking a node out of the tree loses its expanded state.
                s->setExpanded(true);
            }
            m_tree->clearSelection();
            m_tree->setCurrentItem(s);
        }
    }
    UpdateWorkMoveButtons();
    emit edited();
}

void RecWorksPage::UpdateWorkMoveButtons()
{
    const QList<QTreeWidgetItem *> sel = m_tree->selectedItems();
    // Without a selection the buttons are left as they are; updateControls is what disables them
    // in that case.
    if (sel.isEmpty())
        return;
    QTreeWidgetItem *s = sel.first();
    QTreeWidgetItem *parent = s->parent();
    const int i = parent ? parent->indexOfChild(s) : m_tree->indexOfTopLevelItem(s);
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    m_up->setEnabled(i > 0);
    m_down->setEnabled(i < count - 1);
}

void RecWorksPage::openDetails(QTreeWidgetItem *item)
{
    if (!item || isComposer(item))
        return;
    // Details are looked up by the saved row's key, not by the work id in the tag, since one work
    // can appear on a recording more than once.
    editor().showWorkDetails(KeyNumber(item->data(0, NodeKeyRole).toString()));
}

// Turns the tree into groups of composer id and works, in display order. Each work is passed as
// its id together with the key of its row, so that the saving code can tell existing rows from new
// ones.
void RecWorksPage::applyTab(Connection &cn, qint32 &recId)
{
    QList<RecWorkGroup> groups;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *c = m_tree->topLevelItem(i);
        RecWorkGroup g{qint32(KeyNumber(c->data(0, LvTagRole).toString())), {}};
        for (int j = 0; j < c->childCount(); ++j)
            g.works.append({qint32(KeyNumber(c->child(j)->data(0, LvTagRole).toString())),
                            KeyNumber(c->child(j)->data(0, NodeKeyRole).toString())});
        groups << g;
    }
    QList<qint32> performers;
    for (const auto &p : editor().performerEntries())
        performers << p.second;
    RecWorksData::SaveRecWorks(cn, recId, groups, performers);
}

void RecWorksPage::afterApply()
{
    // Works added since the last load have no row key in the tree; reading the saved rows back
    // supplies it.
    loadTab();
}

void RecWorksPage::cancelTab()
{
    // The tree is the only place that holds the edits, so loading it again discards them.
    if (tabChanged())
        loadTab();
}

// Adding and removing both need artists on the recording, and removing also needs something in the
// tree. The move buttons depend on the position of the selected node alone.
void RecWorksPage::updateControls()
{
    const bool artists = editor().hasArtists();
    m_add->setEnabled(artists);
    m_remove->setEnabled(artists && hasWorks());
    if (m_tree->selectedItems().isEmpty()) {
        m_up->setEnabled(false);
        m_down->setEnabled(false);
    } else {
        UpdateWorkMoveButtons();
    }
}

} // namespace vl
