/*
 * Edits the works of one composer in memory and writes them to the catalogue only on Save. fill()
 * loads the rows into the grid model, and the tab editor then changes that same list through the
 * cell adapter. followView() passes the view's selection to the adapter before an operation, and
 * cellsChanged() repaints after it. Apply keeps one snapshot for Undo. Save runs the title check,
 * then the length check, then the write. Reload and Save use Cn directly, so fill() must have
 * succeeded first.
 */
#include "maintenance/ui/frmmasschanges.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/icardwindow.h"
#include "core/iconregistry.h"
#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/ui/grideditortabs.h"
#include "platform/database/dberror.h"
#include "platform/desktop/eventpump.h"
#include "platform/desktop/iinteractive.h"
#include "platform/values/twips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace vl {

namespace {

// Both minimums are in twips. The constructor may raise them once the editor's own needs are
// known.
constexpr int MinWidth = 6500;
constexpr int MinHeight = 5500;

// Folds a cell position into one number for the set of red cells. With four columns, row 2 and
// column 3 give 2 * 4 + 3 = 11. It is unique while the column stays below ColumnCount, and the row
// is widened before multiplying so that the product cannot overflow an int.
qint64 cellKey(int row, int column)
{
    return qint64(row) * MassChanges::ColumnCount + column;
}

} // namespace

void WorksGridModel::setRows(QList<MassChanges::GridRow> rows)
{
    // Red marks are stored by position, so they would land on the wrong works if they outlived the
    // old rows. The list object stays the same and only its content changes, which the cell
    // adapter relies on.
    beginResetModel();
    m_rows = std::move(rows);
    m_red.clear();
    endResetModel();
}

void WorksGridModel::cellsChanged()
{
    // Announces new texts only, so an edit must not add, remove or reorder rows; that needs
    // setRows(). An empty grid is skipped because its last row would be -1.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, MassChanges::ColumnCount - 1), {Qt::DisplayRole});
}

void WorksGridModel::markRed(int row, int column, bool red)
{
    // Signals only on a real change, because the length check clears every cell one by one before
    // each run.
    const bool was = m_red.contains(cellKey(row, column));
    if (was == red)
        return;
    if (red)
        m_red.insert(cellKey(row, column));
    else
        m_red.remove(cellKey(row, column));
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {Qt::ForegroundRole});
}

int WorksGridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent must give 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int WorksGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : MassChanges::ColumnCount;
}

QVariant WorksGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const MassChanges::GridRow &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return r.cells.value(index.column());
    case Qt::DecorationRole:
        if (index.column() == 0) {
            // The icon is fetched on the first request and then shared by all rows.
            static const QIcon icon = IconRegistry::icon(ImageList::IL16, QStringLiteral("Comp"));
            return icon;
        }
        return {};
    case Qt::ForegroundRole:
        if (m_red.contains(cellKey(index.row(), index.column())))
            return QColor(255, 0, 0);
        return {};
    case Qt::UserRole:
        return r.compId;
    default:
        return {};
    }
}

QVariant WorksGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return MassChanges::headers().value(section);
    return {};
}

frmMassChanges::frmMassChanges(QWidget *owner, const QString &tipo, qint32 id)
    : PlacedDialog(owner, QStringLiteral("frmMassChanges"), false), m_tipo(tipo), m_id(id)
{
    setWindowTitle(QStringLiteral(" Massive changes"));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Comp")));
    setMinimumSize(twipsToPx(MinWidth), twipsToPx(MinHeight));
    resize(twipsToPx(9000), twipsToPx(7500));
    setSizeGripEnabled(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(twipsToPx(120), twipsToPx(60), twipsToPx(120), 0);

    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("picUp"));
    auto *topLayout = new QHBoxLayout(m_top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new GridEditorTabs;
    topLayout->addWidget(m_tabs, 1);

    auto *buttons = new QWidget;
    auto *bl = new QVBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    // The order here is also the order on screen and the index into b: the connections below count
    // on 0 for Apply up to 5 for Help.
    const std::array<std::array<const char *, 3>, 6> defs = {{{"cmdApply", "Apply", "Apply changes"},
                                                              {"cmdUndo", "Undo", "Undo changes"},
                                                              {"cmdReload", "Reload", "Reload the list"},
                                                              {"cmdSave", "Save", ""},
                                                              {"cmdClose", "Close", ""},
                                                              {"cmdHelp", "Help", ""}}};
    std::array<QPushButton *, 6> b{};
    for (size_t k = 0; k < defs.size(); ++k) {
        b[k] = new QPushButton(QString::fromLatin1(defs[k][1]));
        b[k]->setObjectName(QString::fromLatin1(defs[k][0]));
        b[k]->setToolTip(QString::fromLatin1(defs[k][2]));
        // Otherwise a focused button would take the Enter key from Apply, which is made the
        // default further down.
        b[k]->setAutoDefault(false);
        b[k]->setFixedWidth(twipsToPx(1215));
        bl->addWidget(b[k]);
    }
    auto *charButton = new QPushButton(IconRegistry::icon(ImageList::IL16, QStringLiteral("Charmap")), QString());
    charButton->setObjectName(QStringLiteral("cmdChar"));
    charButton->setToolTip(QStringLiteral("Special characters"));
    charButton->setAutoDefault(false);
    bl->addWidget(charButton);
    bl->addStretch(1);
    topLayout->addWidget(buttons);
    m_apply = b[0];
    m_undo = b[1];
    m_save = b[3];
    m_apply->setDefault(true);
    m_undo->setEnabled(false);
    connect(b[0], &QPushButton::clicked, this, [this] { Apply(); });
    connect(b[1], &QPushButton::clicked, this, [this] { Undo(); });
    connect(b[2], &QPushButton::clicked, this, [this] { Reload(); });
    connect(b[3], &QPushButton::clicked, this, [this] { Save(); });
    connect(b[4], &QPushButton::clicked, this, [this] { reject(); });
    connect(b[5], &QPushButton::clicked, this, [this] { sendHelpKey(); });
    connect(charButton, &QPushButton::clicked, this, [] { OpenNewFormChar(); });
    outer->addWidget(m_top);

    m_model = new WorksGridModel(this);
    m_lv = makeBulkGridView(this, m_model);
    m_lv->verticalHeader()->setDefaultSectionSize(m_lv->fontMetrics().height() + 4);
    m_lv->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(m_lv, 1);
    // The adapter works on the model's own list, so the model must be created before it.
    m_cells = std::make_unique<MassChanges::WorksGridCells>(m_model->editedRows());
    m_tabs->setGrid(m_cells.get());
    m_tabs->setColumns(MassChanges::headers());
    connect(m_tabs, &GridEditorTabs::applyRequested, this, [this] { Apply(); });
    // The current row and the selection can change independently, so both signals are followed.
    // Only a new current row makes the tabs show that row's values.
    connect(m_lv->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        followView();
        m_tabs->showCurrentRow();
    });
    connect(m_lv->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        followView();
        m_sb->showMessage(QStringLiteral("Selected: %1").arg(m_lv->selectionModel()->selectedRows().size()));
    });
    // A selection model clears itself on a reset without emitting its signals. Without this
    // connection the editor would keep row numbers of the old list.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { followView(); });
    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    outer->addWidget(m_sb);
    setHelpTopic(HelpContext::MassChanges);
    // The stated minimum, or more where the editor's tabs need it to show every control whole.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
}

bool frmMassChanges::fill()
{
    // Another tipo or a missing connection gives false without any message.
    if (m_tipo != QLatin1String("Work") || !Cn)
        return false;
    QList<MassChanges::GridRow> rows;
    try {
        rows = MassChanges::loadWorks(*Cn, m_id);
    } catch (const DbError &e) {
        msgBox(e.message(), MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }
    if (rows.isEmpty()) {
        msgBox(QStringLiteral("This composer has no works."), MsgButtons::Ok, MsgIcon::Critical);
        return false;
    }
    m_model->setRows(std::move(rows));
    m_lv->resizeColumnsToContents();
    return true;
}

void frmMassChanges::showEvent(QShowEvent *event)
{
    PlacedDialog::showEvent(event);
    refillColumnLists();
}

void frmMassChanges::refillColumnLists()
{
    m_tabs->refreshColumns();
}

void frmMassChanges::followView()
{
    // selectedRows() counts a row only when all its columns are selected. The current row is -1
    // when the view has no current cell.
    QList<int> selected;
    for (const QModelIndex &i : m_lv->selectionModel()->selectedRows())
        selected << i.row();
    m_cells->setSelection(selected, m_lv->currentIndex().row());
}

void frmMassChanges::ShowOperationPanel(int index)
{
    m_tabs->setCurrentTab(index);
}

void frmMassChanges::Apply()
{
    // The snapshot is taken first, as the Undo of a stopped Apply restores the grid as it is now.
    m_undoSnapshot = m_model->rows();
    followView();
    if (!m_tabs->apply())
        return;
    m_model->cellsChanged();
    // Each Apply replaces the snapshot, so Undo goes back one step: a title changed from A to B
    // and then to C returns to B, and the button goes off. Save keeps the snapshot, so an Undo
    // after it changes the grid alone until the next Save.
    m_undo->setEnabled(true);
}

void frmMassChanges::Undo()
{
    if (m_undoSnapshot)
        m_model->setRows(*m_undoSnapshot);
    m_undoSnapshot.reset();
    m_undo->setEnabled(false);
}

void frmMassChanges::Reload()
{
    // The rows are read into a local list first, so a failed read leaves the grid and its Undo as
    // they were. Unlike fill(), an empty result is accepted here.
    QList<MassChanges::GridRow> rows;
    try {
        rows = MassChanges::loadWorks(*Cn, m_id);
    } catch (const DbError &e) {
        msgBox(e.message(), MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    m_model->setRows(std::move(rows));
    // Undo must not bring back rows from before the reload.
    m_undoSnapshot.reset();
    m_undo->setEnabled(false);
}

bool frmMassChanges::CheckMissingValues()
{
    // Reports the first gap only and puts the view on that row before the message appears. True
    // means that no title is missing.
    const std::optional<MassChanges::GridFault> f = MassChanges::firstMissingTitle(m_model->rows());
    if (!f)
        return true;
    m_lv->selectRow(f->row);
    m_lv->scrollTo(m_model->index(f->row, 0));
    msgBox(QStringLiteral("Missed value!"), MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

bool frmMassChanges::CheckFieldLengths()
{
    // Marks of an earlier check go first, or a cell shortened since then would stay red. The
    // result has the opposite sense to CheckMissingValues(): true means that a value is too long.
    for (int r = 0; r < m_model->rowCount(); ++r)
        for (int c = 0; c < MassChanges::ColumnCount; ++c)
            m_model->markRed(r, c, false);
    const std::optional<MassChanges::GridFault> f = MassChanges::firstTooLong(m_model->rows());
    if (!f)
        return false;
    m_model->markRed(f->row, f->column, true);
    m_lv->setCurrentIndex(m_model->index(f->row, f->column));
    m_lv->scrollTo(m_model->index(f->row, f->column));
    // Lets the red cell and the scrolled view be painted before the message box holds up this
    // method.
    LetEventsRun();
    msgBox(MassChanges::tooLongMessage(f->column, m_model->rows().at(f->row).cells.value(f->column)), MsgButtons::Ok,
           MsgIcon::Exclamation);
    return true;
}

void frmMassChanges::Save()
{
    // Events are let run during the length check, so a second Save could start inside the first.
    // The flag turns it away.
    if (m_saving)
        return;
    m_saving = true;
    m_save->setEnabled(false);
    IMainWindow *mw = mainWindow();
    IProgressBar *pb = mw ? mw->mainProgressBar() : nullptr;
    const auto progress = [&](const QString &label) {
        if (!pb)
            return;
        // The bar does not advance row by row: with 40 works both maximum and value become 40, so
        // it stands full once a check has passed.
        pb->setMax(qint32(m_model->rowCount()));
        pb->setValue(qint32(m_model->rowCount()));
        pb->setText(label + QString::number(std::nearbyint(pb->percent())) + QLatin1Char('%'));
    };
    if (mw)
        mw->setProgressHolderVisible(true);
    if (CheckMissingValues()) {
        progress(QStringLiteral("Checking values.... "));
        if (!CheckFieldLengths()) {
            progress(QStringLiteral("Checking length.... "));
            try {
                // Zero means that the works were saved; another value is the id of the work that
                // stopped the save. The composer's card is refreshed only in the first case.
                const qint32 refused = MassChanges::saveWorks(*Cn, m_id, m_model->rows());
                if (refused != 0)
                    msgBox(QStringLiteral("The work %1 is no longer a work of this composer; nothing was saved.")
                               .arg(refused),
                           MsgButtons::Ok, MsgIcon::Exclamation);
                else
                    RefreshComposerCard();
            } catch (const DbError &e) {
                msgBox(QStringLiteral("The works could not be saved; nothing was changed.\r\n") + e.message(),
                       MsgButtons::Ok, MsgIcon::Critical);
            }
        }
    }
    // Reached after failed checks and database errors too, as nothing above returns once the flag
    // is set. The bar, the button and the flag are thus put back each time.
    if (mw) {
        mw->setProgressHolderVisible(false);
        if (pb) {
            pb->setValue(0);
            pb->setText(QString());
        }
    }
    m_save->setEnabled(true);
    m_saving = false;
}

void frmMassChanges::RefreshComposerCard()
{
    if (m_tipo != QLatin1String("Work"))
        return;
    // An open card is found by its tag, the id followed by the kind: composer 12 has "12#Cps". If
    // that card is not open there is nothing to refresh.
    IFormWindow *w = FindFormByTag(QStringLiteral("frmItem"), QString::number(m_id) + QStringLiteral("#Cps"));
    if (w && w->cardWindow())
        w->cardWindow()->LoadCompositions();
}

} // namespace vl
