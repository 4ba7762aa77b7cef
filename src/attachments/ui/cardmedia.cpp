/*
 * Lists a card's media files in one list view and runs the commands on them. LoadMedia reads the
 * rows through MediaStore, finds icons for the files that are present and notes in m_missing the
 * ids of those that are not; the commands then take ids, names and folders back from the list
 * rows. Renaming and removing go to the database first and reach the list only if that succeeded.
 * Database work needs the global connection Cn, and m_lv is tested because the list can be gone
 * before this part.
 */
#include "attachments/ui/cardmedia.h"

#include "attachments/ui/mediaprogress.h"
#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/launchers.h"
#include "core/ui/itemlistview.h"
#include "platform/database/connection.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"
#include "platform/files/filefolders.h"
#include "winutil/clipboardfiles.h"
#include "winutil/fileicons.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPalette>

namespace vl {

namespace {

const QString Dummy = QStringLiteral("Dummy");

QString dbFailure(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// The order of the texts is the column order other methods rely on: selectedPath reads column 1 as
// the file and column 5 as the folder, and Rename_Media reads the title from column 0. An unknown
// size stays blank, so it is not taken for a file of zero bytes.
ItemListRow mediaListRow(const MediaRow &row, const QString &iconKey)
{
    ItemListRow r;
    r.id = row.id;
    r.texts = {row.title, row.file,       row.sizeKnown ? FormatSize12(row.size) : QString(),
               row.type,  row.volumeName, row.folder};
    r.icon = row.present ? iconKey : Dummy;
    if (!row.present)
        r.color = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    // Cells count from 0, so cell 4 puts the drive picture beside the volume name. The resize
    // comes first, as index 4 needs five cells.
    r.cells.resize(5);
    r.cells[4].icon = row.volumeType;
    return r;
}

CardMedia::CardMedia(ICardContext &card, ItemListView *lv) : m_card(card), m_lv(lv)
{
    // These pictures have to go in before any file icon: LoadMedia keeps the first
    // FixedMediaImages entries and drops whatever follows them. "Dummy" must stay among them,
    // since rows without a file icon use that key.
    for (const char *key : {"Dummy", "Fixed", "Unrecognized", "Cd-Rom", "Ram-disk", "Network", "Removable"}) {
        const QString k = QString::fromLatin1(key);
        m_images.add(k, IconRegistry::icon(ImageList::ILMedia, k));
    }
    m_lv->setIconSize(QSize(16, 16));
    m_lv->listModel()->setIconProvider([this](const QString &key) { return m_images.icon(key); });
}

CardMedia::~CardMedia()
{
    // The list outlives its card's parts for a moment; it must not ask a part that is gone for pictures.
    if (m_lv)
        m_lv->listModel()->setIconProvider({});
}

int selectedListRow(const ItemListView *lv)
{
    if (!lv || !lv->hasSelection())
        return -1;
    // The current row need not be a selected one: Ctrl+click can deselect a row that stays current
    // while others remain selected. With rows 2 and 5 selected and row 3 current, the first entry
    // of selectedRows is taken.
    const QModelIndex current = lv->currentIndex();
    if (current.isValid() && lv->selectionModel()->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = lv->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool CardMedia::fillPanel(CardPanel panel)
{
    if (panel != CardPanel::Media)
        return false;
    LoadMedia();
    return true;
}

void CardMedia::LoadMedia()
{
    if (!m_lv || !Cn)
        return;
    QList<MediaRow> rows;
    try {
        rows = MediaStore(*Cn).MediaInLv(m_card.cardKind(), m_card.cardId());
    } catch (const std::exception &) {
        // An unreadable table lists nothing; the panel still shows.
    }
    // The file icons of the last fill go, the fixed pictures stay. Counting down keeps the indexes
    // still to visit valid while entries are removed.
    for (int i = m_images.count() - 1; i >= FixedMediaImages; --i)
        m_images.removeAt(i);
    // Rebuilt with each fill: it holds what was absent at that moment, so a file deleted later
    // passes as present until the next LoadMedia.
    m_missing.clear();
    QList<ItemListRow> list;
    list.reserve(rows.size());
    for (const MediaRow &r : rows) {
        QString key = Dummy;
        if (r.present) {
            FileShellInfo info;
            // A failed query or an icon index of 0 or less leaves the Dummy picture on the row.
            // Files with the same icon index share one key, so the picture is added only the first
            // time.
            if (queryFileInfo(MediaLocation(r.folder, r.file), info) && info.iconIndex > 0) {
                key = fileIconKey(info.iconIndex);
                if (IconKeyMissing(m_images, info.iconIndex))
                    m_images.add(key, info.icon);
            }
        } else {
            m_missing.insert(r.id);
        }
        list.append(mediaListRow(r, key));
    }
    // Held back so that rows, header and widths appear in one repaint. Header and widths come
    // after setRows because they depend on the new rows.
    m_lv->setUpdatesEnabled(false);
    m_lv->listModel()->setRows(list);
    writeHeader();
    m_lv->autoSizeColumns();
    m_lv->setUpdatesEnabled(true);
}

void CardMedia::writeHeader()
{
    m_lv->listModel()->setHeaderText(0, QStringLiteral("Media title (%1)").arg(m_lv->count()));
}

int CardMedia::selectedRow() const
{
    return selectedListRow(m_lv);
}

QString CardMedia::selectedPath() const
{
    const int r = selectedRow();
    if (r < 0)
        return {};
    const ItemListRow &row = m_lv->listModel()->row(r);
    return MediaLocation(row.text(5), row.text(1));
}

void CardMedia::importFiles(const QList<MediaFileRef> &files)
{
    if (!Cn || files.isEmpty())
        return;
    MediaImportResult result;
    {
        // The inner block ends the life of progress before the list is reloaded. On failure
        // finish() is called by hand, because the message appears while progress still exists.
        MediaProgress progress(int(files.size()));
        try {
            result = MediaStore(*Cn).importFiles(m_card.cardKind(), m_card.cardId(), files,
                                                 [&progress](int done, int) { progress.step(done); });
        } catch (const std::exception &e) {
            progress.finish();
            msgBox(QStringLiteral("The media files could not be added: %1\r\nNothing was added.").arg(dbFailure(e)),
                   MsgButtons::Ok, MsgIcon::Critical);
            return;
        }
    }
    LoadMedia();
    if (!result.refused.isEmpty()) {
        msgBox(QStringLiteral("These files were not added because their name or folder is longer than %1 "
                              "characters:\r\n\r\n%2")
                   .arg(MediaTextLimit)
                   .arg(result.refused.join(QStringLiteral("\r\n"))),
               MsgButtons::Ok, MsgIcon::Exclamation);
    }
}

void CardMedia::ImportMediaFromFile()
{
    QString folder;
    QStringList names;
    if (!SelectFiles(folder, names))
        return;
    QList<MediaFileRef> files;
    for (const QString &n : names) {
        // The dialog gives the folder with its separator only for the root.
        QString f = folder;
        // "/media/" becomes "/media", but a lone "/" is kept, since chopping it would leave an
        // empty folder.
        if (f.size() > 1 && f.endsWith(QLatin1Char('/')))
            f.chop(1);
        files.append({f, n});
    }
    importFiles(files);
}

void CardMedia::ImportMediaFromClipboard()
{
    QStringList paths;
    if (!GetClipboardFiles(paths))
        return;
    QList<MediaFileRef> files;
    for (const QString &p : paths)
        files.append(splitMediaPath(p));
    importFiles(files);
}

void CardMedia::Rename_Media()
{
    const int r = selectedRow();
    if (r < 0 || !Cn)
        return;
    const ItemListRow &row = m_lv->listModel()->row(r);
    const QString answer = OpenNewFormInputBox(
        QStringLiteral("Rename"), QStringLiteral("Rename Media"), QStringLiteral("Mediatitle"), MediaTextLimit,
        row.text(0), QStringLiteral("Rename"), QStringLiteral("Rename the selected media"), false);
    if (answer.isEmpty())
        return;
    try {
        if (!MediaStore(*Cn).rename(row.id, answer))
            return;
    } catch (const std::exception &e) {
        msgBox(QStringLiteral("The title could not be changed: %1").arg(dbFailure(e)), MsgButtons::Ok,
               MsgIcon::Critical);
        return;
    }
    // Only this one text is replaced, without reloading the list, and only after the store has
    // accepted the new title.
    m_lv->listModel()->setRowText(r, answer);
}

void CardMedia::Remove_Media()
{
    if (!m_lv || !m_lv->hasSelection() || !Cn)
        return;
    const MsgResult answer = msgBox(QStringLiteral("Do you want to remove the selected media?\r\n"
                                                   "Note: This will not affect the files itself. \r\n"
                                                   "Only database entries will be removed."),
                                    MsgButtons::OkCancel, MsgIcon::Question, QStringLiteral("Remove media"));
    if (answer != MsgResult::Ok)
        return;
    const QList<qint32> ids = m_lv->selectedIds();
    {
        MediaProgress progress(int(ids.size()));
        try {
            MediaStore(*Cn).remove(ids, [&progress](int done, int) { progress.step(done); });
        } catch (const std::exception &e) {
            progress.finish();
            msgBox(QStringLiteral("The media could not be removed: %1\r\nNothing was removed.").arg(dbFailure(e)),
                   MsgButtons::Ok, MsgIcon::Critical);
            return;
        }
    }
    // From the bottom up, because a removal shifts the rows below it: with rows 1 and 3 to go,
    // removing 3 first leaves row 1 where it was.
    for (int r = m_lv->count() - 1; r >= 0; --r)
        if (ids.contains(m_lv->listModel()->row(r).id))
            m_lv->listModel()->removeRowAt(r);
    writeHeader();
}

void CardMedia::Update_Media()
{
    if (!m_lv || !m_lv->hasSelection())
        return;
    QList<qint32> ids;
    QStringList folders;
    const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
    QList<int> ordered;
    for (const QModelIndex &i : rows)
        ordered.append(i.row());
    // selectedRows promises no order, so the row numbers are sorted to hand the form its entries
    // in list order. The two lists run in parallel: entry n of each belongs to the same row.
    std::sort(ordered.begin(), ordered.end());
    for (int r : ordered) {
        ids.append(m_lv->listModel()->row(r).id);
        folders.append(m_lv->listModel()->row(r).text(5));
    }
    if (OpenNewFormMediaPath(ids, folders))
        LoadMedia();
}

void CardMedia::OpenMediaFile()
{
    const int r = selectedRow();
    if (r < 0 || m_missing.contains(m_lv->listModel()->row(r).id))
        return;
    ShellRun(selectedPath());
}

void CardMedia::ExploreMedia()
{
    const int r = selectedRow();
    if (r < 0)
        return;
    QString folder = m_lv->listModel()->row(r).text(5);
    const QString shown = MediaLocation(folder, QString());
    // m_missing is not asked here, so the folder can be opened even if the file itself is gone. It
    // must be an absolute path that exists; otherwise the message names the location.
    if (folder.startsWith(QLatin1Char('/')) && FolderExists(folder)) {
        ShellOpen(folder);
        return;
    }
    msgBox(QStringLiteral("The following location: \r\n\r\n%1\r\n\r\nis not available.").arg(shown), MsgButtons::Ok,
           MsgIcon::Critical);
}

void CardMedia::ShowMediaProperties()
{
    const int r = selectedRow();
    if (r < 0 || m_missing.contains(m_lv->listModel()->row(r).id))
        return;
    ShowFileProperties(selectedPath());
}

bool CardMedia::runCardCommand(const CardCommandCall &call)
{
    // True means the command belongs to this part, even if it did nothing, for instance without a
    // selection.
    switch (call.command) {
    case CardCommand::ImportMediaFromFile:
        ImportMediaFromFile();
        return true;
    case CardCommand::ImportMediaFromClipboard:
        ImportMediaFromClipboard();
        return true;
    case CardCommand::Rename_Media:
        Rename_Media();
        return true;
    case CardCommand::Remove_Media:
        Remove_Media();
        return true;
    case CardCommand::Update_Media:
        Update_Media();
        return true;
    case CardCommand::OpenMediaFile:
        OpenMediaFile();
        return true;
    case CardCommand::ExploreMedia:
        ExploreMedia();
        return true;
    case CardCommand::ShowMediaProperties:
        ShowMediaProperties();
        return true;
    default:
        return false;
    }
}

void CardMedia::addToState(CardState &state) const
{
    const int r = selectedRow();
    state.hasSelectedMedia = r >= 0;
    // The test r >= 0 has to stay first, as it keeps row() from being called with -1.
    state.selectedMediaGhosted = r >= 0 && m_missing.contains(m_lv->listModel()->row(r).id);
}

std::unique_ptr<ICardPart> makeMediaCardPart(ICardContext &card)
{
    // The list must already be in the card's widget tree. The part only points to it; the caller
    // owns the part.
    if (!card.cardWidget())
        return nullptr;
    auto *lv = card.cardWidget()->findChild<ItemListView *>(QStringLiteral("LV5"));
    if (!lv)
        return nullptr;
    return std::make_unique<CardMedia>(card, lv);
}

} // namespace vl
