/*
 * Loads a dialog once and saves its placement as it ends. Both runModal() and the show event ask
 * for the load, and m_loaded lets just the first through. QDialog's accept() and reject() end in
 * done(), which does the saving.
 */
#include "core/ui/placeddialog.h"

#include "core/ui/formregistry.h"
#include "core/ui/headerband.h"
#include "core/ui/help.h"
#include "core/ui/windowhelpers.h"
#include "core/windowplacement.h"
#include "platform/ui/modalrunner.h"
#include "platform/values/twips.h"

#include <QApplication>
#include <QKeyEvent>

namespace vl {

PlacedDialog::PlacedDialog(QWidget *owner, const QString &name, bool positionOnly)
    : QDialog(owner), m_positionOnly(positionOnly)
{
    setObjectName(name);
    setFont(dialogFont());
    FormRegistry::instance().add(this);
}

void PlacedDialog::makeFixed(int widthTwips, int heightTwips)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPx(widthTwips), twipsToPx(heightTwips));
}

int PlacedDialog::runModal()
{
    ensureLoaded();
    return execModal(*this);
}

void PlacedDialog::done(int result)
{
    // Saved first, while the window is still up: QDialog::done() hides it.
    SaveFormPlacement(this);
    QDialog::done(result);
}

void PlacedDialog::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before the steps below, so that an onLoad() that shows the window does not start a
    // second load.
    m_loaded = true;
    if (!LoadFormPlacement(this, m_positionOnly))
        CenterForm(*this);
    onLoad();
}

void PlacedDialog::setHelpTopic(int contextId)
{
    setHelpContextId(this, contextId);
}

int PlacedDialog::helpTopic() const
{
    return helpContextIdOf(this);
}

void PlacedDialog::sendHelpKey()
{
    SendHelpKey(this);
}

void PlacedDialog::showEvent(QShowEvent *event)
{
    ensureLoaded();
    QDialog::showEvent(event);
}

} // namespace vl
