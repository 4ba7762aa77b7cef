#include "platform/ui/modalrunner.h"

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
    if (runner())
        return runner()(dialog);
    return dialog.exec();
}

void setModalRunner(ModalRunner r)
{
    runner() = std::move(r);
}

} // namespace vl
