/*
 * Builds a push button owned by its parent widget, findable by object name and barred from
 * auto-default.
 */
#include "import/ui/importwizwidgets.h"

#include <QPushButton>

namespace vl::importwiz {

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

} // namespace vl::importwiz
