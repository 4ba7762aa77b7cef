// The first step's choices: the data type, the mapping of the file's columns to fields, the source and the
// delimiter.
#include "import/ui/importsourcestep.h"

#include "core/iconregistry.h"
#include "core/windowplacement.h"
#include "import/importfields.h"
#include "import/ui/frmbreakup.h"
#include "import/ui/importwizwidgets.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vl {

using importwiz::makeButton;

namespace {

// Extended selection lets several fields be marked and moved between the lists in one click.
QListWidget *mappingList(QWidget *parent, const QString &name)
{
    auto *lv = new QListWidget(parent);
    lv->setObjectName(name);
    lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return lv;
}

// Enabling and colour change together here, so a box that takes no input is also drawn in the
// button colour.
void setBoxColour(QLineEdit *box, bool enabled)
{
    box->setEnabled(enabled);
    box->setBackgroundRole(enabled ? QPalette::Base : QPalette::Button);
}

// The data type's fields and their widths; a type without fields keeps the lists as they were.
void loadFieldTables(qint16 tipo, QStringList &fields, QList<qint16> &maxLens)
{
    const QList<ImportField> all = ImportFields(tipo);
    if (all.isEmpty())
        return;
    // Cleared and filled together, so the same index in both lists means the same field:
    // maxLens[3] is the width of fields[3].
    fields.clear();
    maxLens.clear();
    for (const ImportField &f : all) {
        fields << f.name;
        maxLens << f.maxLen;
    }
}

// The first field is always mapped; the others wait in the list of the available ones.
void fillFieldLists(const QStringList &fields, QListWidget *available, QListWidget *mapped)
{
    // Each item carries its field's number in UserRole, and that number, not the text or the row,
    // identifies the field as it moves between the lists. Three fields A, B, C give B(1) and C(2)
    // as available and A(0) as mapped. Items are appended, so callers clear both lists first.
    for (int i = 1; i < fields.size(); ++i) {
        auto *item = new QListWidgetItem(fields[i], available);
        item->setData(Qt::UserRole, i);
    }
    if (!fields.isEmpty()) {
        auto *item = new QListWidgetItem(fields[0], mapped);
        item->setData(Qt::UserRole, 0);
    }
}

} // namespace

// Builds the controls, sets their first state and only then connects them, so the setup itself
// triggers none of the handlers.
ImportSourceStep::ImportSourceStep(QWidget *parent) : QWidget(parent)
{
    QWidget *frame = this;
    auto *g = new QGridLayout(frame);
    g->setContentsMargins(0, 6, 0, 0);
    auto *typeLabel = new QLabel(QStringLiteral("Type of data:"), frame);
    m_ic1 = new QComboBox(frame);
    m_ic1->setObjectName(QStringLiteral("IC1"));
    for (const ImportDataType &t : ImportDataTypes())
        m_ic1->addItem(IconRegistry::icon(ImageList::IL16, t.iconKey), t.caption);
    // A combo box selects its first entry when it is filled; -1 takes that back, so that the user
    // has to choose a type.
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
    // The path is not typed in but comes through setSourceFile, which keeps this text and
    // m_sourcePath the same.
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
    auto *group = new QButtonGroup(frame);
    // The ids are the index that delimiterOptionClicked receives: 0 for tab, 1 for custom.
    group->addButton(m_optTab, 0);
    group->addButton(m_optCustom, 1);
    m_txtDelimiter = new QLineEdit(frame);
    m_txtDelimiter->setObjectName(QStringLiteral("txtDelimiter"));
    // One character at most. A double quote can still be typed; it turns red below and
    // isComplete() refuses it.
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

    // Fires on a change of index, so picking the type already shown leaves the mapping as it is.
    connect(m_ic1, &QComboBox::currentIndexChanged, this, [this](int i) { dataTypeChosen(i); });
    // clicked answers the user alone. With toggled, the setChecked(false) in dataTypeChosen would
    // run worklistClicked as well and drop the chosen file.
    connect(m_checkAllmusic, &QCheckBox::clicked, this, [this](bool on) { worklistClicked(on); });
    connect(m_listAdd, &QPushButton::clicked, this, [this] { cmdListAdd(); });
    connect(m_listRem, &QPushButton::clicked, this, [this] { cmdListRem(); });
    // One handler serves both buttons, with d as the direction: 0 up, 1 down. The mapping is fixed
    // in worklist mode, so the click then does nothing.
    for (int d : {0, 1})
        connect(d == 0 ? m_up : m_down, &QPushButton::clicked, this, [this, d] {
            if (m_worklistMode)
                return;
            MoveMappedField(d);
            m_lv2->setFocus();
        });
    connect(m_cmdFile, &QPushButton::clicked, this, [this] { ChooseSourceFile(); });
    connect(m_cmdNotepad, &QPushButton::clicked, this, [this] {
        if (!m_worklistMode)
            ShellOpen(m_txtFile->text());
    });
    connect(m_cmdBreakUp, &QPushButton::clicked, this, [this] {
        if (m_worklistMode)
            return;
        // The tool starts from the current path. When it reports success, its FilePath becomes the
        // source by the same route as a file picked in the dialog; otherwise the source stays.
        frmBreakUp tool(parentWidget());
        tool.FilePath = m_txtFile->text();
        tool.runModal();
        if (tool.RetBool())
            setSourceFile(tool.FilePath);
    });
    connect(m_txtFile, &QLineEdit::textChanged, this, [this] { fileTextChanged(); });
    // idClicked also answers the user alone, so the setChecked(true) in ResetDelimiterControls
    // does not come through here and that method sets the box itself.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { delimiterOptionClicked(id); });
    connect(m_txtDelimiter, &QLineEdit::textChanged, this, [this](const QString &t) {
        QPalette p = m_txtDelimiter->palette();
        p.setColor(QPalette::Text,
                   t == QLatin1String("\"") ? QColor(255, 0, 0) : palette().color(QPalette::WindowText));
        m_txtDelimiter->setPalette(p);
        emit changed();
    });
    // Nothing to read or break up before a type and a file are chosen.
    m_cmdNotepad->setEnabled(false);
    m_cmdFile->setEnabled(false);
    m_cmdBreakUp->setEnabled(false);
}

QString ImportSourceStep::fileText() const
{
    return m_txtFile->text();
}

// The position in the result is the column in the file and the value is the field's number. A
// mapped list showing fields 0, 3, 1 gives [0, 3, 1]: the file's second column holds field 3.
QList<int> ImportSourceStep::mappedColumns() const
{
    QList<int> tags;
    for (int k = 0; k < m_lv2->count(); ++k)
        tags << m_lv2->item(k)->data(Qt::UserRole).toInt();
    return tags;
}

bool ImportSourceStep::tabDelimited() const
{
    return m_optTab->isChecked();
}

// Empty while Tab is chosen, because both ways of returning to Tab clear the box.
QString ImportSourceStep::delimiter() const
{
    return m_txtDelimiter->text();
}

// Needs a source and a data type, and for a custom delimiter also one character other than the
// double quote. The text is not trimmed, so ";" and a single blank pass, while an empty box does
// not.
bool ImportSourceStep::isComplete() const
{
    bool on = !m_sourcePath.isEmpty() && m_tipo != 0;
    if (m_optCustom->isChecked())
        on = on && !m_txtDelimiter->text().isEmpty() && m_txtDelimiter->text() != QLatin1String("\"");
    return on;
}

// The path is stored before the text is set, because setText can send changed() through
// fileTextChanged, and a listener asking isComplete() must find the new path. The last changed()
// covers the case where the text was already the same and no textChanged came.
void ImportSourceStep::setSourceFile(const QString &path)
{
    m_sourcePath = path;
    m_txtFile->setText(path);
    emit changed();
}

// Clearing the text can send changed() while the old path is still there; the one at the end goes
// out with both empty, and isComplete() is then false.
void ImportSourceStep::clearSource()
{
    m_txtFile->clear();
    m_sourcePath.clear();
    emit changed();
}

// Cancelling leaves the earlier source in place. The folder is remembered only after a file was
// accepted.
void ImportSourceStep::ChooseSourceFile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Please select the file");
    request.initialDir = GetLastDir(QStringLiteral("List"));
    request.filter = m_worklistMode ? QStringLiteral("Velloran allmusic file (*.amwl)|*.amwl")
                                    : QStringLiteral("Text (*.txt)|*.txt");
    const FileDialogResult r = interactive().fileDialog(request);
    if (!r.accepted || r.files.isEmpty() || r.files.first().isEmpty())
        return;
    setSourceFile(r.files.first());
    SetLastDir(QStringLiteral("List"), m_sourcePath);
}

void ImportSourceStep::fileTextChanged()
{
    // A text of nothing but blanks counts as no file for these two buttons.
    const bool any = !m_txtFile->text().trimmed().isEmpty();
    m_cmdNotepad->setEnabled(any);
    m_cmdBreakUp->setEnabled(any);
    emit changed();
}

// Starts the mapping afresh for the new type, with its first field mapped, the rest available and
// the delimiter back to Tab. A file chosen earlier stays. The worklist tick is cleared before
// ResetDelimiterControls, which reads it.
void ImportSourceStep::dataTypeChosen(int index)
{
    if (index < 0)
        return;
    m_worklistMode = false;
    // The tick follows the mode, so a works choice never finds the box ticked over a text mapping.
    m_checkAllmusic->setChecked(false);
    // Type numbers follow the order of ImportDataTypes() and start at 1, which leaves 0 to mean no
    // type in isComplete().
    m_tipo = qint16(index + 1);
    m_checkAllmusic->setVisible(m_tipo == ImportTipo::Works);
    m_lv1->clear();
    m_lv2->clear();
    loadFieldTables(m_tipo, m_fields, m_maxLens);
    fillFieldLists(m_fields, m_lv1, m_lv2);
    m_cmdFile->setEnabled(m_tipo != 0);
    ResetDelimiterControls();
    emit changed();
}

// Ticking builds a fixed mapping from scratch and then locks it; unticking unlocks the lists but
// keeps the mapping they show. Either way the chosen file is dropped, since the two modes read
// different kinds of file.
void ImportSourceStep::worklistClicked(bool ticked)
{
    if (!ticked) {
        m_sourcePath.clear();
        m_txtFile->clear();
        m_worklistMode = false;
    } else {
        m_lv1->clear();
        m_lv2->clear();
        m_sourcePath.clear();
        m_txtFile->clear();
        loadFieldTables(m_tipo, m_fields, m_maxLens);
        fillFieldLists(m_fields, m_lv1, m_lv2);
        m_lv1->clearSelection();
        // These are rows of the available list, which starts at field 1, so rows 2, 4 and 5 hold
        // fields 3, 5 and 6. Together with the first field the mapping becomes 0, 3, 5, 6.
        for (int row : {2, 4, 5}) // "Year", "Catalog genre", "Global genre"
            if (QListWidgetItem *item = m_lv1->item(row))
                item->setSelected(true);
        // Must come before the mode is switched on, because cmdListAdd returns at once in worklist
        // mode.
        cmdListAdd();
        m_worklistMode = true;
    }
    ResetDelimiterControls();
    emit changed();
}

// Works in two passes: copies of the selected fields are appended to the mapped list in their
// order, then the originals are removed. Every move sets the delimiter back to Tab, as the number
// of mapped fields decides whether there is a choice at all.
void ImportSourceStep::cmdListAdd()
{
    if (m_worklistMode)
        return;
    for (int r = 0; r < m_lv1->count(); ++r) {
        const QListWidgetItem *item = m_lv1->item(r);
        if (item->isSelected()) {
            auto *copy = new QListWidgetItem(item->text(), m_lv2);
            copy->setData(Qt::UserRole, item->data(Qt::UserRole));
        }
    }
    // Runs from the bottom up so that a removal does not shift rows still to be looked at.
    // takeItem hands the item over to the caller, hence the delete.
    for (int r = m_lv1->count() - 1; r >= 0; --r)
        if (m_lv1->item(r)->isSelected())
            delete m_lv1->takeItem(r);
    // Selects the item that has become current, so that pressing the button again moves the next
    // field.
    if (QListWidgetItem *current = m_lv1->currentItem())
        current->setSelected(true);
    m_lv1->setFocus();
    ResetDelimiterControls();
}

// The mirror of cmdListAdd. Fields that come back are added at the end of the available list, not
// at their former place.
void ImportSourceStep::cmdListRem()
{
    if (m_worklistMode)
        return;
    // Field 0 stays mapped even when it is selected together with others.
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

// Moves one field by one place, even if several are selected; without a selection the current one
// is taken. A move past either end does nothing. Field 0 may move too, as it has to be mapped but
// not to come first. The number of fields does not change, so the delimiter is left alone.
void ImportSourceStep::MoveMappedField(int direction)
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
    // The target row still fits after the item is taken out: moving A down in A, B, C leaves B, C,
    // and inserting at 1 gives B, A, C.
    m_lv2->insertItem(to, taken);
    m_lv2->clearSelection();
    m_lv2->setCurrentItem(taken);
    taken->setSelected(true);
}

// Puts the format back to Tab with an empty, disabled box, and offers a choice only from two
// mapped fields up, since a single field has nothing to separate.
void ImportSourceStep::ResetDelimiterControls()
{
    // Reads the tick and not m_worklistMode, which is still false when cmdListAdd calls this from
    // worklistClicked. isVisibleTo tells whether the box would show within the parent, so the
    // answer holds even while the step itself is hidden.
    const bool worklist = m_checkAllmusic->isChecked() && m_checkAllmusic->isVisibleTo(parentWidget());
    const bool offered = !worklist && m_lv2->count() >= 2;
    m_lblDelimiter->setEnabled(offered);
    m_optTab->setEnabled(offered);
    m_optCustom->setEnabled(offered);
    m_optTab->setChecked(true);
    m_txtDelimiter->clear();
    setBoxColour(m_txtDelimiter, false);
}

// Going to Tab empties the box, so a character typed earlier does not come back when Custom is
// chosen again.
void ImportSourceStep::delimiterOptionClicked(int index)
{
    if (index == 0)
        m_txtDelimiter->clear();
    setBoxColour(m_txtDelimiter, index == 1);
    emit changed();
}

} // namespace vl
