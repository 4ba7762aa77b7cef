/*
 * Looks up composers or performers in a reference list and hands one entry back through public
 * fields. The caller sets Tipo before the dialog loads, since it decides the columns, the texts
 * and the file that is searched. SearchList fills the rows and tags each with its entry id;
 * Import, a double click and Enter in the list go through takeEntry, which copies the selected row
 * into the fields before closing. The column order is shared by onLoad, SearchList and
 * ReadChosenEntry, so a change to one must be made in all three.
 */
#include "items/ui/frmsearchcps_pfr.h"

#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/viewclicks.h"
#include "items/referencesearch.h"
#include "platform/recordsets/recordseterror.h"
#include "platform/values/twips.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

namespace vl {

frmSearchCps_Pfr::frmSearchCps_Pfr(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmSearchCps_Pfr"), false)
{
    setWindowTitle(QStringLiteral("  Internal list search"));
    setMinimumSize(twipsToPx(7000), twipsToPx(4530));
    resize(twipsToPx(7000), twipsToPx(5400));

    m_band = new HeaderBand(this);
    auto *label = new QLabel(QStringLiteral("Search string"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(twipsToPx(150), twipsToPx(780), twipsToPx(3000), twipsToPx(240));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setGeometry(twipsToPx(150), twipsToPx(1000), twipsToPx(2100), twipsToPx(315));
    m_search->installEventFilter(this);

    auto button = [this](int index, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QStringLiteral("cmdArr(%1)").arg(index));
        // Focus on one of these buttons then does not take the default role away from Import.
        b->setAutoDefault(false);
        return b;
    };
    m_start = button(0, QStringLiteral("Start search"));
    m_start->setGeometry(twipsToPx(2325), twipsToPx(980), twipsToPx(1200), twipsToPx(345));
    auto *cancel = button(1, QStringLiteral("Cancel"));
    m_import = button(2, QStringLiteral("Import"));
    auto *help = button(3, QStringLiteral("Help"));
    m_import->setEnabled(false);
    m_import->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, [this] { SearchList(); });
    connect(m_import, &QPushButton::clicked, this, [this] { takeEntry(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        RetBool = false;
        reject();
    });
    connect(help, &QPushButton::clicked, this, [this] { sendHelpKey(); });
    // Slots count from the right edge: Help 1, Cancel 2, Import 3. Start search gets none, so
    // LayoutFramedList leaves it beside the search box.
    cancel->setProperty("rightSlot", 2);
    m_import->setProperty("rightSlot", 3);
    help->setProperty("rightSlot", 1);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_lv = new QTreeWidget(m_frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setRootIsDecorated(false);
    m_lv->setUniformRowHeights(true);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lv->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->header()->setSectionsClickable(true);
    m_lv->installEventFilter(this);
    connect(m_lv->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortLvColumn(*m_lv, c); });
    // Goes by the entry id, not by the selection alone, so selecting the "No match" row leaves
    // Import disabled.
    connect(m_lv, &QTreeWidget::itemSelectionChanged, this, [this] { m_import->setEnabled(entrySelected()); });
    RightDoubleClickIsAPress(*m_lv);
    connect(m_lv, &QTreeWidget::itemDoubleClicked, this, [this] { takeEntry(); });

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
}

void frmSearchCps_Pfr::onLoad()
{
    const QString key = composer() ? QStringLiteral("c") : QStringLiteral("p");
    setWindowIcon(IconRegistry::icon(ImageList::IL16, key));
    m_band->setIconKey(key);
    m_band->setTitle(composer() ? QStringLiteral("Import a composer from the internal list")
                                : QStringLiteral("Import a performer from the internal list"));
    m_band->setHint(composer() ? QStringLiteral("Enter a search string. Select the composer and then click Import.")
                               : QStringLiteral("Enter a search string. Select the performer and then click Import."));
    setHelpTopic(composer() ? HelpContext::Composer : HelpContext::Performer);
    QStringList columns = {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Born"),
                           QStringLiteral("Death")};
    if (composer())
        columns << QStringLiteral("Date note") << QStringLiteral("Catalog");
    m_lv->setColumnCount(int(columns.size()));
    m_lv->setHeaderLabels(columns);
    layoutList();
}

void frmSearchCps_Pfr::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutList();
}

void frmSearchCps_Pfr::layoutList()
{
    // Cancel, Import and Help stand at the right of the search row.
    LayoutFramedList(*this, *m_frame, *m_lv, *m_status, 1380, 980);
}

// Works from the dialog's current size, so it has to run again after a resize. With the dialog
// 7000 twips wide, the button in slot 1 starts at 7000 - 150 - 1075 + 75 = 5850 and ends at 6850,
// 150 short of the edge; slots 2 and 3 start at 4775 and 3700. A slot is thus a button of 1000 and
// a gap of 75.
void LayoutFramedList(QDialog &d, QFrame &frame, QWidget &list, QStatusBar &status, int frameTopTwips,
                      int buttonTopTwips)
{
    const int statusH = status.sizeHint().height();
    status.setGeometry(0, d.height() - statusH, d.width(), statusH);
    const int top = twipsToPx(frameTopTwips);
    const int w = d.width() - twipsToPx(300);
    const int h = d.height() - top - statusH;
    frame.setGeometry(twipsToPx(150), top, std::max(0, w), std::max(0, h));
    list.setGeometry(twipsToPx(30), twipsToPx(130), std::max(0, w - twipsToPx(60)), std::max(0, h - twipsToPx(170)));
    for (QPushButton *b : d.findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        // A button without the property reads as 0 and keeps its place.
        const int slot = b->property("rightSlot").toInt();
        if (slot > 0)
            b->setGeometry(d.width() - twipsToPx(150) - slot * twipsToPx(1075) + twipsToPx(75),
                           twipsToPx(buttonTopTwips), twipsToPx(1000), twipsToPx(345));
    }
}

void frmSearchCps_Pfr::SearchList()
{
    const QString text = m_search->text().trimmed();
    // Fewer than three characters after trimming start no search, and the rows of the last one
    // stay.
    if (text.size() < 3)
        return;
    m_import->setEnabled(false);
    m_lv->clear();
    QList<ReferenceEntry> entries;
    // Keeps a failed read apart from an empty result, which alone gets the "No match" row.
    bool failed = false;
    try {
        entries = ReferenceSearch::Search(ReferenceSearch::FilePath(Tipo), Tipo, text);
    } catch (const RecordsetError &) {
        failed = true; // a list that cannot be read lists nothing
    }
    m_lv->setVisible(false);
    if (entries.isEmpty() && !failed) {
        // This row gets no LvTagRole data, which is how entrySelected tells it from an entry.
        auto *none = new QTreeWidgetItem(m_lv, QStringList{QStringLiteral("No match")});
        none->setForeground(0, QColor(255, 0, 0));
    }
    QList<QTreeWidgetItem *> rows;
    rows.reserve(entries.size());
    for (const ReferenceEntry &e : std::as_const(entries)) {
        QStringList cells = {e.lastName, e.firstName, e.born, e.death};
        if (composer())
            cells << e.dateNote << e.catAcr;
        auto *item = new QTreeWidgetItem(cells);
        item->setData(0, LvTagRole, e.id);
        rows.append(item);
    }
    m_lv->addTopLevelItems(rows);
    LvKeepSort(*m_lv);
    LvAutoSizeColumns(*m_lv);
    m_lv->setVisible(true);
}

bool frmSearchCps_Pfr::entrySelected() const
{
    const QList<QTreeWidgetItem *> sel = m_lv->selectedItems();
    return !sel.isEmpty() && sel.first()->data(0, LvTagRole).isValid();
}

void frmSearchCps_Pfr::takeEntry()
{
    // Needed because a double click and Enter in the list arrive here even while Import is
    // disabled.
    if (!entrySelected())
        return;
    ReadChosenEntry();
    RetBool = true;
    accept();
}

// Needs a selected row, since first() on an empty list is invalid; takeEntry checks this. For a
// performer DateNote and CatAcr are left as they were.
void frmSearchCps_Pfr::ReadChosenEntry()
{
    const QTreeWidgetItem *row = m_lv->selectedItems().first();
    Cognome = row->text(0);
    Nome = row->text(1);
    Born = row->text(2);
    Dead = row->text(3);
    if (composer()) {
        DateNote = row->text(4);
        CatAcr = row->text(5);
    }
    IntId = row->data(0, LvTagRole).toInt();
}

bool frmSearchCps_Pfr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search) {
        // While the search box has the focus, Enter belongs to the search, so Import gives up the
        // default role until the focus leaves. Both focus events still go on to the box.
        if (event->type() == QEvent::FocusIn)
            m_import->setDefault(false);
        else if (event->type() == QEvent::FocusOut)
            m_import->setDefault(true);
        else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Blank text starts nothing, but the key is consumed all the same. Moving the
                // focus to Start search first also makes Import the default again, through the
                // FocusOut branch.
                if (!m_search->text().trimmed().isEmpty()) {
                    m_start->setFocus();
                    SearchList();
                }
                return true;
            }
        }
    } else if (watched == m_lv && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Consumed even with no entry selected, so the key does not go on to the dialog's default
        // button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            takeEntry();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vl
