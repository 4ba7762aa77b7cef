#pragma once

#include <QString>
#include <QtGlobal>

class QTextDocument;

namespace vl {

// A window that takes back the text the document editor saved (the work editor's description, a card's
// documents). The
// document editor is opened with the target's handle and finds it again among the loaded windows.
class IRtbSaveTarget
{
public:
    virtual ~IRtbSaveTarget() = default;
    // The saved text; false when the window did not take it.
    virtual bool Save_Descr(const QTextDocument &text) = 0;
    // A card document: a new one under its title (bNewDoc) or the one being edited; false when nothing
    // was stored (the editor then keeps the text as modified).
    virtual bool Save_Doc(bool bNewDoc, const QString &sTitle, const QTextDocument &text)
    {
        (void)bNewDoc, (void)sTitle, (void)text;
        return false;
    }
};

// The handle to open the document editor with.
quintptr RtbCallerHandle(const IRtbSaveTarget &target);
// The loaded window with that handle when it takes texts back; nullptr otherwise (it has closed since).
IRtbSaveTarget *FindRtbSaveTarget(quintptr callerHandle);

} // namespace vl
