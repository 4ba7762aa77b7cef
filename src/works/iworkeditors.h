#pragma once

#include <QtGlobal>

namespace vl {

// What the work editor hands back once it has closed: whether the work's own fields were stored, and the
// work's id then (0 when they were not).
struct WorkEditorResult
{
    bool changed = false;
    qint32 workId = 0;
};

// The windows the works services open. The user interface installs the real editor; until then it answers
// as if the user had cancelled.
class IWorkEditors
{
public:
    virtual ~IWorkEditors() = default;
    virtual WorkEditorResult EditWork(qint32 cpsId, qint32 workId);
};

IWorkEditors &workEditors();
void setWorkEditors(IWorkEditors *editors); // nullptr: back to the cancelling one

} // namespace vl
