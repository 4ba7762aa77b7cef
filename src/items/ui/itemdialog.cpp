/*
 * Gives derived dialogs a single load, whichever way they are shown: run() and showEvent both go
 * through ensureLoaded, and the flag lets only the first call reach load(). Closing goes through
 * done(), which saves the placement before QDialog finishes the close.
 */
#include "items/ui/itemdialog.h"

#include "core/ui/formregistry.h"
#include "core/ui/headerband.h"
#include "core/windowplacement.h"
#include "platform/ui/modalrunner.h"

#include <QApplication>
#include <QKeyEvent>

namespace vl {

ItemDialog::ItemDialog(const QString &name, QWidget *owner, bool sizable) : QDialog(owner)
{
    setObjectName(name);
    FormRegistry::instance().add(this);
    if (!sizable)
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                       | Qt::WindowCloseButtonHint);
    setFont(dialogFont());
}

void ItemDialog::run()
{
    ensureLoaded();
    execModal(*this);
}

void ItemDialog::showEvent(QShowEvent *event)
{
    ensureLoaded();
    QDialog::showEvent(event);
}

void ItemDialog::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before load(), so a show event raised during loading does not load again.
    m_loaded = true;
    load();
}

void ItemDialog::done(int result)
{
    SaveFormPlacement(this);
    QDialog::done(result);
}

void ItemDialog::sendHelpKey()
{
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(this, &f1);
}

void ItemDialog::setHelpTopic(int contextId) { setProperty("HelpContextID", contextId); }

} // namespace vl
