/*
 * Fills a list with one composer's works and turns keys, popup choices, open requests and card
 * commands into the same few operations on its rows. The composer comes from setComposer, which
 * has to run before a load, as the queries and the works services take the stored id. Operations
 * that change works reload the whole list. Since a reload replaces the rows, the row to select
 * afterwards is remembered by its id, not by its position.
 */
#include "works/ui/workspanel.h"

#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/launchers.h"
#include "core/ui/celltextdelegate.h"
#include "core/ui/itemlistview.h"
#include "core/ui/listrows.h"
#include "core/ui/viewclicks.h"
#include "platform/desktop/eventpump.h"
#include "platform/values/twips.h"
#include "winutil/olecolor.h"
#include "works/cwks.h"
#include "works/ui/programworks.h"

#include <QApplication>
#include <QKeyEvent>

namespace vl {

// Without gestures no event filter, popup or open handler is attached, and the panel acts on the
// list only when its methods are called. The columns are set up in both cases.
WorksPanel::WorksPanel(ItemListView *lv, bool withGestures, QObject *parent) : QObject(parent), m_lv(lv)
{
    m_lv->setTag(QStringLiteral("Comp"));
    m_lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lv->setItemDelegate(new CellTextDelegate(m_lv));
    if (withGestures) {
        m_lv->installEventFilter(this);
        OpenPopupOnRequest(*m_lv, *this, [this](const QPoint &) {
            if (IMainWindow *mw = mainWindow()) {
                mw->EnableMnuCard();
                RunCardPopup(*this, [mw] { mw->ShowCardPopup(CardMenu::CardComp); },
                             {CardCommand::New_Work, CardCommand::Edit_Work, CardCommand::Manage_Catalog});
            }
        });
        connect(m_lv, &ItemListView::openRequested, this, [this] {
            if (m_lv->count() > 0)
                ShowWorkAsCard();
        });
    }
    ItemListModel *m = m_lv->listModel();
    m->setColumnCount(8);
    const char *const captions[] = {"Title", "Opus",          "Sub title",     "Main work",
                                    "Year",  "Catalog genre", "In Collection", "Description"};
    for (int c = 0; c < 8; ++c)
        m->setHeaderText(c, QLatin1String(captions[c]));
    // Widths are in twips and cover the first five columns; the last three keep the view's own
    // width.
    const int widths[] = {4000, 1000, 2000, 2000, 700};
    for (int c = 0; c < 5; ++c)
        m_lv->setColumnWidth(c, twipsToPx(widths[c]));
}

// Only stores the values: the rows shown stay those of the earlier composer until the next load.
void WorksPanel::setComposer(qint32 cpsId, const QString &shortCaption)
{
    m_cpsId = cpsId;
    m_shortCaption = shortCaption;
}

// Reads the works at every call and leaves m_loaded alone; only SwitchToCompositions uses that
// flag.
void WorksPanel::LoadCompositions()
{
    const WorkList list = ProgramWorks().ElencoInLvC(m_cpsId);
    QList<ItemListRow> rows;
    rows.reserve(list.rows.size());
    const QString star = QStringLiteral("*");
    const QColor inCollection = colorFromRgbValue(ColorSettings.WksFC);
    const bool bold = MiscSettings.WorkInBold != 0;
    for (const WorkRow &w : list.rows) {
        // The texts follow the order of the captions set in the constructor. The star in column 6
        // is also data: fillCardState reads it back to tell whether the work is in the collection.
        ItemListRow r{w.id,
                      {w.title, w.number, w.subTitle, w.mainWork, w.year, w.cpsGenre, w.inCollection ? star : QString(),
                       w.hasDescription ? star : QString()},
                      QStringLiteral("Comp"),
                      {}};
        // A work with neither mark keeps an empty cell list. The others need all eight cells
        // before they are indexed below.
        if (w.inCollection || w.hasDescription) {
            // The title and number in the works colour, the title bold for a description, the markers' pictures.
            r.cells.resize(8);
            if (w.inCollection) {
                r.cells[0].color = r.cells[1].color = inCollection;
                r.cells[6].icon = QStringLiteral("Recordings");
            }
            if (w.hasDescription) {
                r.cells[0].bold = bold;
                r.cells[7].icon = QStringLiteral("Doc");
            }
        }
        rows << std::move(r);
    }
    ItemListModel *m = m_lv->listModel();
    m->setHeaderText(1, list.numberHeader);
    // Opus and year sort by their numbers (13 before 101); set at each fill, as the card's list serves other panels.
    m->setColumnNumeric(1, true);
    m->setColumnNumeric(4, true);
    m->setRows(rows);
    // Counted after setRows, so the caption shows the new rows: 12 works give "Title (12)".
    m->setHeaderText(0, QStringLiteral("Title (%1)").arg(m->rowCount()));
}

void WorksPanel::SwitchToCompositions()
{
    if (!m_loaded) {
        // The flag is set after the load, so a load that throws is tried again at the next switch.
        LoadCompositions();
        m_loaded = true;
    }
}

void WorksPanel::New_Work()
{
    // An id of 0 or less means that no work was added, and the list stays as it is.
    const qint32 id = ProgramWorks().AggiungiWork(m_cpsId);
    if (id <= 0)
        return;
    LoadCompositions();
    m_lv->selectById(id);
}

void WorksPanel::Edit_Work()
{
    // Works on the current row alone, however many are selected; an id of 0 means there is none.
    const qint32 id = m_lv->currentId();
    if (id == 0)
        return;
    if (!ProgramWorks().ModificaWork(m_cpsId, id))
        return;
    LoadCompositions();
    m_lv->selectById(id);
}

void WorksPanel::Remove_Work()
{
    const QModelIndex current = m_lv->currentIndex();
    if (!current.isValid())
        return;
    // The follower's id is taken before the removal, while the rows still stand. With the current
    // row at index 4 of 5, next is 5, so follower is 0 and nothing is selected afterwards.
    const int next = current.row() + 1;
    const qint32 follower = next < m_lv->count() ? m_lv->listModel()->row(next).id : 0;
    const QList<qint32> ids = m_lv->selectedIds();
    if (ids.isEmpty() || !ProgramWorks().EliminaWorkBatch(ids))
        return;
    LoadCompositions();
    if (follower > 0) {
        // The row that followed is selected without becoming current.
        const int row = m_lv->listModel()->rowOfId(follower);
        // The follower may have been among the removed works, and then there is no row to select.
        if (row >= 0) {
            const QModelIndex i = m_lv->listModel()->index(row, 0);
            m_lv->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_lv->scrollTo(i);
        }
    }
}

void WorksPanel::Manage_Catalog()
{
    // Reloads only when the catalogue window reports true; no row is selected again.
    if (OpenNewFormCatMainWks(m_cpsId, m_shortCaption))
        LoadCompositions();
}

void WorksPanel::ShowWorkAsCard()
{
    int opened = 0;
    // The ids are copied first, because events run between the openings and may change the
    // selection. At most ten are tried: of 14 selected works, the last four are left out.
    const QList<qint32> ids = m_lv->selectedIds();
    for (qint32 id : ids) {
        if (opened >= 10)
            break;
        try {
            OpenWorkCard(id);
        } catch (const std::exception &) {
            // One window that cannot open does not stop the others.
        }
        // A window that failed to open counts towards the ten as well.
        ++opened;
        LetEventsRun();
    }
}

// True means that the command belongs to this panel, even when it had nothing to act on, such as
// an edit without a current row.
bool WorksPanel::runCardCommand(const CardCommandCall &call)
{
    switch (call.command) {
    case CardCommand::New_Work:
        New_Work();
        return true;
    case CardCommand::Edit_Work:
        Edit_Work();
        return true;
    case CardCommand::Remove_Work:
        Remove_Work();
        return true;
    case CardCommand::Manage_Catalog:
        Manage_Catalog();
        return true;
    case CardCommand::ShowWorkAsCard:
        ShowWorkAsCard();
        return true;
    case CardCommand::LoadCompositions:
        LoadCompositions();
        return true;
    case CardCommand::SwitchToCompositions:
        SwitchToCompositions();
        return true;
    default:
        return false;
    }
}

void WorksPanel::fillCardState(CardState &state) const
{
    state.lv1Count = m_lv->count();
    const QModelIndex current = m_lv->currentIndex();
    // A row can be current without being selected, so both are checked. The tag, text and
    // collection flag below describe the current row in either case, and are left untouched when
    // there is none.
    state.hasSelectedWork = current.isValid() && m_lv->selectionModel()->isRowSelected(current.row());
    if (current.isValid()) {
        const ItemListRow &row = m_lv->listModel()->row(current.row());
        state.selectedWorkTag = QString::number(row.id);
        state.selectedWorkText = row.texts.value(0);
        state.selectedWorkInCollection = row.texts.value(6) == QLatin1String("*");
    }
}

CardState WorksPanel::cardState() const
{
    CardState s;
    s.name = QStringLiteral("frmItem");
    s.Status = QStringLiteral("Comp");
    s.activeControlName = m_lv->hasFocus() ? QStringLiteral("LV1") : QString();
    fillCardState(s);
    return s;
}

bool WorksPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lv && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // These keys are consumed even when the list is empty, so the view's own handling of them
        // never runs.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2 || key == Qt::Key_Delete) {
            if (m_lv->count() > 0) {
                if (key == Qt::Key_F2)
                    Edit_Work();
                else if (key == Qt::Key_Delete)
                    Remove_Work();
                else
                    ShowWorkAsCard();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vl
