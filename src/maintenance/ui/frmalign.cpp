/*
 * Builds the dialog that compares an attachment table with its data folder and removes what is
 * left over on either side. Choosing a kind loads both the records and the folder's files;
 * choosing an action then lists the orphans of one side by comparing the two. Remove works on the
 * rows shown, and afterwards the changed side is loaded and listed again. The members m_kind,
 * m_folder, m_records, m_files and m_folderProblem are shared by all these steps, so a kind must
 * be chosen before anything is listed or removed.
 */
#include "maintenance/ui/frmalign.h"

#include "core/datafolderowner.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/pictureexport.h"
#include "core/ui/headerband.h"
#include "core/ui/itemlistview.h"
#include "core/ui/waitcursor.h"
#include "maintenance/datafiles.h"
#include "platform/database/dberror.h"
#include "platform/desktop/iinteractive.h"
#include "platform/values/twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vl {

namespace {

QRect twipsRect(int l, int t, int w, int h)
{
    return QRect(twipsToPx(l), twipsToPx(t), twipsToPx(w), twipsToPx(h));
}

// Abort, Retry or Ignore for one file; the title names the operation.
MsgResult fileFailure(const QString &text, const QString &title, MsgIcon icon = MsgIcon::Critical)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.icon = icon;
    r.buttons = MsgButtons::AbortRetryIgnore;
    // The second button is Retry, so Enter repeats the attempt instead of giving up or skipping
    // the file.
    r.defaultButton = 2;
    return interactive().message(r);
}

} // namespace

frmAlign::frmAlign(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmAlign"), true)
{
    makeFixed(7000, 6200);
    setWindowTitle(QStringLiteral(" Align files / records"));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Align")));
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    m_band->setGeometry(twipsRect(0, 0, 7000, 700));
    m_band->setIconKey(QStringLiteral("Align"));
    m_band->setTitle(QStringLiteral("Align files / records"));
    m_band->setHint(QStringLiteral("Resolve differences between files and records."));

    // Builds two rows 420 twips apart, the combos at 840 and 1260. The index means different
    // things in the two arrays: m_ic[0] chooses the kind and m_ic[1] the action, while m_txt[0]
    // shows the record count and m_txt[1] the file count.
    for (int i = 0; i < 2; ++i) {
        auto *ic = new QComboBox(this);
        ic->setObjectName(QStringLiteral("IC(%1)").arg(i));
        ic->setIconSize(QSize(16, 16));
        ic->setGeometry(twipsRect(120, 840 + i * 420, 2400, 330));
        m_ic.at(size_t(i)) = ic;
        auto *lbl = new QLabel(i == 0 ? QStringLiteral("Records:") : QStringLiteral("Files:"), this);
        lbl->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        lbl->setGeometry(twipsRect(2760, 880 + i * 420, 900, 300));
        auto *txt = new QLineEdit(this);
        txt->setObjectName(QStringLiteral("txtArr(%1)").arg(i));
        txt->setReadOnly(true);
        txt->setAlignment(Qt::AlignRight);
        txt->setGeometry(twipsRect(3660, 840 + i * 420, 1100, 330));
        m_txt.at(size_t(i)) = txt;
    }
    using Align::AttachmentKind;
    // chooseKind casts the list position straight to AttachmentKind, so this order must match the
    // values of the enum.
    for (const AttachmentKind k : {AttachmentKind::Images, AttachmentKind::Documents, AttachmentKind::Labels})
        m_ic[0]->addItem(IconRegistry::icon(ImageList::IL16, Align::info(k).entryIcon), Align::info(k).entry);
    m_ic[1]->addItem(IconRegistry::icon(ImageList::IL16, QStringLiteral("Database")), QStringLiteral("Orphan records"));
    m_ic[1]->addItem(IconRegistry::icon(ImageList::IL16, QStringLiteral("Folders")), QStringLiteral("Orphan files"));
    // A combo box selects its first entry by itself when it is filled, so the choice is cleared
    // after the entries are in.
    for (QComboBox *ic : m_ic)
        ic->setCurrentIndex(-1);
    // Opened by chooseKind once both sides are loaded, because an action has nothing to compare
    // before that.
    m_ic[1]->setEnabled(false);
    // activated comes from the user's choice and not from setCurrentIndex, so chooseKind and
    // chooseAction can set the index themselves without being called again.
    connect(m_ic[0], &QComboBox::activated, this, [this](int i) { chooseKind(i); });
    connect(m_ic[1], &QComboBox::activated, this, [this](int i) { chooseAction(i); });

    m_hidden = new QLabel(QStringLiteral("Warning! This may be OK!"), this);
    m_hidden->setObjectName(QStringLiteral("lblHidden"));
    m_hidden->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_hidden->setGeometry(twipsRect(120, 1700, 4600, 300));
    m_hidden->hide();

    m_lv = new ItemListView(this);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->listModel()->setColumnCount(1);
    m_lv->setGeometry(twipsRect(120, 2040, 4640, 3960));
    m_lv->setColumnWidth(0, twipsToPx(4000));

    const std::array<std::pair<const char *, const char *>, 3> buttons = {
        {{"cmdRemove", "Remove"}, {"cmdClose", "Close"}, {"cmdHelp", "Help"}}};
    std::array<QPushButton *, 3> b{};
    for (size_t k = 0; k < buttons.size(); ++k) {
        b[k] = new QPushButton(QString::fromLatin1(buttons[k].second), this);
        b[k]->setObjectName(QString::fromLatin1(buttons[k].first));
        // Push buttons in a dialog otherwise become automatic defaults, and Enter could press
        // Remove.
        b[k]->setAutoDefault(false);
    }
    b[0]->setGeometry(twipsRect(4880, 2040, 2000, 345));
    b[1]->setGeometry(twipsRect(5580, 5200, 1300, 345));
    b[2]->setGeometry(twipsRect(5580, 5640, 1300, 345));
    m_remove = b[0];
    m_remove->setEnabled(false);
    connect(b[0], &QPushButton::clicked, this, [this] { remove(); });
    connect(b[1], &QPushButton::clicked, this, [this] { reject(); });
    connect(b[2], &QPushButton::clicked, this, [this] { sendHelpKey(); });
    setHelpTopic(HelpContext::AlignFiles);
}

// Brings the list back to a state where nothing can be removed. Every choice and every listing
// starts here, and Remove is enabled again only by showEntries.
void frmAlign::resetList()
{
    m_lv->listModel()->clear();
    m_lv->listModel()->setHeaderText(0, QString());
    m_remove->setEnabled(false);
    m_hidden->hide();
}

void frmAlign::chooseKind(int index)
{
    m_ic[0]->setCurrentIndex(index);
    resetList();
    // Keeps the cast below within the three kinds.
    if (index < 0 || index > 2)
        return;
    m_kind = Align::AttachmentKind(index);
    m_folder = Align::folderOf(*m_kind, DataFolders);
    // Clears the earlier action, since its list belonged to the previous kind. No signal of a
    // user's choice follows, so nothing is listed until an action is picked.
    m_ic[1]->setCurrentIndex(-1);
    LoadAlignRecords();
    LoadAlignFiles();
    m_ic[1]->setEnabled(true);
    m_remove->setText(QStringLiteral("Remove"));
}

void frmAlign::chooseAction(int index)
{
    m_ic[1]->setCurrentIndex(index);
    resetList();
    // The listing functions dereference m_kind without asking, so this test has to stay in front
    // of them.
    if (!m_kind || index < 0)
        return;
    // A folder that cannot be seen is no empty one: every row would look orphaned (the lists say why).
    if (m_records.isEmpty() && m_files.isEmpty() && m_folderProblem.isEmpty())
        return;
    if (index == 0) {
        ListOrphanRecords();
        m_remove->setText(QStringLiteral("Remove orphan records"));
    } else {
        ListOrphanFiles();
        m_remove->setText(QStringLiteral("Remove orphan files"));
    }
}

void frmAlign::LoadAlignRecords()
{
    try {
        m_records = Align::loadRecords(*Cn, *m_kind);
        m_txt[0]->setText(QString::number(m_records.size()));
    } catch (const DbError &) {
        m_records.clear();
    }
}

void frmAlign::LoadAlignFiles()
{
    // The files and the problem come from one look at the folder and are replaced together, so
    // m_folderProblem describes the same moment as m_files.
    Align::Listing listed = Align::listFolder(*Cn, m_folder);
    m_files = std::move(listed.files);
    m_folderProblem = std::move(listed.problem);
    // An unreadable folder leaves the box blank, because a 0 would claim that the folder is empty.
    m_txt[1]->setText(m_folderProblem.isEmpty() ? QString::number(m_files.size()) : QString());
}

// Puts the number of orphans in the column header and enables Remove, but only when there are
// some. The red notices do not pass through here, so a list holding just a notice cannot be
// removed.
void frmAlign::showEntries(int count)
{
    if (count > 0) {
        m_lv->listModel()->setHeaderText(0, QString::number(count));
        m_remove->setEnabled(true);
    }
}

// Adds a notice instead of an entry: neither id nor tag is set, so the row names no record and no
// file.
void frmAlign::showRed(const QString &text)
{
    ItemListRow row;
    row.texts << text;
    row.color = QColor(255, 0, 0);
    m_lv->listModel()->appendRow(row);
}

void frmAlign::showFolderProblem()
{
    // The reason first: the column is narrower than most paths.
    showRed(QStringLiteral("The folder ") + m_folderProblem + QLatin1Char('.'));
    showRed(QDir::toNativeSeparators(m_folder));
}

// Lists the records for which no file was found. The tests run from the most to the least serious:
// a folder problem ends the listing first, because without a trusted file list any record could
// look orphaned.
void frmAlign::ListOrphanRecords()
{
    resetList();
    if (!m_folderProblem.isEmpty()) {
        showFolderProblem();
        return;
    }
    const Align::AttachmentKindInfo &k = Align::info(*m_kind);
    // More label records than files brings up the red warning that the difference may be in order.
    // The other kinds do not show it.
    if (*m_kind == Align::AttachmentKind::Labels && m_records.size() > m_files.size())
        m_hidden->show();
    if (m_records.isEmpty()) {
        showRed(QStringLiteral("No records"));
        return;
    }
    WaitCursorGuard wait;
    QList<Align::Record> orphans;
    // If the database refuses, orphans stays empty: no rows appear and Remove stays disabled.
    try {
        orphans = Align::orphanRecords(*Cn, *m_kind, m_records, m_files);
    } catch (const DbError &) {
    }
    const QString icon = m_files.isEmpty() ? QString() : k.iconKey;
    QList<ItemListRow> rows;
    rows.reserve(orphans.size());
    for (const Align::Record &r : orphans) {
        ItemListRow row;
        // RemoveOrphanRecords reads the ids back from the rows, so the id must be that of the
        // record shown.
        row.id = qint32(r.id);
        row.texts << r.title;
        row.icon = icon;
        rows.append(std::move(row));
    }
    m_lv->listModel()->setRows(rows);
    showEntries(int(rows.size()));
}

// Mirrors ListOrphanRecords for the other side, with one more condition: the folder must belong to
// this catalogue before any of its files is called an orphan.
void frmAlign::ListOrphanFiles()
{
    resetList();
    if (!m_folderProblem.isEmpty()) {
        showFolderProblem();
        return;
    }
    const Align::AttachmentKindInfo &k = Align::info(*m_kind);
    if (m_files.isEmpty()) {
        showRed(QStringLiteral("No files"));
        return;
    }
    // Another catalogue's newer files would look like orphans of this one.
    if (!DataFolderOwner::isOwn(*Cn, m_folder)) {
        showRed(QStringLiteral("Not this catalogue's folder: its files are not listed"));
        return;
    }
    WaitCursorGuard wait;
    const QStringList orphans = Align::orphanFiles(m_files, m_records);
    const QString icon = m_records.isEmpty() ? QString() : k.iconKey;
    QList<ItemListRow> rows;
    rows.reserve(orphans.size());
    for (const QString &name : orphans) {
        ItemListRow row;
        row.texts << name;
        // The tag carries the bare file name, which RemoveOrphanFiles and SaveOrphanFiles join
        // with m_folder later.
        row.tag = name;
        row.icon = icon;
        rows.append(std::move(row));
    }
    m_lv->listModel()->setRows(rows);
    showEntries(int(rows.size()));
}

void frmAlign::remove()
{
    // This method can also be called without the button, so the button's enabled state is asked
    // here as the sign that real entries are listed.
    if (!m_kind || !m_remove->isEnabled())
        return;
    if (m_ic[1]->currentIndex() == 0)
        RemoveOrphanRecords();
    else if (m_ic[1]->currentIndex() == 1)
        RemoveOrphanFiles();
}

void frmAlign::RemoveOrphanRecords()
{
    const QString name = Align::info(*m_kind).kindName;
    MessageRequest q;
    q.text = QStringLiteral("Do you want to delete the orphan %1 records from the database?").arg(name);
    q.title = QStringLiteral("Delete %1 records").arg(name);
    q.icon = MsgIcon::Question;
    q.buttons = MsgButtons::YesNo;
    // One Enter must not delete every listed row.
    q.defaultButton = 2;
    if (interactive().message(q) != MsgResult::Yes)
        return;
    // The folder may have gone since it was listed (a disk taken away).
    if (const QString problem = Align::listFolder(*Cn, m_folder).problem; !problem.isEmpty()) {
        msgBox(
            QStringLiteral("The folder %1 %2. No record was deleted.").arg(QDir::toNativeSeparators(m_folder), problem),
            MsgButtons::Ok, MsgIcon::Exclamation);
        // Loading again stores the new problem in m_folderProblem, so the listing that follows
        // shows the reason and leaves Remove disabled.
        LoadAlignFiles();
        ListOrphanRecords();
        return;
    }
    QList<qint64> ids;
    ItemListModel *m = m_lv->listModel();
    // Takes the ids from the rows on display, so what is deleted is what the person saw and
    // confirmed.
    for (int r = 0; r < m->rowCount(); ++r)
        ids << m->row(r).id;
    // All ids go in one call. The message below tells the person that nothing was changed, so
    // removeRecords must leave no partial deletion behind when it throws.
    try {
        Align::removeRecords(*Cn, *m_kind, ids);
    } catch (const DbError &e) {
        msgBox(QStringLiteral("The records could not be deleted; nothing was changed.\r\n") + e.message(),
               MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    // Only the records are loaded again, as this path deletes no file.
    LoadAlignRecords();
    ListOrphanRecords();
}

// Deletes the listed files, after an offer to copy them elsewhere. Both checks of the folder come
// before the question, so nobody is asked about files that would be refused anyway.
void frmAlign::RemoveOrphanFiles()
{
    const Align::AttachmentKindInfo &k = Align::info(*m_kind);
    const QString refusal = Align::folderRefusal(*m_kind, m_folder);
    if (!refusal.isEmpty()) {
        msgBox(refusal + QStringLiteral(" No file was deleted."), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // Files of a folder this catalogue does not own are no orphans of it.
    const DataFolderOwner::Look look = DataFolderOwner::look(*Cn, m_folder);
    // Ownership is looked up anew although the listing has tested it, since the folder may have
    // changed in between. Anything but Own stops the deletion; an unclaimed folder gets its own
    // wording.
    if (look.standing != DataFolderOwner::Standing::Own) {
        msgBox(QStringLiteral("The folder %1 %2. No file was deleted.")
                   .arg(QDir::toNativeSeparators(m_folder), look.standing == DataFolderOwner::Standing::Unclaimed
                                                                ? QStringLiteral("is not marked as this catalogue's")
                                                                : DataFolderOwner::phrase(look)),
               MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    MessageRequest q;
    q.text = QStringLiteral("Do you want to save the %1 into another folder?").arg(k.kindName);
    q.title = QStringLiteral("Delete %1 files").arg(k.kindName);
    q.icon = MsgIcon::Question;
    q.buttons = MsgButtons::YesNoCancel;
    // Yes copies first and then deletes, No deletes without a copy, and Cancel leaves everything.
    // The third button is Cancel, so a stray Enter deletes nothing.
    q.defaultButton = 3;
    const MsgResult answer = interactive().message(q);
    if (answer == MsgResult::Cancel)
        return;
    // The copying runs through the whole list before the first deletion. Choosing no target folder
    // or aborting a copy therefore leaves all the files in place.
    if (answer == MsgResult::Yes && !SaveOrphanFiles())
        return;
    ItemListModel *m = m_lv->listModel();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString name = m->row(r).tag;
        // Repeats for one file until it is removed or ignored; Retry simply falls through to the
        // next turn.
        for (;;) {
            QString error;
            int number = 0;
            if (RemoveDataFile(m_folder, name, &error, &number))
                break;
            const MsgResult a =
                fileFailure(ExportFailureText({number, error}, name, u"\r\n"), QStringLiteral("Delete file"));
            if (a == MsgResult::Abort)
                return;
            if (a == MsgResult::Ignore)
                break;
        }
    }
    // The folder is read again instead of dropping rows, so a file that was ignored and is still
    // there is listed again.
    LoadAlignFiles();
    ListOrphanFiles();
}

// Copies the listed files to a folder the person picks. The result is the caller's permission to
// delete: false means that no folder was chosen or that a copy was aborted.
bool frmAlign::SaveOrphanFiles()
{
    const Align::AttachmentKindInfo &k = Align::info(*m_kind);
    const std::optional<QString> dest =
        interactive().folder(FolderRequest{QStringLiteral("Save %1 files").arg(k.kindName), {}});
    if (!dest || dest->isEmpty())
        return false;
    ItemListModel *m = m_lv->listModel();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString name = m->row(r).tag;
        for (;;) {
            QString error;
            int number = 0;
            // Filled apart from error because the two need different messages and icons. Retry
            // runs the whole copy again in either case.
            QString unflushed;
            if (Align::copyFile(m_folder, name, *dest, k.copyExtension, &error, &number, &unflushed))
                break;
            // A copy in place is no failed copy: only its folder's flush failed, which the person weighs before
            // the orphan goes.
            const MsgResult a =
                unflushed.isEmpty()
                    ? fileFailure(ExportFailureText({number, error}, name, u"\r\n"), QStringLiteral("File copy"))
                    : fileFailure(unflushed, QStringLiteral("File copy"), MsgIcon::Exclamation);
            if (a == MsgResult::Abort)
                return false;
            if (a == MsgResult::Ignore)
                break;
        }
    }
    return true;
}

} // namespace vl
