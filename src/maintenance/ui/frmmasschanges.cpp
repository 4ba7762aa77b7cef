#include "maintenance/ui/frmmasschanges.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/icardwindow.h"
#include "core/iconregistry.h"
#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "platform/dberror.h"
#include "platform/iinteractive.h"
#include "platform/twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace vl {

namespace {

constexpr int MinWidth = 6500;
constexpr int MinHeight = 5500;

qint64 cellKey(int row, int column)
{
    return qint64(row) * MassChanges::ColumnCount + column;
}

QComboBox *columnList(const QString &name)
{
    auto *c = new QComboBox;
    c->setObjectName(name);
    return c;
}

QLineEdit *textBox(const QString &name)
{
    auto *t = new QLineEdit;
    t->setObjectName(name);
    return t;
}

QRadioButton *option(const QString &name, const QString &caption, bool checked)
{
    auto *o = new QRadioButton(caption);
    o->setObjectName(name);
    o->setChecked(checked);
    return o;
}

// " Apply to: " with "All items" and "Selected items"; the second option is returned.
QGroupBox *applyToBox(const QString &prefix, QRadioButton *&selected)
{
    auto *box = new QGroupBox(QStringLiteral(" Apply to: "));
    auto *l = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    QRadioButton *all = option(prefix + QStringLiteral("(0)"), QStringLiteral("All items"), true);
    selected = option(prefix + QStringLiteral("(1)"), QStringLiteral("Selected items"), false);
    group->addButton(all);
    group->addButton(selected);
    l->addWidget(all);
    l->addWidget(selected);
    return box;
}

QLabel *caption(const QString &text)
{
    return new QLabel(text);
}

} // namespace

void WorksGridModel::setRows(QList<MassChanges::GridRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_red.clear();
    endResetModel();
}

void WorksGridModel::markRed(int row, int column, bool red)
{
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
    auto *tabsHost = new QWidget;
    auto *tabsLayout = new QVBoxLayout(tabsHost);
    tabsLayout->setContentsMargins(0, 0, 0, 0);
    tabsLayout->setSpacing(0);
    m_ts = new QTabBar;
    m_ts->setObjectName(QStringLiteral("TS"));
    for (const char *t : {"Edit", "Replace", "Split", "Insert"})
        m_ts->addTab(QString::fromLatin1(t));
    tabsLayout->addWidget(m_ts);
    auto *panelFrame = new QFrame;
    panelFrame->setFrameShape(QFrame::StyledPanel);
    auto *panelStack = new QGridLayout(panelFrame);
    tabsLayout->addWidget(panelFrame);
    topLayout->addWidget(tabsHost, 1);

    // Edit
    m_cboEdit = columnList(QStringLiteral("cboEdit"));
    m_txtEdit = textBox(QStringLiteral("txtEdit"));
    auto *edit = new QWidget;
    auto *el = new QGridLayout(edit);
    el->addWidget(caption(QStringLiteral("Field:")), 0, 0);
    el->addWidget(m_cboEdit, 0, 1);
    el->addWidget(caption(QStringLiteral("Value:")), 1, 0);
    el->addWidget(m_txtEdit, 1, 1);
    el->setRowStretch(2, 1);
    el->setColumnStretch(1, 1);
    // Replace
    m_cboReplace = columnList(QStringLiteral("cboReplace"));
    m_txtSearch = textBox(QStringLiteral("txtSearch"));
    m_txtReplace = textBox(QStringLiteral("txtReplace"));
    m_check1 = new QCheckBox(QStringLiteral("Case sensitive"));
    m_check1->setObjectName(QStringLiteral("Check1"));
    auto *replace = new QWidget;
    auto *rl = new QGridLayout(replace);
    rl->addWidget(caption(QStringLiteral("In column:")), 0, 0);
    rl->addWidget(m_cboReplace, 0, 1);
    rl->addWidget(caption(QStringLiteral("Search:")), 1, 0);
    rl->addWidget(m_txtSearch, 1, 1);
    rl->addWidget(caption(QStringLiteral("Replace with:")), 2, 0);
    rl->addWidget(m_txtReplace, 2, 1);
    rl->addWidget(m_check1, 3, 1);
    rl->addWidget(applyToBox(QStringLiteral("OptReplace"), m_optReplaceSelected), 0, 2, 4, 1);
    rl->setColumnStretch(1, 1);
    // Split
    m_cboSplit = columnList(QStringLiteral("cboSplit(0)"));
    m_cboKeep = columnList(QStringLiteral("cboSplit(1)"));
    m_cboKeep->addItems({QStringLiteral("Right"), QStringLiteral("Left")});
    auto *splitBy = new QGroupBox(QStringLiteral(" Split by: "));
    auto *sbl = new QGridLayout(splitBy);
    auto *splitGroup = new QButtonGroup(splitBy);
    for (int i = 0; i < 2; ++i) {
        m_optSplit.at(size_t(i)) = option(QStringLiteral("optSplit(%1)").arg(i),
                                          i == 0 ? QStringLiteral("String") : QStringLiteral("Position"), i == 0);
        m_txtSplit.at(size_t(i)) = textBox(QStringLiteral("txtSplit(%1)").arg(i));
        splitGroup->addButton(m_optSplit.at(size_t(i)));
        sbl->addWidget(m_optSplit.at(size_t(i)), i, 0);
        sbl->addWidget(m_txtSplit.at(size_t(i)), i, 1);
        connect(m_optSplit.at(size_t(i)), &QRadioButton::toggled, this, [this, i](bool on) {
            m_txtSplit.at(size_t(i))->setEnabled(on);
            if (!on)
                m_txtSplit.at(size_t(i))->clear();
        });
    }
    m_txtSplit[1]->setValidator(new QIntValidator(0, 100000, m_txtSplit[1]));
    m_txtSplit[1]->setEnabled(false);
    m_checkSurplus = new QCheckBox(QStringLiteral("Surplus to:"));
    m_checkSurplus->setObjectName(QStringLiteral("CheckSurplus"));
    m_cboSurplus = columnList(QStringLiteral("cboSurplus"));
    m_cboSurplus->setEnabled(false);
    connect(m_checkSurplus, &QCheckBox::toggled, m_cboSurplus, &QWidget::setEnabled);
    auto *split = new QWidget;
    auto *sl = new QGridLayout(split);
    sl->addWidget(caption(QStringLiteral("In column:")), 0, 0);
    sl->addWidget(m_cboSplit, 0, 1);
    sl->addWidget(splitBy, 1, 0, 2, 2);
    sl->addWidget(caption(QStringLiteral("Keep:")), 0, 2);
    sl->addWidget(m_cboKeep, 0, 3);
    sl->addWidget(m_checkSurplus, 1, 2);
    sl->addWidget(m_cboSurplus, 1, 3);
    sl->addWidget(applyToBox(QStringLiteral("OptSplitApply"), m_optSplitSelected), 0, 4, 3, 1);
    sl->setColumnStretch(1, 1);
    // The surplus never goes into the split column itself.
    connect(m_cboSplit, &QComboBox::activated, this, [this](int i) {
        if (m_cboSurplus->currentIndex() == i)
            m_cboSurplus->setCurrentIndex(-1);
        m_lastColumn[2] = i;
    });
    connect(m_cboSurplus, &QComboBox::activated, this, [this](int i) {
        if (i == m_cboSplit->currentIndex())
            m_cboSurplus->setCurrentIndex(-1);
    });
    // Insert
    m_cboInsert = columnList(QStringLiteral("cboInsert"));
    m_txtInsert = textBox(QStringLiteral("txtInsert"));
    auto *posBox = new QGroupBox(QStringLiteral(" Position: "));
    auto *pl = new QVBoxLayout(posBox);
    auto *posGroup = new QButtonGroup(posBox);
    QRadioButton *prepend = option(QStringLiteral("OptInsertAppend(0)"), QStringLiteral("Prepend"), true);
    m_optAppend = option(QStringLiteral("OptInsertAppend(1)"), QStringLiteral("Append"), false);
    posGroup->addButton(prepend);
    posGroup->addButton(m_optAppend);
    pl->addWidget(prepend);
    pl->addWidget(m_optAppend);
    auto *insert = new QWidget;
    auto *il = new QGridLayout(insert);
    il->addWidget(caption(QStringLiteral("In column:")), 0, 0);
    il->addWidget(m_cboInsert, 0, 1);
    il->addWidget(caption(QStringLiteral("Insert:")), 1, 0);
    il->addWidget(m_txtInsert, 1, 1);
    il->addWidget(posBox, 0, 2, 3, 1);
    il->addWidget(applyToBox(QStringLiteral("OptInsertSelected"), m_optInsertSelected), 0, 3, 3, 1);
    il->setColumnStretch(1, 1);
    il->setRowStretch(2, 1);

    m_panels = {edit, replace, split, insert};
    for (size_t i = 0; i < m_panels.size(); ++i) {
        m_panels.at(i)->setObjectName(QStringLiteral("FrameArr(%1)").arg(i));
        panelStack->addWidget(m_panels.at(i), 0, 0);
    }
    connect(m_ts, &QTabBar::currentChanged, this, [this](int i) { ShowOperationPanel(i); });
    connect(m_cboEdit, &QComboBox::activated, this, [this] { editColumnChosen(); });
    connect(m_cboReplace, &QComboBox::activated, this, [this](int i) { m_lastColumn[1] = i; });
    connect(m_cboInsert, &QComboBox::activated, this, [this](int i) { m_lastColumn[3] = i; });

    auto *buttons = new QWidget;
    auto *bl = new QVBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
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
    m_lv = new QTableView(this);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setModel(m_model);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->setShowGrid(true);
    m_lv->verticalHeader()->hide();
    m_lv->verticalHeader()->setDefaultSectionSize(m_lv->fontMetrics().height() + 4);
    m_lv->horizontalHeader()->setStretchLastSection(true);
    m_lv->setWordWrap(false);
    outer->addWidget(m_lv, 1);
    connect(m_lv->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { editColumnChosen(); });
    connect(m_lv->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_sb->showMessage(QStringLiteral("Selected: %1").arg(m_lv->selectionModel()->selectedRows().size()));
    });
    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    outer->addWidget(m_sb);
    ShowOperationPanel(0);
    setHelpTopic(HelpContext::MassChanges);
}

bool frmMassChanges::fill()
{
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
    const QStringList headers = MassChanges::headers();
    const std::array<QComboBox *, 4> lists = {m_cboEdit, m_cboReplace, m_cboSplit, m_cboInsert};
    for (size_t i = 0; i < lists.size(); ++i) {
        lists.at(i)->clear();
        lists.at(i)->addItems(headers);
        lists.at(i)->setCurrentIndex(m_lastColumn.at(i));
    }
    m_cboSurplus->clear();
    m_cboSurplus->addItems(headers);
    m_cboSurplus->setCurrentIndex(-1);
    m_checkSurplus->setEnabled(headers.size() >= 2);
    editColumnChosen();
}

void frmMassChanges::editColumnChosen()
{
    const int c = m_cboEdit->currentIndex();
    if (c < 0)
        return;
    m_lastColumn[0] = c;
    const int r = m_lv->currentIndex().row();
    m_txtEdit->setText(r >= 0 ? m_model->rows().at(r).cells.value(c) : QString());
}

void frmMassChanges::ShowOperationPanel(int index)
{
    if (index < 0 || index > 3)
        return;
    for (size_t i = 0; i < m_panels.size(); ++i)
        m_panels.at(i)->setVisible(int(i) == index);
    m_currentPanel = index;
    if (m_ts->currentIndex() != index)
        m_ts->setCurrentIndex(index);
}

QList<int> frmMassChanges::scope(bool selectedOnly) const
{
    QList<int> rows;
    if (selectedOnly) {
        for (const QModelIndex &i : m_lv->selectionModel()->selectedRows())
            rows << i.row();
        std::sort(rows.begin(), rows.end());
    } else {
        for (int r = 0; r < m_model->rowCount(); ++r)
            rows << r;
    }
    return rows;
}

void frmMassChanges::Apply()
{
    // The snapshot is taken first, as the Undo of a stopped Apply restores the grid as it is now.
    m_undoSnapshot = m_model->rows();
    QList<MassChanges::GridRow> g = m_model->rows();
    switch (m_currentPanel) {
    case 0:
        if (m_cboEdit->currentIndex() < 0)
            return;
        MassChanges::applyEdit(g, m_lv->currentIndex().row(), m_cboEdit->currentIndex(), m_txtEdit->text());
        break;
    case 1:
        if (m_txtSearch->text().isEmpty())
            return;
        MassChanges::applyReplace(g, scope(m_optReplaceSelected->isChecked()), m_cboReplace->currentIndex(),
                                  m_txtSearch->text(), m_txtReplace->text(), m_check1->isChecked());
        break;
    case 2: {
        const bool byPosition = m_optSplit[1]->isChecked();
        if (m_txtSplit.at(byPosition ? 1 : 0)->text().isEmpty())
            return;
        MassChanges::SplitArgs a;
        a.column = m_cboSplit->currentIndex();
        a.byPosition = byPosition;
        a.separator = m_txtSplit[0]->text();
        a.position = m_txtSplit[1]->text().toInt();
        a.keepRight = m_cboKeep->currentIndex() != 1;
        a.surplusColumn = m_checkSurplus->isChecked() ? m_cboSurplus->currentIndex() : -1;
        MassChanges::applySplit(g, scope(m_optSplitSelected->isChecked()), a);
        break;
    }
    case 3:
        if (m_txtInsert->text().isEmpty())
            return;
        MassChanges::applyInsert(g, scope(m_optInsertSelected->isChecked()), m_cboInsert->currentIndex(),
                                 m_txtInsert->text(), !m_optAppend->isChecked());
        break;
    default:
        return;
    }
    const int current = m_lv->currentIndex().row();
    const QModelIndexList selected = m_lv->selectionModel()->selectedRows();
    m_model->setRows(std::move(g));
    // A reset drops the selection; the next operation works on the same rows.
    for (const QModelIndex &i : selected)
        m_lv->selectionModel()->select(m_model->index(i.row(), 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (current >= 0)
        m_lv->selectionModel()->setCurrentIndex(m_model->index(current, 0), QItemSelectionModel::NoUpdate);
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
    QList<MassChanges::GridRow> rows;
    try {
        rows = MassChanges::loadWorks(*Cn, m_id);
    } catch (const DbError &e) {
        msgBox(e.message(), MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    m_model->setRows(std::move(rows));
    m_undoSnapshot.reset();
    m_undo->setEnabled(false);
}

bool frmMassChanges::CheckMissingValues()
{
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
    for (int r = 0; r < m_model->rowCount(); ++r)
        for (int c = 0; c < MassChanges::ColumnCount; ++c)
            m_model->markRed(r, c, false);
    const std::optional<MassChanges::GridFault> f = MassChanges::firstTooLong(m_model->rows());
    if (!f)
        return false;
    m_model->markRed(f->row, f->column, true);
    m_lv->setCurrentIndex(m_model->index(f->row, f->column));
    m_lv->scrollTo(m_model->index(f->row, f->column));
    QApplication::processEvents();
    msgBox(MassChanges::tooLongMessage(f->column, m_model->rows().at(f->row).cells.value(f->column)), MsgButtons::Ok,
           MsgIcon::Exclamation);
    return true;
}

void frmMassChanges::Save()
{
    if (m_saving)
        return;
    m_saving = true;
    m_save->setEnabled(false);
    IMainWindow *mw = mainWindow();
    IProgressBar *pb = mw ? mw->mainProgressBar() : nullptr;
    const auto progress = [&](const QString &label) {
        if (!pb)
            return;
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
    IFormWindow *w = FindFormByTag(QStringLiteral("frmItem"), QString::number(m_id) + QStringLiteral("#Cps"));
    if (w && w->cardWindow())
        w->cardWindow()->LoadCompositions();
}

} // namespace vl
