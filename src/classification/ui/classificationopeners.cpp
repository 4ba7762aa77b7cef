/*
 * Runs the classification window modally over the given owner.
 */
#include "classification/ui/classificationopeners.h"

#include "classification/ui/frmclass.h"

namespace vl {

void openClass(QWidget *owner)
{
    frmClass window(owner);
    window.runModal();
}

} // namespace vl
