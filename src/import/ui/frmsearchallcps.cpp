/*
 * Lists the reference entries of one initial, composers or performers according to Tipo, and
 * imports the ones the user checks into the catalogue. Tipo has to be set before onLoad, which
 * picks the titles, the help topic and the columns by it. Choosing a letter runs QueryLetter,
 * which reads the entries into m_entries and lets FillList build the rows. Each row carries its
 * index into m_entries, by which BatchImport finds the entries again whatever the sort order.
 * m_filling is on while the code itself changes the letters or the rows, so that the change
 * handlers leave those changes alone.
 */
#include "import/ui/frmsearchallcps.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/itemkind.h"
#include "core/listrow.h"
#include "core/ui/headerband.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/waitcursor.h"
#include "core/windowrefresh.h"
#include "import/referencebrowser.h"
#include "import/ui/importopeners.h"
#include "items/ui/frmsearchcps_pfr.h"
#include "platform/database/dberror.h"
#include "platform/desktop/iinteractive.h"
#include "platform/recordsets/recordseterror.h"
#include "platform/values/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

namespace vl {

namespace {
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
// Holds whether the catalogue has the entry, apart from the check state, which the user can click.
constexpr int ArchivedRole = Qt::UserRole + 40;
} // namespace

// Only what both lists share is built here: the caller sets Tipo after construction, so whatever
// depends on it waits for onLoad.
frmSearchAllCps::frmSearchAllCps(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmSearchAllCps"), false)
{
    setMinimumSize(twipsToPx(7400), twipsToPx(4700));
    resize(twipsToPx(8600), twipsToPx(6200));
    m_band = new HeaderBand(this);

    auto *caption = new QLabel(QStringLiteral("Initial:"), this);
    caption->setObjectName(QStringLiteral("Label2"));
    caption->setGeometry(twipsToPx(150), twipsToPx(820), twipsToPx(700), twipsToPx(240));
    m_cbo = new QComboBox(this);
    m_cbo->setObjectName(QStringLiteral("cbo"));
    m_cbo->setEditable(false);
    m_cbo->setGeometry(twipsToPx(850), twipsToPx(780), twipsToPx(900), twipsToPx(315));
    // Adding the first letter to the empty box makes it current, which would start a query;
    // m_filling holds that back, and the index test skips the change to no selection.
    connect(m_cbo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling && i >= 0)
            QueryLetter(m_cbo->itemText(i).at(0));
    });
    m_loading = new QLabel(QStringLiteral("Loading.................."), this);
    m_loading->setObjectName(QStringLiteral("Label1"));
    m_loading->setGeometry(twipsToPx(1900), twipsToPx(820), twipsToPx(2500), twipsToPx(240));
    m_loading->hide();

    auto button = [this](int index, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QStringLiteral("cmdArr(%1)").arg(index));
        // Without auto-default, a button does not become the default by taking the focus, so
        // Import, made the default below, keeps that role.
        b->setAutoDefault(false);
        // The slot runs against the index: Close (1) gets 3, Import (2) gets 2 and Help (3) gets
        // 1.
        b->setProperty("rightSlot", 4 - index);
        return b;
    };
    auto *close = button(1, QStringLiteral("Close"));
    m_import = button(2, QStringLiteral("Import"));
    auto *help = button(3, QStringLiteral("Help"));
    m_import->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_import, &QPushButton::clicked, this, [this] { BatchImport(); });
    connect(help, &QPushButton::clicked, this, [this] { sendHelpKey(); });

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_lv = new QTreeWidget(m_frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setRootIsDecorated(false);
    m_lv->setUniformRowHeights(true);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->header()->setSectionsClickable(true);
    connect(m_lv->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortLvColumn(*m_lv, c); });
    connect(m_lv, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) { itemChanged(item); });

    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    m_sb->setSizeGripEnabled(false);
    m_panel = new QLabel(m_sb);
    m_panel->setObjectName(QStringLiteral("SB.Panel1"));
    m_sb->addWidget(m_panel, 1);
}

void frmSearchAllCps::onLoad()
{
    const QString key = composer() ? QStringLiteral("BatchCps") : QStringLiteral("BatchPfr");
    setWindowTitle(composer() ? QStringLiteral(" Batch import composers") : QStringLiteral(" Batch import performers"));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, key));
    m_band->setIconKey(key);
    m_band->setTitle(composer() ? QStringLiteral("Import multiple composers from the internal list")
                                : QStringLiteral("Import multiple performers from the internal list"));
    m_band->setHint(
        QStringLiteral("Select the initial character. Check the items you want import and then click Import."));
    setHelpTopic(composer() ? HelpContext::BatchImportComposers : HelpContext::BatchImportPerformers);
    QStringList columns = {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Born"),
                           QStringLiteral("Death")};
    // The added columns must match, in number and order, the cells that FillList appends for
    // composers.
    if (composer())
        columns << QStringLiteral("Date note") << QStringLiteral("Catalog");
    m_lv->setColumnCount(int(columns.size()));
    m_lv->setHeaderLabels(columns);
    FillLetters();
    m_import->setEnabled(false);
    layoutList();
}

void frmSearchAllCps::FillLetters()
{
    m_filling = true;
    for (QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        m_cbo->addItem(QString(c));
    // The box starts without a letter. Were "A" left current, choosing it would change nothing and
    // no query would run.
    m_cbo->setCurrentIndex(-1);
    m_filling = false;
}

void frmSearchAllCps::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutList();
}

void frmSearchAllCps::layoutList()
{
    LayoutFramedList(*this, *m_frame, *m_lv, *m_sb, 1200, 780);
}

// Clears the old letter's rows, counts and button state first, then reads and lists the new one.
void frmSearchAllCps::QueryLetter(QChar letter)
{
    m_panel->clear();
    m_import->setEnabled(false);
    m_lv->clear();
    m_loading->show();
    // The read below blocks this same call, so the loading label has to be painted now; a queued
    // paint would come only after the label is hidden again.
    repaint();
    m_letter = letter;
    // Emptied before the read, so that if it throws, no entries of the previous letter remain and
    // FillList shows its "No match" row.
    m_entries.clear();
    try {
        m_entries = ReferenceLetterEntries(ReferenceSearch::FilePath(Tipo), Tipo, letter);
    } catch (const RecordsetError &) {
        // a list that cannot be read shows no rows
    }
    {
        WaitCursorGuard wait;
        FillList();
    }
    m_loading->hide();
}

// Rebuilds the rows from m_entries without reading the list again, but asks the catalogue anew for
// what it holds. BatchImport relies on this to show the result of an import.
void frmSearchAllCps::FillList()
{
    m_filling = true;
    // Sorting stays off while the rows are added; LvKeepSort deals with the order once they are
    // all in.
    m_lv->setSortingEnabled(false);
    m_lv->clear();
    if (m_entries.isEmpty()) {
        // This row has a check box but no LvTagRole, and by that UpdateImportButton and
        // BatchImport know to pass over it.
        auto *none = new QTreeWidgetItem(m_lv, QStringList{QStringLiteral("No match")});
        none->setForeground(0, Red);
        none->setFlags(none->flags() | Qt::ItemIsUserCheckable);
        none->setCheckState(0, Qt::Unchecked);
        m_filling = false;
        return;
    }
    QList<qint32> ids;
    // Without a connection, or when the query fails, ids stays empty and the entries are still
    // listed, just unmarked.
    if (Cn) {
        try {
            ids = ArchivedListIds(*Cn, Tipo, m_letter);
        } catch (const DbError &) {
            // nothing is marked
        }
    }
    // The marks run parallel to m_entries: marked[i] belongs to m_entries[i].
    const ArchivedMarks marks = MarkArchived(m_entries, ids);
    m_lv->setVisible(false);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(m_entries.size());
    for (int i = 0; i < m_entries.size(); ++i) {
        const ReferenceEntry &e = m_entries[i];
        QStringList cells = {e.lastName, e.firstName, e.born, e.death};
        if (composer())
            cells << e.dateNote << e.catAcr;
        auto *item = new QTreeWidgetItem(cells);
        // The tag is the entry's index, not its row: entry 3 keeps tag 3 even when sorting puts it
        // at the top.
        item->setData(0, LvTagRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, marks.marked[i] ? Qt::Checked : Qt::Unchecked);
        item->setData(0, ArchivedRole, marks.marked[i]);
        if (marks.marked[i])
            for (int c = 0; c < cells.size(); ++c)
                item->setForeground(c, Blue);
        rows.append(item);
    }
    // The rows go in with one call while the list is hidden, which spares it an update for every
    // row.
    m_lv->addTopLevelItems(rows);
    LvKeepSort(*m_lv);
    LvAutoSizeColumns(*m_lv);
    m_lv->setVisible(true);
    m_panel->setText(QStringLiteral("     Total: %1; In archive: %2").arg(m_entries.size()).arg(marks.count));
    m_filling = false;
}

bool frmSearchAllCps::isArchived(const QTreeWidgetItem *item) const
{
    return item->data(0, ArchivedRole).toBool();
}

// An entry already in the catalogue cannot be unchecked: the tick is put back at once. Setting it
// raises this same signal again, and m_filling makes that nested call return.
void frmSearchAllCps::itemChanged(QTreeWidgetItem *item)
{
    if (m_filling)
        return;
    if (isArchived(item) && item->checkState(0) != Qt::Checked) {
        m_filling = true;
        item->setCheckState(0, Qt::Checked);
        m_filling = false;
    }
    UpdateImportButton();
}

// Import is enabled as long as at least one real row is checked that the catalogue does not hold
// yet; the loop ends at the first one found.
void frmSearchAllCps::UpdateImportButton()
{
    bool any = false;
    for (int r = 0; r < m_lv->topLevelItemCount() && !any; ++r) {
        const QTreeWidgetItem *item = m_lv->topLevelItem(r);
        any = item->data(0, LvTagRole).isValid() && item->checkState(0) == Qt::Checked && !isArchived(item);
    }
    m_import->setEnabled(any);
}

// Collects the rows by the same test as UpdateImportButton, so the checked rows of archived
// entries are not imported again.
void frmSearchAllCps::BatchImport()
{
    QList<ReferenceEntry> chosen;
    for (int r = 0; r < m_lv->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = m_lv->topLevelItem(r);
        if (item->data(0, LvTagRole).isValid() && item->checkState(0) == Qt::Checked && !isArchived(item))
            chosen.append(m_entries.value(item->data(0, LvTagRole).toInt()));
    }
    if (chosen.isEmpty() || !Cn)
        return;
    try {
        BatchImportEntries(*Cn, Tipo, chosen);
    } catch (const DbError &e) {
        // After a failure the rows and their ticks stay as they were, so the user can try again
        // without choosing anew.
        interactive().message(
            {QStringLiteral("The import failed; nothing was added.\n%1").arg(e.message()), {}, MsgIcon::Critical});
        return;
    }
    // FillList runs with m_filling on, so itemChanged will not update the button; it is disabled
    // here because the refilled list has no new choices yet.
    m_import->setEnabled(false);
    FillList();
    RefreshMainList(composer() ? ItemKind::Composer : ItemKind::Performer, 0);
}

// Tipo must be set between construction and runModal, as the window's contents depend on it.
void openSearchAllCps(QWidget *owner, const QString &tipo)
{
    frmSearchAllCps w(owner);
    w.Tipo = tipo;
    w.runModal();
}

} // namespace vl
