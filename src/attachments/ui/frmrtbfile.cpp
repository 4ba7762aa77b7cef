/*
 * Loads a stored document into the editor, clears it for a new one, imports RTF or text files and
 * saves the result. saveByMode hands the QTextDocument to the save target found by the caller's
 * handle. New, Open and closing first pass through askToSave, whose false stops the command. They
 * share m_modified, m_newDoc, which makes the next save in "Doc" mode ask for a title, and
 * m_unkept, which makes the next save of a stored document ask for consent. A document with an
 * overlong paragraph is read-only, and Save then does nothing.
 */
#include "attachments/ui/frmrtb.h"

#include "attachments/ui/imagedocprompts.h"
#include "core/globals.h"
#include "core/irtbsavetarget.h"
#include "core/launchers.h"
#include "core/ui/savechangesquestion.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/regularfile.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfreader.h"

#include <QFile>
#include <QFileInfo>
#include <QTextEdit>
#include <QToolBar>

namespace vl {

namespace {

const QString Question = QStringLiteral("The data has been modified. Do you want to save the changes?");

// What a read left out, for the editor's warnings ("1 picture ... and 2 embedded objects").
QString unkeptContent(const RtfReadResult &r)
{
    QStringList parts;
    if (r.unkeptPictures == 1)
        parts << QStringLiteral("1 picture in a format other than PNG or JPEG");
    else if (r.unkeptPictures > 1)
        parts << QStringLiteral("%1 pictures in formats other than PNG or JPEG").arg(r.unkeptPictures);
    if (r.unkeptObjects == 1)
        parts << QStringLiteral("1 embedded object");
    else if (r.unkeptObjects > 1)
        parts << QStringLiteral("%1 embedded objects").arg(r.unkeptObjects);
    // With both counts at zero the list is empty and so is the joined string, which saveByMode
    // takes as nothing to warn about.
    return parts.join(QStringLiteral(" and "));
}

// Zero or less leaves ParagraphLimit in force. The value belongs to no window, so a limit set here
// applies to every frmRTB until it is set back.
qsizetype limitForTests = 0;

} // namespace

qsizetype frmRTB::paragraphLimit()
{
    return limitForTests > 0 ? limitForTests : ParagraphLimit;
}

void frmRTB::setParagraphLimitForTests(qsizetype limit)
{
    limitForTests = limit;
}

bool frmRTB::isEditable() const
{
    return !m_rtb->isReadOnly();
}

// A paragraph exactly as long as the limit is still editable. The call works both ways: a short
// enough document makes a read-only editor editable again. With tell false the state changes
// without a message.
void frmRTB::fitParagraphLimit(qsizetype longest, bool tell)
{
    const bool over = longest > paragraphLimit();
    // QTextEdit::setReadOnly replaces the interaction flags, so the flags for reading have to be
    // set after it. Turning read-only off brings the full editing flags back, which is why there
    // is no else branch.
    m_rtb->setReadOnly(over);
    // Read-only keeps the caret and keyboard selection, so that the text can still be read and copied.
    if (over)
        m_rtb->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    followEditMenu();
    selectionChanged();
    if (!over || !tell)
        return;
    // The way out of a description stays in this window: the work window's export writes the whole work sheet,
    // which File > Open would bring back in as the description.
    const QString out = m_args.mode == QLatin1String("Doc")
                          ? QStringLiteral("export it to a file (the card's \"Export current document to file\"), "
                                           "break the paragraph into shorter ones in another program")
                          : QStringLiteral("copy it into another program (Edit > Select all, then Edit > Copy), break "
                                           "the paragraph into shorter ones there and save it to a file");
    msgBox(QStringLiteral("This document has a paragraph of %L1 characters. The editor edits paragraphs of up to "
                          "%L2 characters (in a longer one every key would be slow), so the document is shown "
                          "read-only.\n\nTo change it, %3, and import the file here with File > Open.")
               .arg(longest)
               .arg(paragraphLimit())
               .arg(out),
           MsgButtons::Ok, MsgIcon::Information);
}

void frmRTB::loadDocumentFile()
{
    // Only a number names a document file, so the key cannot point elsewhere.
    bool numeric = false;
    // An empty or non-numeric key, zero or a negative number leaves the editor as it was. The path
    // is built from the parsed number, not from the key's text: "007" opens the file named 7.
    const qint64 id = m_args.key.toLongLong(&numeric);
    if (!numeric || id <= 0)
        return;
    RtfReadResult read;
    QString why;
    if (RichText::loadFile(DataFolders.Documents + QLatin1Char('/') + QString::number(id), *m_rtb->document(), &read,
                           &why, paragraphLimit())) {
        m_unkept = unkeptContent(read);
        // The length is only recorded; this method does not itself switch the editor to read-only.
        m_loadedLongest = read.longestParagraph;
    } else if (!why.isEmpty()) {
        // A failed load that gives no reason passes without a message. In either case m_unkept and
        // m_loadedLongest keep their earlier values.
        msgBox(why, MsgButtons::Ok, MsgIcon::Exclamation);
    }
}

void frmRTB::SetModified(bool value)
{
    if (value == m_modified)
        return;
    m_modified = value;
    // The "Save" button must be in m_buttons before the first change of state, because value()
    // returns a null pointer for a missing key.
    m_buttons.value(QStringLiteral("Save"))->setEnabled(m_modified);
}

// Returns true only after the target has taken the document. Every false return leaves m_modified,
// m_newDoc and m_unkept untouched, so the save can be tried again with the same questions.
bool frmRTB::saveByMode()
{
    // The stored document is rewritten from what the editor holds: the user decides whether what it could not
    // keep may go.
    if (!m_newDoc && !m_unkept.isEmpty()) {
        MessageRequest q;
        q.text = QStringLiteral("Saving will remove from the document %1, which the editor cannot keep.\n\n"
                                "Save anyway? No keeps the stored document as it is.")
                     .arg(m_unkept);
        q.buttons = MsgButtons::YesNo;
        q.icon = MsgIcon::Exclamation;
        q.defaultButton = 2;
        if (interactive().message(q) != MsgResult::Yes)
            return false;
    }
    // The target is looked up anew for each save and may be null; both modes then return false and
    // the text stays modified.
    IRtbSaveTarget *target = FindRtbSaveTarget(m_args.callerHandle);
    if (m_args.mode == QLatin1String("Doc")) {
        if (m_newDoc) {
            const QString title = OpenNewFormInputBox(
                QStringLiteral("Doc"), QStringLiteral("Save document"), QStringLiteral("Document title"), 100,
                QString(), QStringLiteral("Doc"), QStringLiteral("Save current document"), false);
            if (title.isEmpty() || !target || !target->Save_Doc(true, title, *m_rtb->document()))
                return false;
            // The title reaches the window only once the target has accepted the document, so a
            // refused save leaves the old caption.
            setWindowTitle(title);
        } else if (!target || !target->Save_Doc(false, QString(), *m_rtb->document())) {
            return false;
        }
    } else if (!target || !target->Save_Descr(*m_rtb->document())) {
        return false;
    }
    // From now on a save rewrites the stored document instead of asking for a title, and the
    // warning about lost content is not repeated, since what it named is no longer in the stored
    // document.
    SetModified(false);
    m_newDoc = false;
    m_unkept.clear();
    return true;
}

// True lets the calling command go on, and an unmodified document gives it without a question.
// *saved is set only after a save that succeeded and is otherwise left alone, so the caller has to
// start it at false.
bool frmRTB::askToSave(bool withIcon, bool *saved)
{
    if (!m_modified)
        return true;
    return AskToSaveChanges(Question, QString(), withIcon ? MsgIcon::Question : MsgIcon::None, [this, saved] {
        // A save that does not happen cancels the command that asked for it.
        if (!saveByMode())
            return false;
        if (saved)
            *saved = true;
        return true;
    });
}

bool frmRTB::mnuFileSave_Click()
{
    // A read-only document is unchanged: its stored file stays as it is.
    return isEditable() && saveByMode();
}

bool frmRTB::mnuFileNew_Click()
{
    bool saved = false;
    if (!askToSave(true, &saved))
        return false;
    if (saved)
        setWindowTitle(newCaption(false));
    m_newDoc = true;
    m_unkept.clear();
    m_loading = true;
    m_rtb->clear();
    // The two lists of kinds are emptied together with the document's own undo and redo stacks, so
    // that they do not describe steps that are gone.
    m_rtb->document()->clearUndoRedoStacks();
    m_undoKinds.clear();
    m_redoKinds.clear();
    m_loading = false;
    SetModified(false);
    // Zero is within the limit, so this lifts a read-only state left by the document before,
    // without a message.
    fitParagraphLimit(0, false);
    return true;
}

// The editor's content is not touched until the file has been read and recognised, so a cancelled
// dialog or an unusable file leaves the current document in place.
bool frmRTB::mnuFileOpen_Click()
{
    if (!askToSave(false))
        return false;
    const std::optional<QString> chosen =
        ChooseFileToOpen(QStringLiteral("Import text"), QStringLiteral("DocType (*.txt;*.rtf;*.doc)|*.txt;*.rtf;*.doc"),
                         QStringLiteral("Doc"));
    if (!chosen)
        return false;
    const QString &path = *chosen;
    const QString shown = QFileInfo(path).fileName();
    QByteArray bytes;
    // The message below has "10 MB" as fixed text, so a change of ImportLimit has to be made there
    // too.
    const RegularFile::Status status = RegularFile::read(path, bytes, ImportLimit);
    if (status == RegularFile::Status::TooLarge) {
        msgBox(QStringLiteral("The file %1 is larger than 10 MB and cannot be imported.").arg(shown), MsgButtons::Ok,
               MsgIcon::Exclamation, QStringLiteral("Import text"));
        return false;
    }
    if (status != RegularFile::Status::Ok) {
        msgBox(status == RegularFile::Status::NotRegular ? RegularFile::message(status, shown)
                                                         : QStringLiteral("The file %1 cannot be read.").arg(shown),
               MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Import text"));
        return false;
    }
    // Word's own format is no text: only RTF and plain text are imported.
    if (!RtfReader::isRtf(bytes) && bytes.left(65536).contains('\0')) {
        // A zero byte counts as a sign of a binary file only within the first 65536 bytes, and
        // content recognised as RTF skips that test.
        msgBox(QStringLiteral("The file %1 is neither RTF nor text and cannot be imported.").arg(shown), MsgButtons::Ok,
               MsgIcon::Exclamation, QStringLiteral("Import text"));
        return false;
    }
    m_newDoc = true;
    setWindowTitle(newCaption(true));
    m_loading = true;
    const RtfReadResult read = RichText::load(bytes, *m_rtb->document(), paragraphLimit());
    // The import becomes a new document; the file it came from stays as it is.
    m_unkept.clear();
    m_rtb->document()->clearUndoRedoStacks();
    m_undoKinds.clear();
    m_redoKinds.clear();
    m_loading = false;
    // This has to come before SetModified, which reads the read-only state set here: an import
    // over the limit ends up unmodified with Save disabled, any other one modified with Save
    // enabled.
    fitParagraphLimit(read.longestParagraph, true);
    // Nothing can be saved from a read-only import.
    SetModified(isEditable());
    if (!read.keepsEverything())
        msgBox(QStringLiteral("The file %1 holds %2, which the editor cannot show or keep; they are left out.")
                   .arg(shown, unkeptContent(read)),
               MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Import text"));
    return true;
}

// Returning without the base call keeps the window open, which is what happens when the user
// cancels the question or the save fails.
void frmRTB::reject()
{
    if (!askToSave(true))
        return;
    PlacedDialog::reject();
}

} // namespace vl
