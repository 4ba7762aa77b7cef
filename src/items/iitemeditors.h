#pragma once

#include <QString>

namespace vl {

class IFormWindow;

// What an item editor gives back after it closed: whether an existing item was saved, and the item's id
// (the new id after an insert, 0 when nothing was stored).
struct EditorResult
{
    bool mustRefresh = false;
    qint32 id = 0;
};

// The windows the item services open and close. The user interface installs the real editors; until then each
// answers as if the user had cancelled, so the logic runs without windows.
class IItemEditors
{
public:
    virtual ~IItemEditors() = default;
    virtual EditorResult EditCpsPfr(qint32 id, const QString &tipo, bool showCheck);
    virtual EditorResult EditRec(qint32 id, bool showCheck);
    virtual EditorResult EditUserDef(qint32 id, bool showCheck);
    virtual EditorResult EditLabel(qint32 id);
    virtual bool Migra(qint16 kind, qint32 idFrom, const QString &name);
    // Closes a loaded window (a card or work window whose item is gone).
    virtual void Unload(IFormWindow *window);
};

IItemEditors &itemEditors();
void setItemEditors(IItemEditors *editors); // nullptr: back to the cancelling one

} // namespace vl
