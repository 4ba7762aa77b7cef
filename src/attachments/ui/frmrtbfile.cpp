#include "attachments/ui/frmrtb.h"

#include "attachments/ui/imagedocprompts.h"
#include "core/irtbsavetarget.h"
#include "core/launchers.h"
#include "platform/iinteractive.h"
#include "platform/richtext.h"
#include "platform/rtfreader.h"

#include <QFile>
#include <QFileInfo>
#include <QTextEdit>
#include <QToolBar>

namespace vl {

namespace {

const QString Question = QStringLiteral("The data has been modified. Do you want to save the changes?");

} // namespace

void frmRTB::SetModified(bool value)
{
    if (value == m_modified)
        return;
    m_modified = value;
    m_buttons.value("Save")->setEnabled(m_modified);
}

bool frmRTB::saveByMode()
{
    IRtbSaveTarget *target = FindRtbSaveTarget(m_args.callerHandle);
    if (m_args.mode == QLatin1String("Doc")) {
        if (m_newDoc) {
            const QString title = OpenNewFormInputBox(QStringLiteral("Doc"), QStringLiteral("Save document"),
                                                      QStringLiteral("Document title"), 100, QString(),
                                                      QStringLiteral("Doc"), QStringLiteral("Save current document"),
                                                      false);
            if (title.isEmpty() || !target || !target->Save_Doc(true, title, *m_rtb->document()))
                return false;
            setWindowTitle(title);
        } else if (!target || !target->Save_Doc(false, QString(), *m_rtb->document())) {
            return false;
        }
    } else if (!target || !target->Save_Descr(*m_rtb->document())) {
        return false;
    }
    SetModified(false);
    m_newDoc = false;
    return true;
}

bool frmRTB::askToSave(bool withIcon, bool *saved)
{
    if (!m_modified)
        return true;
    MessageRequest q;
    q.text = Question;
    q.buttons = MsgButtons::YesNoCancel;
    q.icon = withIcon ? MsgIcon::Question : MsgIcon::None;
    const MsgResult answer = interactive().message(q);
    if (answer == MsgResult::Cancel)
        return false;
    if (answer == MsgResult::No)
        return true;
    // A save that does not happen cancels the command that asked for it.
    if (!saveByMode())
        return false;
    if (saved)
        *saved = true;
    return true;
}

bool frmRTB::mnuFileSave_Click()
{
    return saveByMode();
}

bool frmRTB::mnuFileNew_Click()
{
    bool saved = false;
    if (!askToSave(true, &saved))
        return false;
    if (saved)
        setWindowTitle(newCaption(false));
    m_newDoc = true;
    m_loading = true;
    m_rtb->clear();
    m_rtb->document()->clearUndoRedoStacks();
    m_undoKinds.clear();
    m_redoKinds.clear();
    m_loading = false;
    SetModified(false);
    return true;
}

bool frmRTB::mnuFileOpen_Click()
{
    if (!askToSave(false))
        return false;
    const std::optional<QString> chosen = ChooseFileToOpen(
        QStringLiteral("Import text"), QStringLiteral("DocType (*.txt;*.rtf;*.doc)|*.txt;*.rtf;*.doc"),
        QStringLiteral("Doc"));
    if (!chosen)
        return false;
    const QString path = *chosen;
    const QString shown = QFileInfo(path).fileName();
    QFile file(path);
    if (QFileInfo(path).size() > ImportLimit) {
        msgBox(QStringLiteral("The file %1 is larger than 10 MB and cannot be imported.").arg(shown), MsgButtons::Ok,
               MsgIcon::Exclamation, QStringLiteral("Import text"));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        msgBox(QStringLiteral("The file %1 cannot be read.").arg(shown), MsgButtons::Ok, MsgIcon::Exclamation,
               QStringLiteral("Import text"));
        return false;
    }
    const QByteArray bytes = file.read(ImportLimit + 1);
    // Word's own format is no text: only RTF and plain text are imported.
    if (!RtfReader::isRtf(bytes) && bytes.left(65536).contains('\0')) {
        msgBox(QStringLiteral("The file %1 is neither RTF nor text and cannot be imported.").arg(shown),
               MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Import text"));
        return false;
    }
    m_newDoc = true;
    setWindowTitle(newCaption(true));
    m_loading = true;
    RichText::load(bytes, *m_rtb->document());
    m_rtb->document()->clearUndoRedoStacks();
    m_undoKinds.clear();
    m_redoKinds.clear();
    m_loading = false;
    SetModified(true);
    return true;
}

void frmRTB::reject()
{
    if (!askToSave(true))
        return;
    PlacedDialog::reject();
}

} // namespace vl
