/*
 * Keeps the work editor in use and falls back to one that reports every edit as cancelled.
 */
#include "works/iworkeditors.h"

namespace vl {

WorkEditorResult IWorkEditors::EditWork(qint32, qint32)
{
    return {};
}

namespace {
IWorkEditors g_cancelling;
IWorkEditors *g_editors = &g_cancelling;
} // namespace

IWorkEditors &workEditors()
{
    return *g_editors;
}

void setWorkEditors(IWorkEditors *editors)
{
    g_editors = editors ? editors : &g_cancelling;
}

} // namespace vl
