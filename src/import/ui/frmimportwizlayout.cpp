// The wizard's layout: the frame with its buttons and status bar, the first step's mapping and source
// controls, and the final step's grid with its commands.
#include "import/ui/frmimportwiz.h"

#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "core/ui/grideditortabs.h"
#include "core/ui/help.h"
#include "import/importfields.h"
#include "import/ui/frmbreakup.h"
#include "import/ui/frmimportedit.h"
#include "import/ui/textgridmodel.h"
#include "platform/shell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace vl {

namespace {

// The object name is set apart from the caption, so a lookup by name does not depend on the text
// shown. With autoDefault off a button does not become a dialog's Enter button just by having
// focus.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QString &tip = {})
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

// Extended selection lets several fields be picked at once with Ctrl or Shift; the captions cannot
// be edited in place.
QListWidget *mappingList(QWidget *parent, const QString &name)
{
    auto *lv = new QListWidget(parent);
    lv->setObjectName(name);
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return lv;
}

} // namespace

frmImportWiz::frmImportWiz(QWidget *parent)
    : MdiChild(QStringLiteral("frmImportWiz"), QStringLiteral("frmImportWiz"), parent)
{
    setWindowTitle(QStringLiteral(" Import data from file"));
    // Must exist before buildFinalStep, which gives it to the grid view.
    m_model = new TextGridModel(m_grid, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_band = new HeaderBand(this);
    outer->addWidget(m_band);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    m_frame0 = new QWidget(this);
    m_frame0->setObjectName(QStringLiteral("Frame(0)"));
    m_frame2 = new QWidget(this);
    m_frame2->setObjectName(QStringLiteral("Frame(2)"));
    buildFirstStep(m_frame0);
    buildFinalStep(m_frame2);
    body->addWidget(m_frame0);
    body->addWidget(m_frame2);
    outer->addLayout(body, 1);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("LineSep(0)"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 6, 0);
    // Help is kept in a member as well because setImporting disables it along with the other
    // controls.
    auto *help = m_help = makeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"));
    m_back = makeButton(this, QStringLiteral("cmdBack"), QStringLiteral("< Back"));
    m_next = makeButton(this, QStringLiteral("cmdNext"), QStringLiteral("Next >"));
    m_close = makeButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    // Its parent is the wizard and not m_frame2: a disabled parent disables its children, and
    // setImporting disables that frame while Stop has to stay usable.
    m_cmdStop = makeButton(this, QStringLiteral("cmdStop"), QStringLiteral("Stop"),
                           QStringLiteral("Stop the import; nothing is imported"));
    // setImporting shows it for the length of a run and hides it afterwards.
    m_cmdStop->hide();
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(m_cmdStop);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addSpacing(12);
    buttons->addWidget(m_close);
    outer->addLayout(buttons);
    auto *sb = new QStatusBar(this);
    sb->setObjectName(QStringLiteral("SB"));
    sb->setSizeGripEnabled(false);
    m_panel1 = new QLabel(sb);
    m_panel1->setObjectName(QStringLiteral("SB.Panel1"));
    sb->addWidget(m_panel1, 1);
    outer->addWidget(sb);

    connect(help, &QPushButton::clicked, this, [this] { SendHelpKey(this); });
    connect(m_back, &QPushButton::clicked, this, [this] { cmdBack(); });
    connect(m_next, &QPushButton::clicked, this, [this] { GoNext(); });
    connect(m_close, &QPushButton::clicked, this, [this] { close(); });
    // The click only raises a flag; cmdImport's carryOn reads it between rows and ends the run.
    connect(m_cmdStop, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
    setHelpContextId(this, HelpContext::ImportWizard);
    resize(760, 560);
}

// Lays the step out on a grid five columns wide: the data type in row 0, the two field lists with
// their buttons in rows 1 and 2, the file in row 4 and the delimiter in row 6, with lines in rows
// 3 and 5. The signals are connected at the end, so filling the controls sets off none of the
// handlers.
void frmImportWiz::buildFirstStep(QWidget *frame)
{
    auto *g = new QGridLayout(frame);
    g->setContentsMargins(0, 6, 0, 0);
    auto *typeLabel = new QLabel(QStringLiteral("Type of data:"), frame);
    m_ic1 = new QComboBox(frame);
    m_ic1->setObjectName(QStringLiteral("IC1"));
    // Items are added in the order of ImportDataTypes(), so the index given to dataTypeChosen is
    // also the position in that list.
    for (const ImportDataType &t : ImportDataTypes())
        m_ic1->addItem(IconRegistry::icon(ImageList::IL16, t.iconKey), t.caption);
    // A combo box selects its first item by itself when filled; -1 undoes this, so the user has to
    // choose a type. dataTypeChosen is not connected yet and does not see the change.
    m_ic1->setCurrentIndex(-1);
    m_checkAllmusic = new QCheckBox(QStringLiteral("Import .amwl file (allmusic)"), frame);
    m_checkAllmusic->setObjectName(QStringLiteral("CheckAllmusic"));
    m_checkAllmusic->hide();
    g->addWidget(typeLabel, 0, 0);
    g->addWidget(m_ic1, 0, 1);
    g->addWidget(m_checkAllmusic, 0, 2, 1, 2);

    auto *lbl1 = new QLabel(QStringLiteral("Available fields:"), frame);
    lbl1->setObjectName(QStringLiteral("lblLV1"));
    auto *lbl2 = new QLabel(QStringLiteral("Fields on file:"), frame);
    lbl2->setObjectName(QStringLiteral("lblLV2"));
    m_lv1 = mappingList(frame, QStringLiteral("LV1"));
    m_lv2 = mappingList(frame, QStringLiteral("LV2"));
    m_listAdd = makeButton(frame, QStringLiteral("cmdListAdd"), QStringLiteral(">"));
    m_listRem = makeButton(frame, QStringLiteral("cmdListRem"), QStringLiteral("<"));
    // The numbers in these two names match the direction given to MoveMappedField below: 0 for up,
    // 1 for down.
    m_up = makeButton(frame, QStringLiteral("cmdUpDown(0)"), QStringLiteral("Up"), QStringLiteral("Move up"));
    m_down = makeButton(frame, QStringLiteral("cmdUpDown(1)"), QStringLiteral("Down"), QStringLiteral("Move down"));
    auto *mid = new QVBoxLayout;
    mid->addStretch();
    mid->addWidget(m_listAdd);
    mid->addWidget(m_listRem);
    mid->addStretch();
    auto *side = new QVBoxLayout;
    side->addStretch();
    side->addWidget(m_up);
    side->addWidget(m_down);
    side->addStretch();
    g->addWidget(lbl1, 1, 0, 1, 2);
    g->addWidget(lbl2, 1, 3);
    g->addWidget(m_lv1, 2, 0, 1, 2);
    g->addLayout(mid, 2, 2);
    g->addWidget(m_lv2, 2, 3);
    g->addLayout(side, 2, 4);

    auto *sep1 = new QFrame(frame);
    sep1->setObjectName(QStringLiteral("LineSep(2)"));
    sep1->setFrameShape(QFrame::HLine);
    sep1->setFrameShadow(QFrame::Sunken);
    g->addWidget(sep1, 3, 0, 1, 5);
    auto *fileLabel = new QLabel(QStringLiteral("File:"), frame);
    m_txtFile = new QLineEdit(frame);
    m_txtFile->setObjectName(QStringLiteral("txtFile"));
    // Read-only stops typing but not setText, which still emits textChanged, so a path set by code
    // reaches fileTextChanged too.
    m_txtFile->setReadOnly(true);
    m_txtFile->setToolTip(QStringLiteral("Path of file"));
    m_txtFile->setBackgroundRole(QPalette::Button);
    m_cmdFile = makeButton(frame, QStringLiteral("cmdFile"), QStringLiteral("..."), QStringLiteral("Load file"));
    m_cmdNotepad =
        makeButton(frame, QStringLiteral("cmdNotepad"), QStringLiteral("View"), QStringLiteral("Open in editor"));
    m_cmdBreakUp = makeButton(frame, QStringLiteral("cmdBreakUp"), QStringLiteral("Break up"),
                              QStringLiteral("Break up lines of text into column"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_txtFile, 1);
    fileRow->addWidget(m_cmdFile);
    fileRow->addWidget(m_cmdNotepad);
    fileRow->addWidget(m_cmdBreakUp);
    g->addWidget(fileLabel, 4, 0);
    g->addLayout(fileRow, 4, 1, 1, 4);

    auto *sep2 = new QFrame(frame);
    sep2->setObjectName(QStringLiteral("LineSep(4)"));
    sep2->setFrameShape(QFrame::HLine);
    sep2->setFrameShadow(QFrame::Sunken);
    g->addWidget(sep2, 5, 0, 1, 5);
    m_lblDelimiter = new QLabel(QStringLiteral("Format: "), frame);
    m_lblDelimiter->setObjectName(QStringLiteral("lblDelimiter"));
    m_optTab = new QRadioButton(QStringLiteral("Tab Delimited (Fields are delimited by tabs)"), frame);
    m_optTab->setObjectName(QStringLiteral("OptDelimiter(0)"));
    m_optCustom =
        new QRadioButton(QStringLiteral("Custom Delimited (Fields are delimited by any character you "
                                        "choose. All except the double quote (\") are allowed, including blank)"),
                         frame);
    m_optCustom->setObjectName(QStringLiteral("OptDelimiter(1)"));
    // The group makes the two options exclude each other, and its ids are what
    // delimiterOptionClicked receives: 0 for tab, 1 for a custom character.
    auto *group = new QButtonGroup(frame);
    group->addButton(m_optTab, 0);
    group->addButton(m_optCustom, 1);
    m_txtDelimiter = new QLineEdit(frame);
    m_txtDelimiter->setObjectName(QStringLiteral("txtDelimiter"));
    // The delimiter is a single character or nothing at all.
    m_txtDelimiter->setMaxLength(1);
    m_txtDelimiter->setFixedWidth(40);
    auto *delim = new QVBoxLayout;
    delim->addWidget(m_optTab);
    auto *custom = new QHBoxLayout;
    custom->addWidget(m_optCustom, 1);
    custom->addWidget(m_txtDelimiter);
    delim->addLayout(custom);
    g->addWidget(m_lblDelimiter, 6, 0, Qt::AlignTop);
    g->addLayout(delim, 6, 1, 1, 4);
    // Spare height goes to the row of the lists, and spare width is shared evenly by columns 1 and
    // 3, which hold them.
    g->setRowStretch(2, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // This signal also fires when code changes the index, -1 included, so the handler has to cope
    // with no choice.
    connect(m_ic1, &QComboBox::currentIndexChanged, this, [this](int i) { dataTypeChosen(i); });
    // Unlike toggled, clicked does not fire on setChecked, so worklistClicked answers only to the
    // user.
    connect(m_checkAllmusic, &QCheckBox::clicked, this, [this](bool on) { worklistClicked(on); });
    connect(m_listAdd, &QPushButton::clicked, this, [this] { cmdListAdd(); });
    connect(m_listRem, &QPushButton::clicked, this, [this] { cmdListRem(); });
    // One loop connects both buttons; d is captured by value because the loop variable is gone by
    // the time of a click.
    for (int d : {0, 1})
        connect(d == 0 ? m_up : m_down, &QPushButton::clicked, this, [this, d] {
            // In worklist mode the buttons stay connected but moving a field does nothing; View
            // and Break up have the same test.
            if (WorklistMode)
                return;
            MoveMappedField(d);
            // The click took the focus to the button; giving it back lets the keyboard go on
            // working in the list.
            m_lv2->setFocus();
        });
    connect(m_cmdFile, &QPushButton::clicked, this, [this] { ChooseSourceFile(); });
    connect(m_cmdNotepad, &QPushButton::clicked, this, [this] {
        if (!WorklistMode)
            ShellOpen(m_txtFile->text());
    });
    connect(m_cmdBreakUp, &QPushButton::clicked, this, [this] {
        if (WorklistMode)
            return;
        frmBreakUp tool(this);
        // FilePath goes both ways: the current path on the way in and, when RetBool is true, the
        // saved file's path on the way out. If RetBool is false the source stays as it was.
        tool.FilePath = m_txtFile->text();
        tool.runModal();
        if (tool.RetBool()) {
            // setText runs fileTextChanged at once, before SourcePath has the new path; that is
            // why EnableNextButton is called after both are set.
            m_txtFile->setText(tool.FilePath);
            ImportPaths.SourcePath = tool.FilePath;
            EnableNextButton();
        }
    });
    connect(m_txtFile, &QLineEdit::textChanged, this, [this] { fileTextChanged(); });
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { delimiterOptionClicked(id); });
    connect(m_txtDelimiter, &QLineEdit::textChanged, this, [this](const QString &t) {
        QPalette p = m_txtDelimiter->palette();
        // A double quote is shown in red as not allowed. The normal colour is read from the
        // wizard's palette, because the field's own may still hold the red from the last change.
        p.setColor(QPalette::Text,
                   t == QLatin1String("\"") ? QColor(255, 0, 0) : palette().color(QPalette::WindowText));
        m_txtDelimiter->setPalette(p);
        // The delimiter has a part in whether Next may be used, so that is judged anew at each
        // change.
        EnableNextButton();
    });
}

// Builds the grid view over m_model with its row of commands, and ties the view's selection,
// current row and header clicks to the wizard. It runs once, from the constructor, after the model
// has been made.
void frmImportWiz::buildFinalStep(QWidget *frame)
{
    auto *lay = new QVBoxLayout(frame);
    lay->setContentsMargins(0, 6, 0, 0);
    m_lv = makeBulkGridView(frame, m_model);
    m_lv->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With fixed sections the view does not measure cell contents for each row, which matters in a
    // long grid. A font 16 pixels high gives rows of 22.
    m_lv->verticalHeader()->setDefaultSectionSize(m_lv->fontMetrics().height() + 6);
    m_lv->horizontalHeader()->setHighlightSections(false);
    // The wizard sees the view's events before the view does.
    m_lv->installEventFilter(this);
    lay->addWidget(m_lv, 1);
    auto *row = new QHBoxLayout;
    auto *check =
        makeButton(frame, QStringLiteral("cmdCheck"), QStringLiteral("Check existing"),
                   QStringLiteral("Check for similarities and differences between stored data and importing data"));
    m_cmdEdit = makeButton(frame, QStringLiteral("cmdEdit"), QStringLiteral("Edit"), QStringLiteral("Edit the grid"));
    // Kept as a member because cmdImport disables it once the rows are committed.
    auto *import = m_cmdImport = makeButton(frame, QStringLiteral("cmdImport"), QStringLiteral("Import"));
    auto *log = makeButton(frame, QStringLiteral("cmdLog"), QStringLiteral("View log"), QStringLiteral("Show the log"));
    auto *store = makeButton(frame, QStringLiteral("cmdStore"), QStringLiteral("Store"));
    auto *rem = makeButton(frame, QStringLiteral("cmdRem"), QStringLiteral("Remove"),
                           QStringLiteral("Remove selected item(s)"));
    import->setToolTip(QStringLiteral("Import the file"));
    for (QPushButton *b : {check, m_cmdEdit, rem, store, log})
        row->addWidget(b);
    // The stretch parts Import, at the right edge, from the commands that work on the grid.
    row->addStretch();
    row->addWidget(import);
    lay->addLayout(row);
    connect(m_cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit(); });
    connect(check, &QPushButton::clicked, this, [this] { cmdCheck(); });
    connect(rem, &QPushButton::clicked, this, [this] { cmdRem(); });
    connect(store, &QPushButton::clicked, this, [this] { cmdStore(); });
    connect(log, &QPushButton::clicked, this, [this] { cmdLog(); });
    connect(import, &QPushButton::clicked, this, [this] { cmdImport(); });
    // A header emits sectionClicked only while its sections are clickable, and sorting hangs on
    // that signal.
    m_lv->horizontalHeader()->setSectionsClickable(true);
    connect(m_lv->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortColumn(c); });
    connect(m_lv, &QTableView::doubleClicked, this, [this] { cmdEdit(); });
    // These two connections are to the view's present selection model. Giving the view another
    // model would create a new one and leave them behind, so they would have to be made again.
    connect(m_lv->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { gridSelectionChanged(); });
    // Keeps the grid's current row in step with the view; -1 stands for none, as when the current
    // index becomes invalid.
    connect(m_lv->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { m_grid.setCurrentRow(current.isValid() ? current.row() : -1); });
    connect(m_lv, &QTableView::clicked, this, [this] {
        // The editor refreshes its columns when it becomes active, and a click in the grid does
        // not activate it, so the refresh is called from here. It is skipped while there is no
        // editor or it is hidden.
        if (m_editor && m_editor->isVisible())
            m_editor->Form_Activate();
    });
}

} // namespace vl
