/*
 * Builds the Edit, Replace, Split and Insert tabs and turns the settings of the current one into a
 * single call on the grid. The column lists are filled from m_columns, and the index chosen in a
 * list is passed on as the grid column. The lists' change handlers remember the chosen columns,
 * and refreshColumns refills the lists and brings those choices back, with m_refreshing keeping
 * most handlers from taking the refill for a choice. Enter in a text box does not apply anything
 * itself: it emits applyRequested, and apply does the work when called.
 */
#include "core/ui/grideditortabs.h"

#include "core/gridedit.h"
#include "platform/ui/focuskeeper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace vl {

namespace {

QComboBox *columnList(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    return c;
}

// A box of two options, one under the other, the first chosen; returns the second.
QRadioButton *optionPair(QGroupBox *&box, QWidget *parent, const QString &caption, const QString &name,
                         const QString &first, const QString &second)
{
    box = new QGroupBox(caption, parent);
    auto *lay = new QVBoxLayout(box);
    // Radio buttons with the same parent exclude each other, so the state of the second tells
    // which of the two is chosen. That is why returning one button is enough; the box goes back
    // through the reference because the caller still has to lay it out.
    auto *a = new QRadioButton(first, box);
    a->setObjectName(name + QStringLiteral("(0)"));
    auto *b = new QRadioButton(second, box);
    b->setObjectName(name + QStringLiteral("(1)"));
    a->setChecked(true);
    lay->addWidget(a);
    lay->addWidget(b);
    lay->addStretch();
    return b;
}

// " Apply to: " with "All items" and "Selected items"; returns "Selected items".
QRadioButton *applyToBox(QGroupBox *&box, QWidget *parent, const QString &name)
{
    return optionPair(box, parent, QStringLiteral(" Apply to: "), name, QStringLiteral("All items"),
                      QStringLiteral("Selected items"));
}

QLabel *caption(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

} // namespace

GridEditorTabs::GridEditorTabs(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_ts = new QTabWidget(this);
    m_ts->setObjectName(QStringLiteral("TS"));
    // The order of these calls sets the tab numbers that apply switches on. The pages also have to
    // exist before the focus keeper below is made, since it watches m_txtSplit1 from the Split
    // page.
    m_ts->addTab(makeEditTab(), QStringLiteral("Edit"));
    m_ts->addTab(makeReplaceTab(), QStringLiteral("Replace"));
    m_ts->addTab(makeSplitTab(), QStringLiteral("Split"));
    m_ts->addTab(makeInsertTab(), QStringLiteral("Insert"));
    lay->addWidget(m_ts);
    // A Position that is not a number keeps the focus, and with it its tab: the keys go where the focus shows.
    auto *position = new FocusKeeper(m_txtSplit1, [this] {
        bool number = true;
        const QString t = m_txtSplit1->text().trimmed();
        if (!t.isEmpty())
            t.toDouble(&number);
        return number;
    });
    position->keepPageOf(m_ts);
}

QLineEdit *GridEditorTabs::textBox(const QString &name)
{
    // The parent given here is provisional: adding the box to a tab's layout moves it under that
    // page or group box. The filter is what makes Enter in the box ask for an apply.
    auto *t = new QLineEdit(this);
    t->setObjectName(name);
    t->installEventFilter(this);
    return t;
}

QWidget *GridEditorTabs::makeEditTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("FrameArr(0)"));
    auto *g = new QGridLayout(page);
    m_cboEdit = columnList(page, QStringLiteral("cboEdit"));
    m_txtEdit = textBox(QStringLiteral("txtEdit"));
    g->addWidget(caption(page, QStringLiteral("Field:")), 0, 0);
    g->addWidget(m_cboEdit, 0, 1);
    g->addWidget(caption(page, QStringLiteral("Value:")), 1, 0);
    g->addWidget(m_txtEdit, 1, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
    // This handler does not look at m_refreshing. With a grid set, a refill that lands on column 0
    // overwrites m_editColumn, which is why refreshColumns works from a copy taken beforehand.
    connect(m_cboEdit, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0 || !m_grid)
            return;
        m_editColumn = i;
        showCurrentRow();
    });
    return page;
}

QWidget *GridEditorTabs::makeReplaceTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("FrameArr(1)"));
    auto *g = new QGridLayout(page);
    m_cboReplace = columnList(page, QStringLiteral("cboReplace"));
    m_txtSearch = textBox(QStringLiteral("txtSearch"));
    m_txtReplace = textBox(QStringLiteral("txtReplace"));
    m_case = new QCheckBox(QStringLiteral("Case sensitive"), page);
    m_case->setObjectName(QStringLiteral("Check1"));
    QGroupBox *scope = nullptr;
    m_replaceSelected = applyToBox(scope, page, QStringLiteral("OptReplace"));
    g->addWidget(caption(page, QStringLiteral("In column:")), 0, 0);
    g->addWidget(m_cboReplace, 0, 1);
    g->addWidget(caption(page, QStringLiteral("Search:")), 1, 0);
    g->addWidget(m_txtSearch, 1, 1);
    g->addWidget(caption(page, QStringLiteral("Replace with:")), 2, 0);
    g->addWidget(m_txtReplace, 2, 1);
    g->addWidget(m_case, 3, 1);
    g->addWidget(scope, 0, 2, 4, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);
    // Clearing a list reports -1 and adding the first items reports 0. Neither is the user's
    // choice, so both are kept out of the remembered column.
    connect(m_cboReplace, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && !m_refreshing)
            m_replaceColumn = i;
    });
    return page;
}

QWidget *GridEditorTabs::makeSplitTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("FrameArr(2)"));
    auto *g = new QGridLayout(page);
    m_cboSplit = columnList(page, QStringLiteral("cboSplit(0)"));
    m_cboKeep = columnList(page, QStringLiteral("cboSplit(1)"));
    // apply reads index 1 as Left and any other as Right, so the order of these two entries must
    // not change.
    m_cboKeep->addItems({QStringLiteral("Right"), QStringLiteral("Left")});
    m_cboKeep->setCurrentIndex(0);
    m_surplus = new QCheckBox(QStringLiteral("Surplus to:"), page);
    m_surplus->setObjectName(QStringLiteral("CheckSurplus"));
    m_cboSurplus = columnList(page, QStringLiteral("cboSurplus"));
    m_cboSurplus->setEnabled(false);

    auto *by = new QGroupBox(QStringLiteral(" Split by: "), page);
    auto *byGrid = new QGridLayout(by);
    m_splitString = new QRadioButton(QStringLiteral("String"), by);
    m_splitString->setObjectName(QStringLiteral("optSplit(0)"));
    auto *position = new QRadioButton(QStringLiteral("Position"), by);
    position->setObjectName(QStringLiteral("optSplit(1)"));
    m_txtSplit0 = textBox(QStringLiteral("txtSplit(0)"));
    m_txtSplit1 = textBox(QStringLiteral("txtSplit(1)"));
    byGrid->addWidget(m_splitString, 0, 0);
    byGrid->addWidget(m_txtSplit0, 0, 1);
    byGrid->addWidget(position, 1, 0);
    byGrid->addWidget(m_txtSplit1, 1, 1);
    QGroupBox *scope = nullptr;
    m_splitSelected = applyToBox(scope, page, QStringLiteral("OptSplitApply"));

    g->addWidget(caption(page, QStringLiteral("In column:")), 0, 0);
    g->addWidget(m_cboSplit, 0, 1);
    g->addWidget(caption(page, QStringLiteral("Keep:")), 0, 2);
    g->addWidget(m_cboKeep, 0, 3);
    g->addWidget(by, 1, 0, 2, 2);
    g->addWidget(m_surplus, 1, 2);
    g->addWidget(m_cboSurplus, 1, 3);
    g->addWidget(scope, 2, 2, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(3, 1);
    m_splitString->setChecked(true);
    // The check mark was set before the signal is connected, so the first state of the two boxes
    // has to be set by hand.
    splitModeChanged();
    // One connection serves both options: choosing Position unchecks String, and that toggles it
    // too.
    connect(m_splitString, &QRadioButton::toggled, this, [this] { splitModeChanged(); });

    // The surplus may not go to the column being split. If the surplus is set to column 2 and the
    // split moves to 2, the surplus choice is dropped to -1, meaning none.
    connect(m_cboSplit, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0 || m_refreshing)
            return;
        if (m_cboSurplus->currentIndex() == i)
            m_cboSurplus->setCurrentIndex(-1);
        m_splitColumn = i;
    });
    // The same rule from the other side: picking the split column as the surplus target is undone
    // at once. Setting -1 calls this handler again, and the test for i >= 0 ends it there.
    connect(m_cboSurplus, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i == m_cboSplit->currentIndex())
            m_cboSurplus->setCurrentIndex(-1);
    });
    connect(m_surplus, &QCheckBox::toggled, this, [this](bool on) { setBoxEnabled(m_cboSurplus, on); });
    return page;
}

QWidget *GridEditorTabs::makeInsertTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("FrameArr(3)"));
    auto *g = new QGridLayout(page);
    m_cboInsert = columnList(page, QStringLiteral("cboInsert"));
    m_txtInsert = textBox(QStringLiteral("txtInsert"));
    QGroupBox *where = nullptr;
    // The returned button is Append, the second option, so Prepend is what a new tab starts with.
    m_insertAppend = optionPair(where, page, QStringLiteral(" Position: "), QStringLiteral("OptInsertAppend"),
                                QStringLiteral("Prepend"), QStringLiteral("Append"));
    QGroupBox *scope = nullptr;
    m_insertSelected = applyToBox(scope, page, QStringLiteral("OptInsertSelected"));
    g->addWidget(caption(page, QStringLiteral("In column:")), 0, 0);
    g->addWidget(m_cboInsert, 0, 1);
    g->addWidget(caption(page, QStringLiteral("Insert:")), 1, 0);
    g->addWidget(m_txtInsert, 1, 1);
    g->addWidget(where, 0, 2, 3, 1);
    g->addWidget(scope, 0, 3, 3, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
    connect(m_cboInsert, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && !m_refreshing)
            m_insertColumn = i;
    });
    return page;
}

void GridEditorTabs::setBoxEnabled(QWidget *box, bool enabled)
{
    box->setEnabled(enabled);
    // The background role follows the state, so a disabled box takes the button colour in place of
    // the entry field colour.
    box->setBackgroundRole(enabled ? QPalette::Base : QPalette::Button);
}

void GridEditorTabs::splitModeChanged()
{
    // The box of the mode not in use is emptied as well as disabled, so a text typed for one mode
    // does not linger and reach ApplySplit with the other.
    const bool byString = m_splitString->isChecked();
    (byString ? m_txtSplit1 : m_txtSplit0)->clear();
    setBoxEnabled(m_txtSplit0, byString);
    setBoxEnabled(m_txtSplit1, !byString);
}

void GridEditorTabs::setListState(QComboBox *list, int remembered)
{
    // A single column leaves nothing to choose, so it is selected and the list disabled. Otherwise
    // the remembered index is limited to the last entry: 5 with three columns gives 2, and 1 stays
    // 1. An empty list gives -1, no choice.
    const bool single = list->count() == 1;
    setBoxEnabled(list, !single);
    list->setCurrentIndex(single ? 0 : std::min(remembered, int(list->count()) - 1));
}

void GridEditorTabs::refreshColumns()
{
    m_refreshing = true;
    // Copies are taken before the lists are cleared, because the refill fires the change handlers.
    const int edit = m_editColumn, replace = m_replaceColumn, split = m_splitColumn, insert = m_insertColumn;
    for (QComboBox *list : {m_cboEdit, m_cboReplace, m_cboSplit, m_cboSurplus, m_cboInsert}) {
        list->clear();
        list->addItems(m_columns);
    }
    m_refreshing = false;
    m_replaceColumn = replace, m_splitColumn = split, m_insertColumn = insert;
    // From here on the handlers listen again, so a limited index is remembered in its turn: a
    // stored 5 with three columns selects 2, and the handler then stores 2.
    setListState(m_cboReplace, replace);
    setListState(m_cboSplit, split);
    setListState(m_cboInsert, insert);
    // A surplus target is not remembered; after a refresh it has to be chosen again.
    m_cboSurplus->setCurrentIndex(-1);
    // The target must differ from the split column, so at least two columns are needed.
    m_surplus->setEnabled(m_cboSurplus->count() > 1);
    // Set last, as its handler fills the Value box from the current row.
    m_cboEdit->setCurrentIndex(-1);
    // The step to -1 just before makes this a real change even for column 0, where the refill
    // already left the list. Without it the combo box would send no signal and the Value box would
    // keep its old text.
    setListState(m_cboEdit, edit);
}

void GridEditorTabs::showCurrentRow()
{
    const int column = m_cboEdit->currentIndex();
    // Replaces whatever stands in the Value box, including text typed there but not yet applied.
    if (column >= 0 && m_grid)
        m_txtEdit->setText(m_grid->cell(m_grid->currentRow(), column));
}

int GridEditorTabs::currentTab() const
{
    return m_ts->currentIndex();
}

void GridEditorTabs::setCurrentTab(int index)
{
    // An index outside the tabs, such as -1 or 4, is ignored and the current tab stays.
    if (index >= 0 && index < m_ts->count())
        m_ts->setCurrentIndex(index);
}

bool GridEditorTabs::apply()
{
    // The result tells whether an operation was called, not whether a cell changed. It is false
    // without a grid or when the tab lacks what it needs.
    if (!m_grid)
        return false;
    // These numbers follow the order of the addTab calls in the constructor. Reordering the tabs
    // there without changing the cases would run the wrong operation.
    switch (m_ts->currentIndex()) {
    case 0:
        if (m_cboEdit->currentIndex() < 0)
            return false;
        // An empty Value is passed on here, unlike in the other tabs, which ask for their main
        // text first.
        ApplyEdit(*m_grid, m_cboEdit->currentIndex(), m_txtEdit->text());
        return true;
    case 1:
        // Search must hold something, while an empty "Replace with" is accepted and passed on.
        if (m_txtSearch->text().isEmpty())
            return false;
        ApplyReplace(*m_grid, m_cboReplace->currentIndex(), m_txtSearch->text(), m_txtReplace->text(),
                     m_case->isChecked(), m_replaceSelected->isChecked() ? GridScope::Selected : GridScope::All);
        return true;
    case 2: {
        const bool byString = m_splitString->isChecked();
        // Tests the box of the chosen mode, as the other one has been emptied by splitModeChanged.
        if ((byString ? m_txtSplit0 : m_txtSplit1)->text().isEmpty())
            return false;
        // -1 stands for no surplus column. It results when the box is unchecked, and also when it
        // is checked but no column has been picked.
        const int surplus = m_surplus->isChecked() ? m_cboSurplus->currentIndex() : -1;
        ApplySplit(*m_grid, m_cboSplit->currentIndex(), byString ? SplitMode::String : SplitMode::Position,
                   m_txtSplit0->text(), m_txtSplit1->text(),
                   m_cboKeep->currentIndex() == 1 ? SplitKeep::Left : SplitKeep::Right, surplus,
                   m_splitSelected->isChecked() ? GridScope::Selected : GridScope::All);
        return true;
    }
    case 3:
        if (m_txtInsert->text().isEmpty())
            return false;
        ApplyInsert(*m_grid, m_cboInsert->currentIndex(), m_txtInsert->text(),
                    m_insertAppend->isChecked() ? InsertAt::Append : InsertAt::Prepend,
                    m_insertSelected->isChecked() ? GridScope::Selected : GridScope::All);
        return true;
    default:
        return false;
    }
}

QTableView *makeBulkGridView(QWidget *parent, QAbstractItemModel *model)
{
    auto *lv = new QTableView(parent);
    lv->setObjectName(QStringLiteral("LV"));
    // The view belongs to its parent, but setModel takes no ownership, so the model's lifetime
    // stays with the caller.
    lv->setModel(model);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Cells cannot be edited in place; together with the row settings above, a click or a drag
    // selects whole rows.
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setShowGrid(true);
    lv->setWordWrap(false);
    lv->verticalHeader()->hide();
    return lv;
}

bool GridEditorTabs::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit applyRequested();
            // Swallowed so that the same Enter does not travel on to a surrounding dialog and
            // press its default button.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vl
