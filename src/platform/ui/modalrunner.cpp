#include "platform/ui/modalrunner.h"

#include <QApplication>
#include <QDialog>

namespace vl {

namespace {
ModalRunner &runner()
{
    static ModalRunner r;
    return r;
}
} // namespace

int execModal(QDialog &dialog)
{
    const KeysBackToOwner keysBack(dialog.parentWidget());
    if (runner())
        return runner()(dialog);
    return dialog.exec();
}

KeysBackToOwner::~KeysBackToOwner()
{
    if (!m_owner || !m_owner->isVisible() || m_owner->isMinimized())
        return;
    // Another modal window still open over the program keeps the keys.
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_owner)
        return;
    m_owner->activateWindow();
}

void setModalRunner(ModalRunner r)
{
    runner() = std::move(r);
}

} // namespace vl
