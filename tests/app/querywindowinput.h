#pragma once

// The query window of the assembled program as a person reaches it: among the main window's child windows, and
// a node of its tree clicked through the window (its group opened and the node scrolled into view first).

#include "mainwin/ui/mdi.h"
#include "query/ui/frmquery.h"
#include "support/windowinput.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vl::test {

inline frmQuery *QueryWindowOf(const MDI &frame)
{
    frmQuery *query = nullptr;
    for (QMdiSubWindow *s : frame.mdiArea()->subWindowList())
        if (auto *q = qobject_cast<frmQuery *>(s->widget()))
            query = q;
    return query;
}

inline void ClickQueryNode(frmQuery &query, const QString &key)
{
    QTreeWidgetItem *node = query.node(key);
    ASSERT_TRUE(node) << key.toStdString();
    node->parent()->setExpanded(true);
    query.tree()->scrollToItem(node);
    WindowInput::click(query.tree()->viewport(), Qt::LeftButton, {}, query.tree()->visualItemRect(node).center());
}

} // namespace vl::test
