#pragma once

#include <QtGlobal>

class QTextDocument;

namespace vl {

// A window that takes back the text the document editor saved (the work editor's description). The
// document editor is opened with the target's handle and finds it again among the loaded windows.
class IRtbSaveTarget
{
public:
    virtual ~IRtbSaveTarget() = default;
    // The saved text; false when the window did not take it.
    virtual bool Save_Descr(const QTextDocument &text) = 0;
};

// The handle to open the document editor with.
quintptr RtbCallerHandle(const IRtbSaveTarget &target);
// The loaded window with that handle when it takes texts back; nullptr otherwise (it has closed since).
IRtbSaveTarget *FindRtbSaveTarget(quintptr callerHandle);

} // namespace vl
