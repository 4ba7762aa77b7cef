/*
 * Builds a frameless notice window in the middle of the primary screen and runs the exit
 * maintenance from it, closing itself when that run returns true.
 */
#include "maintenance/ui/frmfloat.h"

#include "core/globals.h"
#include "maintenance/modre.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace vl {

frmFloat::frmFloat(QWidget *parent)
    // Not kept on top: the copies' progress window and the maintenance's messages must show above it.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmFloat"));
    // The window appears without taking the keyboard focus from whatever has it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    auto *label = new QLabel(QStringLiteral("Performing maintenance........."), frame);
    label->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(10);
    label->setFont(f);
    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(24, 16, 24, 16);
    inner->addWidget(label);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // The size has to be settled before the centring, which reads rect(). Without a primary screen
    // the window is not moved at all.
    adjustSize();
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void frmFloat::DoMaintenance()
{
    if (RunExitMaintenance(Cn, DataFolders.Database, MaintenanceSettings))
        close();
}

} // namespace vl
