#pragma once

#include <QString>

namespace vl {

// What an item editor gives back after it closed: whether an existing item was saved, and the item's id
// (the new id after an insert, 0 when nothing was stored).
struct EditorResult
{
    bool mustRefresh = false;
    qint32 id = 0;
};

// The input box as the shared-list names are asked with it.
struct NameRequest
{
    QString icon;       // "Add" or "Rename"
    QString title;      // window caption
    QString message;    // prompt above the box
    qint16 maxLength = 0;
    QString text;       // initial text
    QString symbol;     // header picture key
    QString symbolText; // header text
    bool okEnabled = false;
};

// The modal windows the item services open. The user interface installs the real editors; until then each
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
    // The text typed, empty when cancelled.
    virtual QString AskName(const NameRequest &request);
};

IItemEditors &itemEditors();
void setItemEditors(IItemEditors *editors); // nullptr: back to the cancelling one

} // namespace vl
