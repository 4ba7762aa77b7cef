#include "import/ui/frmimportwiz.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "core/iformwindow.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/shareddata.h"
#include "core/ui/headerband.h"
#include "core/ui/help.h"
#include "core/windowplacement.h"
#include "import/importfields.h"
#include "import/importvalidation.h"
#include "import/ui/frmbreakup.h"
#include "import/ui/frmimportedit.h"
#include "import/ui/importopeners.h"
#include "import/ui/textgridmodel.h"
#include "platform/dberror.h"
#include "platform/iinteractive.h"
#include "platform/shell.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

namespace vl {

namespace {

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QString &tip = {})
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

QListWidget *mappingList(QWidget *parent, const QString &name)
{
    auto *lv = new QListWidget(parent);
    lv->setObjectName(name);
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return lv;
}

void setBoxColour(QLineEdit *box, bool enabled)
{
    box->setEnabled(enabled);
    box->setBackgroundRole(enabled ? QPalette::Base : QPalette::Button);
}

void showProgress(int percent)
{
    IMainWindow *mw = mainWindow();
    IProgressBar *bar = mw ? mw->mainProgressBar() : nullptr;
    if (!bar)
        return;
    if (percent < 0) {
        mw->setProgressHolderVisible(false);
        return;
    }
    mw->setProgressHolderVisible(true);
    bar->setMin(0);
    bar->setMax(100);
    bar->setValue(percent);
    bar->setText(QStringLiteral("Loading.. %1%").arg(percent));
}

} // namespace

frmImportWiz::frmImportWiz(QWidget *parent) : MdiChild(QStringLiteral("frmImportWiz"), QStringLiteral("frmImportWiz"), parent)
{
    setWindowTitle(QStringLiteral(" Import data from file"));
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
    auto *help = m_help = makeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"));
    m_back = makeButton(this, QStringLiteral("cmdBack"), QStringLiteral("< Back"));
    m_next = makeButton(this, QStringLiteral("cmdNext"), QStringLiteral("Next >"));
    m_close = makeButton(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    m_cmdStop = makeButton(this, QStringLiteral("cmdStop"), QStringLiteral("Stop"),
                           QStringLiteral("Stop the import; nothing is imported"));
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
    connect(m_cmdStop, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
    setHelpContextId(this, HelpContext::ImportWizard);
    resize(760, 560);
}

frmImportWiz::~frmImportWiz()
{
    if (m_cancel)
        m_cancel->store(true);
    if (m_loader) {
        m_loader->disconnect(this);
        m_loader->wait();
        delete m_loader;
    }
    delete m_editor;
}

frmImportEdit *frmImportWiz::editor() const
{
    return m_editor;
}

void frmImportWiz::buildFirstStep(QWidget *frame)
{
    auto *g = new QGridLayout(frame);
    g->setContentsMargins(0, 6, 0, 0);
    auto *typeLabel = new QLabel(QStringLiteral("Type of data:"), frame);
    m_ic1 = new QComboBox(frame);
    m_ic1->setObjectName(QStringLiteral("IC1"));
    for (const ImportDataType &t : ImportDataTypes())
        m_ic1->addItem(IconRegistry::icon(ImageList::IL16, t.iconKey), t.caption);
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
    m_txtFile->setReadOnly(true);
    m_txtFile->setToolTip(QStringLiteral("Path of file"));
    m_txtFile->setBackgroundRole(QPalette::Button);
    m_cmdFile = makeButton(frame, QStringLiteral("cmdFile"), QStringLiteral("..."), QStringLiteral("Load file"));
    m_cmdNotepad = makeButton(frame, QStringLiteral("cmdNotepad"), QStringLiteral("View"), QStringLiteral("Open in editor"));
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
    m_optCustom = new QRadioButton(QStringLiteral("Custom Delimited (Fields are delimited by any character you "
                                                  "choose. All except the double quote (\") are allowed, including blank)"),
                                   frame);
    m_optCustom->setObjectName(QStringLiteral("OptDelimiter(1)"));
    auto *group = new QButtonGroup(frame);
    group->addButton(m_optTab, 0);
    group->addButton(m_optCustom, 1);
    m_txtDelimiter = new QLineEdit(frame);
    m_txtDelimiter->setObjectName(QStringLiteral("txtDelimiter"));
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
    g->setRowStretch(2, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    connect(m_ic1, &QComboBox::currentIndexChanged, this, [this](int i) { dataTypeChosen(i); });
    connect(m_checkAllmusic, &QCheckBox::clicked, this, [this](bool on) { worklistClicked(on); });
    connect(m_listAdd, &QPushButton::clicked, this, [this] { cmdListAdd(); });
    connect(m_listRem, &QPushButton::clicked, this, [this] { cmdListRem(); });
    for (int d : {0, 1})
        connect(d == 0 ? m_up : m_down, &QPushButton::clicked, this, [this, d] {
            if (WorklistMode)
                return;
            MoveMappedField(d);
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
        tool.FilePath = m_txtFile->text();
        tool.runModal();
        if (tool.RetBool()) {
            m_txtFile->setText(tool.FilePath);
            ImportPaths.SourcePath = tool.FilePath;
            EnableNextButton();
        }
    });
    connect(m_txtFile, &QLineEdit::textChanged, this, [this] { fileTextChanged(); });
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { delimiterOptionClicked(id); });
    connect(m_txtDelimiter, &QLineEdit::textChanged, this, [this](const QString &t) {
        QPalette p = m_txtDelimiter->palette();
        p.setColor(QPalette::Text, t == QLatin1String("\"") ? QColor(255, 0, 0) : palette().color(QPalette::WindowText));
        m_txtDelimiter->setPalette(p);
        EnableNextButton();
    });
}

void frmImportWiz::buildFinalStep(QWidget *frame)
{
    auto *lay = new QVBoxLayout(frame);
    lay->setContentsMargins(0, 6, 0, 0);
    m_lv = new QTableView(frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setModel(m_model);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->setShowGrid(true);
    m_lv->setWordWrap(false);
    m_lv->verticalHeader()->hide();
    m_lv->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_lv->verticalHeader()->setDefaultSectionSize(m_lv->fontMetrics().height() + 6);
    m_lv->horizontalHeader()->setHighlightSections(false);
    m_lv->installEventFilter(this);
    lay->addWidget(m_lv, 1);
    auto *row = new QHBoxLayout;
    auto *check = makeButton(frame, QStringLiteral("cmdCheck"), QStringLiteral("Check existing"),
                             QStringLiteral("Check for similarities and differences between stored data and importing data"));
    m_cmdEdit = makeButton(frame, QStringLiteral("cmdEdit"), QStringLiteral("Edit"), QStringLiteral("Edit the grid"));
    auto *import = makeButton(frame, QStringLiteral("cmdImport"), QStringLiteral("Import"));
    auto *log = makeButton(frame, QStringLiteral("cmdLog"), QStringLiteral("View log"), QStringLiteral("Show the log"));
    auto *store = makeButton(frame, QStringLiteral("cmdStore"), QStringLiteral("Store"));
    auto *rem = makeButton(frame, QStringLiteral("cmdRem"), QStringLiteral("Remove"), QStringLiteral("Remove selected item(s)"));
    import->setToolTip(QStringLiteral("Import the file"));
    for (QPushButton *b : {check, m_cmdEdit, rem, store, log})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(import);
    lay->addLayout(row);
    connect(m_cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit(); });
    connect(check, &QPushButton::clicked, this, [this] { cmdCheck(); });
    connect(rem, &QPushButton::clicked, this, [this] { cmdRem(); });
    connect(store, &QPushButton::clicked, this, [this] { cmdStore(); });
    connect(log, &QPushButton::clicked, this, [this] { cmdLog(); });
    connect(import, &QPushButton::clicked, this, [this] { cmdImport(); });
    m_lv->horizontalHeader()->setSectionsClickable(true);
    connect(m_lv->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortColumn(c); });
    connect(m_lv, &QTableView::doubleClicked, this, [this] { cmdEdit(); });
    connect(m_lv->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { gridSelectionChanged(); });
    connect(m_lv->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { m_grid.setCurrentRow(current.isValid() ? current.row() : -1); });
    connect(m_lv, &QTableView::clicked, this, [this] {
        if (m_editor && m_editor->isVisible())
            m_editor->Form_Activate();
    });
}

void frmImportWiz::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Import")));
    m_band->setIconKey(QStringLiteral("Import"));
    InitWizard();
    m_editor = new frmImportEdit(window());
    m_editor->reloadSource = [this] { PopolaGriglia(); };
    connect(m_editor, &frmImportEdit::gridEdited, m_model, &TextGridModel::gridChanged);
    ShowStep(0);
    ImportPaths.CopyName = QStringLiteral("ImportFile.txt");
    ImportPaths.WorkDir = WorkFolder + QLatin1Char('/');
    ImportPaths.CopyPath = ImportPaths.WorkDir + ImportPaths.CopyName;
    if (!WorkFolder.isEmpty())
        CreateWorkFolder(WorkFolder);
    ResetDelimiterControls();
}

void frmImportWiz::InitWizard()
{
    m_next->setEnabled(false);
    m_back->hide();
    m_frame0->show();
    m_cmdNotepad->setEnabled(false);
    m_cmdFile->setEnabled(false);
    m_cmdBreakUp->setEnabled(false);
    m_checkAllmusic->hide();
    SparsCodes = vl::SparsCodes();
}

void frmImportWiz::ShowStep(qint16 step)
{
    m_frame0->setVisible(step == 0);
    m_frame2->setVisible(step == 2);
    CurrentStep = step;
    m_back->setVisible(step != 0);
    if (step == 2)
        m_next->setEnabled(false);
    SetStepHeader();
}

void frmImportWiz::SetStepHeader()
{
    if (CurrentStep == 0) {
        m_band->setTitle(QStringLiteral("Import data from file"));
        m_band->setHint(QStringLiteral("Please select the file and all required infos."));
    } else if (CurrentStep == 2) {
        m_band->setTitle(QStringLiteral("Final step"));
        m_band->setHint(QStringLiteral("If needed, click on Edit button. Click Import when ready."));
    }
}

void frmImportWiz::LoadFieldTables()
{
    const QList<ImportField> fields = ImportFields(Tipo);
    if (fields.isEmpty())
        return;
    AvailableFields.clear();
    MaxLenFields.clear();
    for (const ImportField &f : fields) {
        AvailableFields << f.name;
        MaxLenFields << f.maxLen;
    }
}

void frmImportWiz::FillFieldLists()
{
    for (int i = 1; i < AvailableFields.size(); ++i) {
        auto *item = new QListWidgetItem(AvailableFields[i], m_lv1);
        item->setData(Qt::UserRole, i);
    }
    if (!AvailableFields.isEmpty()) {
        auto *item = new QListWidgetItem(AvailableFields[0], m_lv2);
        item->setData(Qt::UserRole, 0);
    }
}

void frmImportWiz::dataTypeChosen(int index)
{
    if (index < 0)
        return;
    WorklistMode = false;
    // The tick follows the mode, so a works choice never finds the box ticked over a text mapping.
    m_checkAllmusic->setChecked(false);
    Tipo = qint16(index + 1);
    m_checkAllmusic->setVisible(Tipo == ImportTipo::Works);
    m_lv1->clear();
    m_lv2->clear();
    LoadFieldTables();
    FillFieldLists();
    m_cmdFile->setEnabled(Tipo != 0);
    ResetDelimiterControls();
    EnableNextButton();
}

void frmImportWiz::worklistClicked(bool ticked)
{
    if (!ticked) {
        ImportPaths.SourcePath.clear();
        m_txtFile->clear();
        WorklistMode = false;
    } else {
        m_lv1->clear();
        m_lv2->clear();
        ImportPaths.SourcePath.clear();
        m_txtFile->clear();
        LoadFieldTables();
        FillFieldLists();
        m_lv1->clearSelection();
        for (int row : {2, 4, 5}) // "Year", "Catalog genre", "Global genre"
            if (QListWidgetItem *item = m_lv1->item(row))
                item->setSelected(true);
        cmdListAdd();
        WorklistMode = true;
    }
    ResetDelimiterControls();
    EnableNextButton();
}

void frmImportWiz::cmdListAdd()
{
    if (WorklistMode)
        return;
    for (int r = 0; r < m_lv1->count(); ++r) {
        const QListWidgetItem *item = m_lv1->item(r);
        if (item->isSelected()) {
            auto *copy = new QListWidgetItem(item->text(), m_lv2);
            copy->setData(Qt::UserRole, item->data(Qt::UserRole));
        }
    }
    for (int r = m_lv1->count() - 1; r >= 0; --r)
        if (m_lv1->item(r)->isSelected())
            delete m_lv1->takeItem(r);
    if (QListWidgetItem *current = m_lv1->currentItem())
        current->setSelected(true);
    m_lv1->setFocus();
    ResetDelimiterControls();
}

void frmImportWiz::cmdListRem()
{
    if (WorklistMode)
        return;
    const auto removable = [](const QListWidgetItem *item) {
        return item->isSelected() && item->data(Qt::UserRole).toInt() != 0;
    };
    for (int r = 0; r < m_lv2->count(); ++r) {
        const QListWidgetItem *item = m_lv2->item(r);
        if (removable(item)) {
            auto *copy = new QListWidgetItem(item->text(), m_lv1);
            copy->setData(Qt::UserRole, item->data(Qt::UserRole));
        }
    }
    for (int r = m_lv2->count() - 1; r >= 0; --r)
        if (removable(m_lv2->item(r)))
            delete m_lv2->takeItem(r);
    if (QListWidgetItem *current = m_lv2->currentItem())
        current->setSelected(true);
    m_lv2->setFocus();
    ResetDelimiterControls();
}

void frmImportWiz::MoveMappedField(int direction)
{
    if (m_lv2->count() == 0)
        return;
    const QList<QListWidgetItem *> selected = m_lv2->selectedItems();
    QListWidgetItem *item = selected.isEmpty() ? m_lv2->currentItem() : selected.first();
    if (!item)
        return;
    const int i = m_lv2->row(item);
    const int to = direction == 0 ? i - 1 : i + 1;
    if (to < 0 || to >= m_lv2->count())
        return;
    QListWidgetItem *taken = m_lv2->takeItem(i);
    m_lv2->insertItem(to, taken);
    m_lv2->clearSelection();
    m_lv2->setCurrentItem(taken);
    taken->setSelected(true);
}

void frmImportWiz::EnableNextButton()
{
    if (CurrentStep != 0)
        return;
    bool on = !ImportPaths.SourcePath.isEmpty() && Tipo != 0 && !isLoading();
    if (m_optCustom->isChecked())
        on = on && !m_txtDelimiter->text().isEmpty() && m_txtDelimiter->text() != QLatin1String("\"");
    m_next->setEnabled(on);
}

void frmImportWiz::ResetDelimiterControls()
{
    const bool worklist = m_checkAllmusic->isChecked() && m_checkAllmusic->isVisibleTo(this);
    const bool offered = !worklist && m_lv2->count() >= 2;
    m_lblDelimiter->setEnabled(offered);
    m_optTab->setEnabled(offered);
    m_optCustom->setEnabled(offered);
    m_optTab->setChecked(true);
    m_txtDelimiter->clear();
    setBoxColour(m_txtDelimiter, false);
}

void frmImportWiz::delimiterOptionClicked(int index)
{
    if (index == 0)
        m_txtDelimiter->clear();
    setBoxColour(m_txtDelimiter, index == 1);
    EnableNextButton();
}

void frmImportWiz::ChooseSourceFile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Please select the file");
    request.initialDir = GetLastDir(QStringLiteral("List"));
    request.filter = WorklistMode ? QStringLiteral("Velloran allmusic file (*.amwl)|*.amwl")
                                  : QStringLiteral("Text (*.txt)|*.txt");
    const FileDialogResult r = interactive().fileDialog(request);
    if (!r.accepted || r.files.isEmpty() || r.files.first().isEmpty())
        return;
    ImportPaths.SourcePath = r.files.first();
    m_txtFile->setText(ImportPaths.SourcePath);
    SetLastDir(QStringLiteral("List"), ImportPaths.SourcePath);
}

void frmImportWiz::fileTextChanged()
{
    const bool any = !m_txtFile->text().trimmed().isEmpty();
    m_cmdNotepad->setEnabled(any);
    m_cmdBreakUp->setEnabled(any);
    EnableNextButton();
}

bool frmImportWiz::ChooseComposer()
{
    const ChooseItemResult r = OpenNewFormChooseItem(QStringLiteral("Cps"), ComposerId);
    if (r.Id <= 0)
        return false;
    ComposerId = r.Id;
    return true;
}

void frmImportWiz::SetGridIconKey(qint16 step)
{
    if (step != 0)
        return;
    for (const ImportDataType &t : ImportDataTypes())
        if (t.tipo == Tipo)
            GridIconKey = t.iconKey;
}

void frmImportWiz::GoNext()
{
    if (isLoading())
        return;
    SetGridIconKey(CurrentStep);
    if (CurrentStep == 0) {
        if (Tipo == ImportTipo::Works && !ChooseComposer()) {
            EnableNextButton();
            return;
        }
        if (WorklistMode) {
            loadDone(LoadWorklist(m_txtFile->text(), int(AvailableFields.size())));
            return;
        }
        if (!WriteSchemaIni()) {
            m_txtFile->clear();
            ImportPaths.SourcePath.clear();
            EnableNextButton();
            return;
        }
        startLoad();
        return;
    }
    EnableNextButton();
}

bool frmImportWiz::WriteSchemaIni()
{
    const QFileInfo dir(ImportPaths.WorkDir);
    if (dir.isDir() && !dir.isWritable()) {
        interactive().message({QStringLiteral("The folder: ") + ImportPaths.WorkDir
                                   + QStringLiteral(" must be writeable.\nCannot continue"),
                               {}, MsgIcon::Critical});
        return false;
    }
    QList<int> tags;
    for (int k = 0; k < m_lv2->count(); ++k)
        tags << m_lv2->item(k)->data(Qt::UserRole).toInt();
    const QString text = SchemaIniText(ImportPaths.CopyName, m_optTab->isChecked(), m_txtDelimiter->text(), tags);
    QSaveFile f(ImportPaths.WorkDir + QStringLiteral("Schema.ini"));
    const QByteArray bytes = text.toUtf8();
    if (!dir.isDir() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        interactive().message({QStringLiteral("Error#: %1\n%2\nUnable to create schema.")
                                   .arg(int(f.error()))
                                   .arg(dir.isDir() ? f.errorString() : QStringLiteral("The work folder is missing.")),
                               {}, MsgIcon::Critical});
        return false;
    }
    return true;
}

void frmImportWiz::setBusy(bool busy)
{
    m_frame0->setEnabled(!busy);
    m_back->setEnabled(!busy);
    if (busy)
        m_next->setEnabled(false);
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

void frmImportWiz::startLoad()
{
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    auto cancel = m_cancel;
    const QString source = ImportPaths.SourcePath;
    const QString copy = ImportPaths.CopyPath;
    const QString schema = ImportPaths.WorkDir + QStringLiteral("Schema.ini");
    const QString name = ImportPaths.CopyName;
    const int width = int(AvailableFields.size());
    auto result = std::make_shared<ImportLoad>();
    QPointer<frmImportWiz> self(this);
    const std::function<void(int)> probe = loadProbe;
    // LoadTextSource ends a load whose allocation fails with its message, so nothing escapes the thread.
    m_loader = QThread::create([=] {
        *result = LoadTextSource(source, copy, schema, name, width, cancel.get(), [self, probe](int percent) {
            if (probe)
                probe(percent);
            QMetaObject::invokeMethod(
                qApp, [self, percent] { if (self && self->isLoading()) showProgress(percent); }, Qt::QueuedConnection);
        });
    });
    connect(m_loader, &QThread::finished, this, [this, result] {
        m_loader->deleteLater();
        m_loader = nullptr;
        showProgress(-1);
        setBusy(false);
        loadDone(*result);
    });
    setBusy(true);
    showProgress(0);
    m_loader->start();
}

void frmImportWiz::loadDone(const ImportLoad &load)
{
    QString error = load.error;
    if (load.ok) {
        try {
            m_importRs = load.table;
            PrepareGrid();
            ShowStep(2);
        } catch (const std::bad_alloc &) {
            m_importRs = {};
            m_grid.clear();
            m_model->gridChanged();
            error = QStringLiteral("There is not enough memory to show the file: %1").arg(ImportPaths.SourcePath);
        }
    }
    if (!load.ok && load.cancelled)
        error.clear();
    if (!error.isEmpty())
        interactive().message({error + QStringLiteral("\nUnable to import the file."), {}, MsgIcon::Exclamation});
    if (CurrentStep < 2)
        EnableNextButton();
    emit loadFinished();
}

void frmImportWiz::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && isLoading() && m_cancel) {
        m_cancel->store(true);
        return;
    }
    MdiChild::keyPressEvent(event);
}

void frmImportWiz::PrepareGrid()
{
    m_model->setIconKey(GridIconKey);
    m_model->setHeaders(AvailableFields, MaxLenFields);
    m_grid.reset(m_importRs);
    m_model->gridChanged();
    sizeColumns();
}

void frmImportWiz::PopolaGriglia()
{
    m_grid.refill();
    m_model->gridChanged();
    sizeColumns();
}

void frmImportWiz::sizeColumns()
{
    // The caption and a sample of rows set each width; measuring every row of a large file would stall.
    const QFontMetrics fm = m_lv->fontMetrics();
    const int sample = std::min(m_grid.rowCount(), 200);
    for (int c = 0; c < AvailableFields.size(); ++c) {
        int w = fm.horizontalAdvance(AvailableFields[c]) + 24;
        for (int r = 0; r < sample; ++r)
            w = std::max(w, fm.horizontalAdvance(m_grid.cell(r, c)) + 12);
        if (c == 0)
            w += 20;
        m_lv->setColumnWidth(c, std::min(w, 400));
    }
}

void frmImportWiz::gridSelectionChanged()
{
    m_grid.clearSelection();
    const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
    for (const QModelIndex &i : rows)
        m_grid.setSelected(i.row(), true);
    m_panel1->setText(rows.size() > 1 ? QStringLiteral("Selected items: %1").arg(rows.size()) : QString());
}

void frmImportWiz::cmdEdit()
{
    if (m_grid.rowCount() == 0)
        return;
    if (!m_editor) {
        m_editor = new frmImportEdit(window());
        m_editor->reloadSource = [this] { PopolaGriglia(); };
        connect(m_editor, &frmImportEdit::gridEdited, m_model, &TextGridModel::gridChanged);
    }
    m_editor->Campi = AvailableFields;
    m_editor->setGrid(&m_grid);
    m_editor->show();
    m_editor->Form_Activate();
}

void frmImportWiz::cmdBack()
{
    m_panel1->clear();
    if (CurrentStep == 2)
        ShowStep(0);
    if (CurrentStep == 0)
        EnableNextButton();
    if (m_editor)
        m_editor->hide();
}

bool frmImportWiz::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lv && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            cmdEdit();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            cmdRem();
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

void frmImportWiz::onClosing()
{
    if (m_cancel)
        m_cancel->store(true);
    showProgress(-1);
    delete m_editor;
    m_importRs = {};
    m_grid.clear();
}

void openImportWizard(QWidget *area)
{
    auto *wiz = new frmImportWiz;
    auto *mdi = qobject_cast<QMdiArea *>(area);
    if (mdi) {
        QMdiSubWindow *frame = mdi->addSubWindow(wiz);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
        mdi->setActiveSubWindow(frame);
    } else {
        wiz->setAttribute(Qt::WA_DeleteOnClose);
        wiz->show();
    }
}

} // namespace vl
