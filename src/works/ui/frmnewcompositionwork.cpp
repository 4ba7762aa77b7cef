/*
 * Moves a work's own fields between the store and the first tab. ReadWork loads them into m_held,
 * shows them and keeps the shown texts as tags; WorkFieldsChanged compares the widgets with those
 * tags, and TypedFields lays the typed values over m_held for SaveWork. FillLists must have run
 * before, since selections are made by looking up ids in the lists. New main works and genres are
 * added from here too, without waiting for Apply.
 */
#include "works/ui/frmnewcomposition.h"

#include "core/globals.h"
#include "core/launchers.h"
#include "core/shareddata.h"
#include "items/cmit.h"
#include "items/savefailure.h"
#include "platform/desktop/iinteractive.h"
#include "items/ui/programitems.h"

#include <QComboBox>
#include <QLineEdit>
#include <stdexcept>

namespace vl {

void frmNewComposition::FillLists()
{
    auto fill = [](QComboBox *box, const QList<NamedId> &entries) {
        box->clear();
        for (const NamedId &e : entries)
            box->addItem(e.name, e.id);
        // QComboBox selects the first entry when one is added to an empty box, so the selection is
        // taken away again.
        box->setCurrentIndex(-1);
    };
    // The queries share one try: a failure at the catalog genres also skips the global genres,
    // while the keys below are still filled.
    try {
        m_cps->setText(WorkData::ComposerHeader(*Cn, IdCps));
        fill(m_cbo[0], WorkData::MainWorks(*Cn, IdCps));
        fill(m_cbo[1], WorkData::CatalogGenres(*Cn, IdCps));
        QList<NamedId> genres;
        for (const ItemComboEntry &e : ProgramItems().ElencoInComboEntries(5))
            genres << NamedId{e.id, e.text};
        fill(m_cbo[2], genres);
    } catch (const std::exception &) {
        // A list whose query failed stays empty.
    }
    QList<NamedId> keys;
    for (int i = 0; i < WKeyNames.size(); ++i)
        keys << NamedId{i + 1, WKeyNames.at(i)};
    fill(m_cbo[3], keys);
}

void frmNewComposition::ReadWork()
{
    if (IdWork == 0)
        return;
    try {
        if (const auto f = WorkData::LoadWork(*Cn, IdWork))
            m_held = *f;
    } catch (const std::exception &) {
        return;
    }
    const std::array<QString, 4> texts = {m_held.title, m_held.subTitle, m_held.number, m_held.year};
    // The tag records the text as loaded and is the baseline for WorkFieldsChanged.
    for (size_t i = 0; i < 4; ++i) {
        m_txt[i]->setText(texts[i]);
        m_txtTag[i] = texts[i];
    }
    SelectById(m_cbo[0], m_held.mainWorkId);
    SelectById(m_cbo[1], m_held.cpsGenreId);
    SelectById(m_cbo[2], m_held.genreId);
    SelectById(m_cbo[3], m_held.keyId);
    LoadDescription();
}

void frmNewComposition::SelectById(QComboBox *list, qint32 id)
{
    const size_t i = size_t(std::find(m_cbo.begin(), m_cbo.end(), list) - m_cbo.begin());
    if (id == 0) {
        list->setCurrentIndex(-1);
        m_cboTag[i].clear();
        return;
    }
    const int at = list->findData(id);
    // An id missing from the list gets an empty tag, so it does not count as a change. With
    // mainWorkId 42 and no such entry, the list shows nothing and TypedFields still returns 42.
    if (at < 0) {
        list->setCurrentIndex(-1);
        m_cboTag[i].clear();
        return;
    }
    list->setCurrentIndex(at);
    m_cboTag[i] = list->currentText();
}

void frmNewComposition::ClearWorkFields()
{
    for (QLineEdit *t : m_txt)
        t->clear();
    m_cbo[0]->setCurrentIndex(-1);
    m_cbo[1]->setCurrentIndex(-1);
}

bool frmNewComposition::WorkFieldsChanged() const
{
    for (size_t i = 0; i < 4; ++i)
        if (m_cbo[i]->currentText() != m_cboTag[i])
            return true;
    for (size_t i = 0; i < 4; ++i)
        if (m_txt[i]->text() != m_txtTag[i])
            return true;
    return false;
}

WorkFields frmNewComposition::TypedFields() const
{
    // Starting from m_held keeps the values that have no widget on this tab, such as the
    // description id.
    WorkFields f = m_held;
    f.title = m_txt[0]->text();
    f.subTitle = m_txt[1]->text();
    f.number = m_txt[2]->text();
    f.year = m_txt[3]->text();
    // A list that shows no entry keeps the id the work had.
    auto id = [](const QComboBox *box, qint32 held) {
        return box->currentIndex() >= 0 ? box->currentData().toInt() : held;
    };
    f.mainWorkId = id(m_cbo[0], m_held.mainWorkId);
    f.cpsGenreId = id(m_cbo[1], m_held.cpsGenreId);
    f.genreId = id(m_cbo[2], m_held.genreId);
    f.keyId = id(m_cbo[3], m_held.keyId);
    return f;
}

bool frmNewComposition::SaveWork()
{
    const WorkFields f = WorkData::Trimmed(TypedFields());
    const bool hasPersonages = !m_storedPers.isEmpty();
    qint32 newId = IdWork;
    try {
        if (IdWork != 0) {
            // A false result is turned into an exception so that it takes the same path as a
            // database error, caught just below.
            if (!WorkData::UpdateWork(*Cn, IdWork, IdCps, f, hasPersonages))
                throw std::runtime_error("The work is no longer in the catalogue.");
        } else {
            newId = WorkData::InsertWork(*Cn, IdCps, f, hasPersonages);
        }
    } catch (const std::exception &e) {
        ReportSaveFailure(e);
        return false;
    }
    // Reached only after a successful store, so a failed insert leaves the editor on a new work.
    // The reload then shows the values as stored and renews the tags, which lets ApplyTab switch
    // Apply off.
    IdWork = newId;
    IsChanged = true;
    setWindowTitle(QStringLiteral(" Edit work"));
    ReadWork();
    LoadPersonageList();
    return true;
}

void frmNewComposition::AddComposerEntry(int list)
{
    const bool main = list == 0;
    QComboBox *box = m_cbo[size_t(list)];
    // A duplicate name leads back to the prompt; an empty name, a success or a failed store ends
    // the loop.
    for (;;) {
        const QString name = OpenNewFormInputBox(
            QStringLiteral("Add"), main ? QStringLiteral("New Main work") : QStringLiteral("New catalog genre"),
            main ? QStringLiteral("MainWork name") : QStringLiteral("Genre name"), main ? 250 : 100, {},
            QStringLiteral("Catalog"),
            main ? QStringLiteral("Add a new main work") : QStringLiteral("Add a new catalog genre"), false);
        if (name.isEmpty())
            return;
        bool duplicate = false;
        for (int i = 0; i < box->count() && !duplicate; ++i)
            duplicate = box->itemText(i) == name;
        if (duplicate) {
            msgBox(name + QStringLiteral(" is already in archive!"), MsgButtons::Ok, MsgIcon::Exclamation,
                   QStringLiteral("Duplicate record"));
            continue;
        }
        try {
            const qint32 id =
                main ? WorkData::AddMainWork(*Cn, IdCps, name) : WorkData::AddCatalogGenre(*Cn, IdCps, name);
            box->addItem(name, id);
            box->setCurrentIndex(box->count() - 1);
        } catch (const std::exception &e) {
            ReportSaveFailure(e);
        }
        return;
    }
}

void frmNewComposition::AddGlobalGenre()
{
    CMIT services = ProgramItems();
    const qint32 id = services.AggiungiItem(5, false);
    if (id < 1)
        return;
    m_cbo[2]->blockSignals(true);
    // Signals are blocked because clearing and refilling would run RefreshApplyState for passing
    // selections. The selection is set to -1 before they return, so that choosing the new entry
    // counts as a change even when it is the first in the list.
    m_cbo[2]->clear();
    for (const ItemComboEntry &e : services.ElencoInComboEntries(5))
        m_cbo[2]->addItem(e.text, e.id);
    m_cbo[2]->setCurrentIndex(-1);
    m_cbo[2]->blockSignals(false);
    m_cbo[2]->setCurrentIndex(m_cbo[2]->findData(id));
    RefreshApplyState();
}

} // namespace vl
