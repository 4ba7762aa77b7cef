// The first step's choices: the data type, the mapping of the file's columns to fields, and the delimiter.
#include "import/ui/frmimportwiz.h"

#include "import/importfields.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace vl {

namespace {

// The background role follows the state, so a disabled box takes the colour of a button face
// instead of that of an entry field.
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
    for (int i = 1; i < fields.size(); ++i) {
        auto *item = new QListWidgetItem(fields[i], available);
        // The field's index travels with the item through both lists, because its row stops
        // matching the field as soon as items are moved. Index 0 also marks the field that
        // cmdListRem must keep.
        item->setData(Qt::UserRole, i);
    }
    if (!fields.isEmpty()) {
        auto *item = new QListWidgetItem(fields[0], mapped);
        item->setData(Qt::UserRole, 0);
    }
}

} // namespace

void frmImportWiz::dataTypeChosen(int index)
{
    if (index < 0)
        return;
    WorklistMode = false;
    // The tick follows the mode, so a works choice never finds the box ticked over a text mapping.
    m_checkAllmusic->setChecked(false);
    // The types count from 1 and the rows from 0: the first choice, index 0, gives Tipo 1.
    Tipo = qint16(index + 1);
    m_checkAllmusic->setVisible(Tipo == ImportTipo::Works);
    m_lv1->clear();
    m_lv2->clear();
    loadFieldTables(Tipo, AvailableFields, MaxLenFields);
    fillFieldLists(AvailableFields, m_lv1, m_lv2);
    m_cmdFile->setEnabled(Tipo != 0);
    ResetDelimiterControls();
    EnableNextButton();
}

// Ticking drops the chosen file and replaces the mapping with a fixed one; unticking drops the
// file but leaves the mapping for the user to change.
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
        loadFieldTables(Tipo, AvailableFields, MaxLenFields);
        fillFieldLists(AvailableFields, m_lv1, m_lv2);
        m_lv1->clearSelection();
        // The first field is not in this list, so row r of the fresh list holds field r + 1: rows
        // 2, 4 and 5 are fields 3, 5 and 6, and the mapping becomes 0, 3, 5, 6. A shorter list
        // simply yields fewer.
        for (int row : {2, 4, 5}) // "Year", "Catalog genre", "Global genre"
            if (QListWidgetItem *item = m_lv1->item(row))
                item->setSelected(true);
        cmdListAdd();
        // The mode is set only after cmdListAdd, which returns at once while it is on.
        WorklistMode = true;
    }
    ResetDelimiterControls();
    EnableNextButton();
}

// The first pass copies the selected items in list order, so they keep that order in the mapping;
// the second removes them.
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
    // Going from the bottom up keeps the rows still to be visited in place: with 2, 4 and 5
    // selected, 5 goes first and 2 and 4 keep their numbers. takeItem hands over ownership, hence
    // the delete.
    for (int r = m_lv1->count() - 1; r >= 0; --r)
        if (m_lv1->item(r)->isSelected())
            delete m_lv1->takeItem(r);
    // Selecting the current item lets repeated presses move one field after another.
    if (QListWidgetItem *current = m_lv1->currentItem())
        current->setSelected(true);
    m_lv1->setFocus();
    ResetDelimiterControls();
}

void frmImportWiz::cmdListRem()
{
    if (WorklistMode)
        return;
    // Field 0 stays mapped even when it is selected together with others.
    const auto removable = [](const QListWidgetItem *item) {
        return item->isSelected() && item->data(Qt::UserRole).toInt() != 0;
    };
    for (int r = 0; r < m_lv2->count(); ++r) {
        const QListWidgetItem *item = m_lv2->item(r);
        if (removable(item)) {
            // A returned field is appended at the end of the available list, not put back at its
            // former row.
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

// Direction 0 moves up and any other value down. One item moves per call, and a move past either
// end is ignored.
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
    // The target is right after the removal too: moving B down in A, B, C gives i = 1 and to = 2;
    // taking B leaves A, C, and inserting at 2 gives A, C, B.
    m_lv2->insertItem(to, taken);
    m_lv2->clearSelection();
    m_lv2->setCurrentItem(taken);
    taken->setSelected(true);
}

// Every call goes back to the tab and empties the custom delimiter, so a change of the mapping
// discards what was typed. A delimiter is offered only from two mapped columns up, as a single
// column has nothing to separate.
void frmImportWiz::ResetDelimiterControls()
{
    // The box is read instead of WorklistMode, which is still off when worklistClicked reaches
    // this through cmdListAdd. isVisibleTo also gives the right answer while the wizard itself is
    // not shown.
    const bool worklist = m_checkAllmusic->isChecked() && m_checkAllmusic->isVisibleTo(this);
    const bool offered = !worklist && m_lv2->count() >= 2;
    m_lblDelimiter->setEnabled(offered);
    m_optTab->setEnabled(offered);
    m_optCustom->setEnabled(offered);
    m_optTab->setChecked(true);
    m_txtDelimiter->clear();
    setBoxColour(m_txtDelimiter, false);
}

// Index 0 is the tab and 1 the custom delimiter, the only choice that opens the text box.
void frmImportWiz::delimiterOptionClicked(int index)
{
    if (index == 0)
        m_txtDelimiter->clear();
    setBoxColour(m_txtDelimiter, index == 1);
    EnableNextButton();
}

} // namespace vl
