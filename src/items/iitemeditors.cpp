/*
 * Holds the cancelling default answers and the one global pointer through which callers reach the
 * installed editors.
 */
#include "items/iitemeditors.h"

namespace vl {

EditorResult IItemEditors::EditCpsPfr(qint32, const QString &, bool)
{
    return {};
}
EditorResult IItemEditors::EditRec(qint32, bool)
{
    return {};
}
EditorResult IItemEditors::EditUserDef(qint32, bool)
{
    return {};
}
EditorResult IItemEditors::EditLabel(qint32)
{
    return {};
}
bool IItemEditors::Migra(qint16, qint32, const QString &)
{
    return false;
}
void IItemEditors::Unload(IFormWindow *) {}

namespace {
IItemEditors g_cancelling;
IItemEditors *g_editors = nullptr;
} // namespace

IItemEditors &itemEditors()
{
    return g_editors ? *g_editors : g_cancelling;
}
void setItemEditors(IItemEditors *editors)
{
    // Only the pointer is stored, so the object must outlive its use or be replaced with nullptr
    // first.
    g_editors = editors;
}

} // namespace vl
