/*
 * Edits the personages of a work in a list widget and stores them together. The widget is the
 * working copy and m_storedPers the state last loaded; RefreshApplyState compares the two. Rows
 * carry their stored id, or 0 when they were added since, and ListedPersonages turns them back
 * into records for comparing and saving.
 */
#include "works/ui/frmnewcomposition.h"

#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/launchers.h"
#include "core/windowplacement.h"
#include "items/savefailure.h"
#include "platform/desktop/iinteractive.h"
#include "winutil/clscommondialog.h"
#include "works/ui/frmimportpers.h"

#include <QListWidget>
#include <QPushButton>
#include <stdexcept>

namespace vl {

void frmNewComposition::AddPersonageItem(const QString &name, qint32 id)
{
    auto *item = new QListWidgetItem(IconRegistry::icon(ImageList::IL16, QStringLiteral("Pers")), name);
    item->setData(Qt::UserRole, id);
    m_pers->addItem(item);
}

void frmNewComposition::LoadPersonageList()
{
    m_pers->clear();
    m_storedPers.clear();
    if (IdWork != 0) {
        try {
            m_storedPers = WorkData::LoadPersonages(*Cn, IdWork);
        } catch (const std::exception &) {
            // A failed query is treated like a work without personages, so the widget and the
            // comparison list agree and nothing looks pending.
            m_storedPers.clear();
        }
    }
    for (const NamedId &p : std::as_const(m_storedPers))
        AddPersonageItem(p.name, p.id);
    RefreshPersonageButtons();
}

QList<NamedId> frmNewComposition::ListedPersonages() const
{
    QList<NamedId> out;
    for (int i = 0; i < m_pers->count(); ++i)
        out << NamedId{m_pers->item(i)->data(Qt::UserRole).toInt(), m_pers->item(i)->text()};
    return out;
}

void frmNewComposition::RefreshPersonageButtons()
{
    m_persEdit->setEnabled(m_pers->count() > 0);
    m_persRemove->setEnabled(m_pers->count() > 0);
}

void frmNewComposition::AddPersonage()
{
    const QString name =
        OpenNewFormInputBox(QStringLiteral("Add"), QStringLiteral("New personage"), QStringLiteral("Personage name"),
                            100, {}, QStringLiteral("Pers"), QStringLiteral("Add a new personage"), false);
    if (name.isEmpty())
        return;
    AddPersonageItem(name, 0);
    RefreshPersonageButtons();
    RefreshApplyState();
}

void frmNewComposition::RenamePersonage()
{
    QListWidgetItem *item = m_pers->currentItem();
    // With extended selection the current item can be unselected, for instance after a Ctrl+click;
    // such a row is not renamed.
    if (!item || !item->isSelected())
        return;
    const QString name = OpenNewFormInputBox(QStringLiteral("Rename"), QStringLiteral("Rename personage"),
                                             QStringLiteral("Personage name"), 100, item->text(),
                                             QStringLiteral("Pers"), QStringLiteral("Rename personage"), false);
    if (name.isEmpty())
        return;
    // The item keeps its id, so a stored personage is saved under its new name with the same id.
    item->setText(name);
    RefreshApplyState();
}

void frmNewComposition::RemovePersonages()
{
    // Runs from the end because takeItem moves the later rows up: going forward, removing row 1
    // would put row 2 in its place and the loop would step over it. takeItem also hands ownership
    // to the caller, hence the delete.
    for (int i = m_pers->count() - 1; i >= 0; --i)
        if (m_pers->item(i)->isSelected())
            delete m_pers->takeItem(i);
    RefreshPersonageButtons();
    RefreshApplyState();
}

void frmNewComposition::ImportPersonagesFromFile()
{
    clsCommonDialog dlg;
    dlg.Parent = this;
    dlg.setDialogTitle(QStringLiteral("Import personages"));
    dlg.InitDir = GetLastDir(QStringLiteral("Pers"));
    dlg.Filter = QStringLiteral("Text file (*.txt)|*.txt");
    if (!dlg.ShowOpen() || dlg.Filename.isEmpty())
        return;
    SetLastDir(QStringLiteral("Pers"), dlg.Filename);
    const std::optional<QStringList> chosen = openImportPersonages(this, dlg.Filename);
    if (chosen) {
        // Names are compared exactly, including case. Accepted names join the list at once, so a
        // name that occurs twice among the chosen ones is added once.
        for (const QString &name : *chosen) {
            bool listed = false;
            for (int i = 0; i < m_pers->count() && !listed; ++i)
                listed = m_pers->item(i)->text() == name;
            if (!listed)
                AddPersonageItem(name, 0);
        }
        RefreshPersonageButtons();
    }
    RefreshApplyState();
}

bool frmNewComposition::SavePersonages()
{
    try {
        WorkData::SavePersonages(*Cn, IdWork, ListedPersonages());
    } catch (const std::exception &e) {
        ReportSaveFailure(e);
        return false;
    }
    // Reading back replaces the 0 ids of new rows with stored ones and renews the list that later
    // edits are compared with.
    LoadPersonageList();
    return true;
}

} // namespace vl
