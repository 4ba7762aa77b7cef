/*
 * Shows a work's description and carries out its changes in two stages. Adding and editing happen
 * in a separate document editor, which hands its text back through Save_Descr; that call and
 * RemoveDescription change just the box and a pending flag. SaveDescription, reached through
 * ApplyTab, then writes to the store, and m_held.descr, where 0 means no description, decides how.
 */
#include "works/ui/frmnewcomposition.h"

#include "core/globals.h"
#include "core/launchers.h"
#include "items/savefailure.h"
#include "platform/desktop/iinteractive.h"
#include "platform/richtext/displayparagraphs.h"
#include "platform/richtext/richtext.h"

#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <stdexcept>

namespace vl {

bool frmNewComposition::Save_Descr(const QTextDocument &text)
{
    m_rtb->clear();
    // The box only shows the description: a long paragraph shows in parts.
    QTextCursor c(m_rtb->document());
    c.beginEditBlock();
    c.insertFragment(QTextDocumentFragment(&text));
    DisplayParagraphs::split(*m_rtb->document());
    c.endEditBlock();
    m_descrChanged = true;
    RefreshApplyState();
    RefreshDescriptionButtons();
    return true;
}

void frmNewComposition::LoadDescription()
{
    m_rtb->clear();
    if (m_held.descr > 0) {
        QString why;
        // A failed load is reported only when it comes with a reason; the box is formatted and
        // shown either way.
        if (!RichText::loadFile(WorkData::DescriptionFile(DataFolders.Documents, m_held.descr), *m_rtb->document(),
                                nullptr, &why)
            && !why.isEmpty())
            msgBox(why, MsgButtons::Ok, MsgIcon::Exclamation);
        QTextCursor c(m_rtb->document());
        c.select(QTextCursor::Document);
        QTextBlockFormat f;
        f.setLeftMargin(10);
        c.mergeBlockFormat(f);
        m_rtb->moveCursor(QTextCursor::Start);
    }
    RefreshDescriptionButtons();
}

void frmNewComposition::RefreshDescriptionButtons()
{
    // With a stored id of 12 and nothing pending, Edit and Remove are on and Add new is off. Once
    // a change is pending, the three stay off until Apply or Cancel clears the flags.
    const bool pending = m_descrChanged || m_descrRemoved;
    m_descrEdit->setEnabled(m_held.descr >= 1 && !pending);
    m_descrRemove->setEnabled(m_held.descr >= 1 && !pending);
    m_descrNew->setEnabled(m_held.descr == 0 && !pending);
}

void frmNewComposition::NewDescription()
{
    OpenNewFormRtb({}, {}, RtbCallerHandle(*this), false, QStringLiteral("Descr"));
    RefreshDescriptionButtons();
}

void frmNewComposition::EditDescription()
{
    OpenNewFormRtb(QString::number(m_held.descr), m_held.title, RtbCallerHandle(*this), true, QStringLiteral("Descr"));
    RefreshDescriptionButtons();
}

void frmNewComposition::RemoveDescription()
{
    MessageRequest q;
    q.text = QStringLiteral("Do you want to remove this description?");
    q.title = QStringLiteral("Remove description");
    q.icon = MsgIcon::Question;
    q.buttons = MsgButtons::OkCancel;
    q.defaultButton = 2; // Return keeps the description
    if (interactive().message(q) != MsgResult::Ok)
        return;
    // The stored description is untouched until SaveDescription runs, so CancelTab can still load
    // it again.
    m_rtb->clear();
    m_descrRemoved = true;
    RefreshApplyState();
    RefreshDescriptionButtons();
}

bool frmNewComposition::SaveDescription()
{
    try {
        if (m_held.descr > 0 && !m_descrRemoved) {
            WorkData::RewriteDescription(*Cn, DataFolders.Documents, m_held.descr, *m_rtb->document());
        } else if (m_held.descr > 0) {
            WorkData::RemoveDescription(*Cn, DataFolders.Documents, IdWork, m_held.descr);
            // Skipped if the removal throws, so the id survives a failure. Zero makes the
            // following LoadDescription show an empty box and enable Add new.
            m_held.descr = 0;
        } else {
            m_held.descr =
                WorkData::AddDescription(*Cn, DataFolders.Documents, IdWork, m_held.title, *m_rtb->document());
        }
    } catch (const std::exception &e) {
        ReportSaveFailure(e);
        return false;
    }
    return true;
}

} // namespace vl
