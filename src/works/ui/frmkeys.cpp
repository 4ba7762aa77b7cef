/*
 * Loads the key names of one language into a list, lets the user rename them in place, and saves
 * on OK if something changed. m_loaded keeps the names as they were read, for the comparison on
 * OK, while each row also remembers its own last accepted name. The list signals changes made by
 * code as well as by the user, so m_filling is raised whenever the code itself writes to a row.
 * The caller sets Id before running the dialog.
 */
#include "works/ui/frmkeys.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "items/savefailure.h"
#include "platform/values/twips.h"
#include "works/wkeysdata.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace vl {

namespace {
// The row's last accepted name, replaced after each edit, unlike m_loaded, which stays as read.
// Qt::UserRole itself holds the key's id.
constexpr int LoadedNameRole = Qt::UserRole + 1;
}

frmKeys::frmKeys(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmKeys"), true)
{
    makeFixed(2655, 4725);
    setHelpTopic(HelpContext::KeysEditor);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame"));
    frame->setGeometry(twipsToPx(120), 0, twipsToPx(2415), twipsToPx(4155));
    m_list = new QTreeWidget(frame);
    m_list->setObjectName(QStringLiteral("LV"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::SelectedClicked);
    m_list->setStyleSheet(QStringLiteral("QTreeWidget::item { border-bottom: 1px solid palette(mid); }"));
    m_list->setGeometry(twipsToPx(30), twipsToPx(130), twipsToPx(2415 - 60), twipsToPx(4155 - 170));
    m_list->setColumnWidth(0, m_list->width() - twipsToPx(300));
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { itemEdited(item); });
    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOk"));
    okButton->setGeometry(twipsToPx(120), twipsToPx(4260), twipsToPx(1125), twipsToPx(345));
    // Without this, Qt's dialog could turn Enter in the list into a press of a button.
    okButton->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(twipsToPx(1380), twipsToPx(4260), twipsToPx(1125), twipsToPx(345));
    cancel->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void frmKeys::onLoad()
{
    setWindowTitle(QStringLiteral(" Edit the keys"));
    try {
        m_loaded = WKeysData::Load(*Cn, Id);
    } catch (const std::exception &) {
        // A failed load is handled like a language without keys: the list stays empty.
        m_loaded.clear();
    }
    // Setting data and flags on a row already in the tree emits itemChanged, which would send
    // half-filled rows through itemEdited.
    m_filling = true;
    for (const NamedId &k : std::as_const(m_loaded)) {
        auto *item = new QTreeWidgetItem(m_list, {k.name});
        item->setData(0, Qt::UserRole, k.id);
        item->setData(0, LoadedNameRole, k.name);
        // Tree items are not editable by default, and the edit triggers have no effect without
        // this flag.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_filling = false;
}

// Settles a finished edit by passing the typed text and the previous name to EditedName and
// writing the result back. If "A" is renamed to "B" and then emptied, the row returns to "B", not
// to "A".
void frmKeys::itemEdited(QTreeWidgetItem *item)
{
    if (m_filling)
        return;
    // The name before this edit: an empty edit keeps it.
    const QString name = WKeysData::EditedName(item->text(0), item->data(0, LoadedNameRole).toString());
    // setText and setData emit itemChanged again; the flag stops this method from calling itself.
    m_filling = true;
    item->setText(0, name);
    item->setData(0, LoadedNameRole, name);
    m_filling = false;
}

// Pairs each row's text with the id stored at loading, so a renamed key is still matched to its
// record.
QList<NamedId> frmKeys::listed() const
{
    QList<NamedId> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        out << NamedId{item->data(0, Qt::UserRole).toInt(), item->text(0)};
    }
    return out;
}

// With nothing changed, the dialog closes without touching the database and RetBool stays false.
// If saving fails, it stays open with the edits intact, so the user can try again or cancel.
void frmKeys::ok()
{
    const QList<NamedId> names = listed();
    if (!WKeysData::Changed(m_loaded, names).isEmpty()) {
        try {
            // The whole list is passed on; Changed only decides whether to save at all.
            WKeysData::Save(*Cn, names);
        } catch (const std::exception &e) {
            ReportSaveFailure(e);
            return;
        }
        RetBool = true;
    }
    accept();
}

bool openKeysEditor(QWidget *owner, qint32 language)
{
    frmKeys dlg(owner);
    // Must be set before the modal run, as onLoad reads it to choose the names.
    dlg.Id = language;
    dlg.runModal();
    return dlg.RetBool;
}

} // namespace vl
