#include "core/iwindowfactory.h"

#include <QLoggingCategory>

namespace vl {

namespace {
Q_LOGGING_CATEGORY(lcLaunch, "vl.launch")
IWindowFactory g_none;
IWindowFactory *g_factory = nullptr;
} // namespace

void IWindowFactory::notAvailable(const char *window)
{
    qCInfo(lcLaunch, "%s is not available in this build; nothing opened", window);
}

bool IWindowFactory::openCardWindow(qint32, const QString &)
{
    notAvailable("frmItem");
    return false;
}

bool IWindowFactory::openWorkWindow(qint32)
{
    notAvailable("frmWork");
    return false;
}

qint32 IWindowFactory::newWeb(qint32, const QString &, const QString &, qint32)
{
    notAvailable("frmNewWeb");
    return 0;
}

QString IWindowFactory::inputBox(const InputBoxArgs &)
{
    notAvailable("frmInputBox");
    return {};
}

void IWindowFactory::rtb(const RtbArgs &)
{
    notAvailable("frmRTB");
}

qint32 IWindowFactory::recList(qint32, const QString &)
{
    notAvailable("frmRecList");
    return 0;
}

void IWindowFactory::charMap()
{
    notAvailable("frmChar");
}

bool IWindowFactory::catMainWks(qint32, const QString &)
{
    notAvailable("frmCatMainWks");
    return false;
}

void IWindowFactory::manageFull(const QString &)
{
    notAvailable("frmManageFull");
}

void IWindowFactory::manageClass()
{
    notAvailable("frmClass");
}

bool IWindowFactory::keys(qint32)
{
    notAvailable("frmKeys");
    return false;
}

void IWindowFactory::fileInfo(const QString &)
{
    notAvailable("frmFileInfo");
}

void IWindowFactory::pic(const PicArgs &)
{
    notAvailable("frmPic");
}

IWindowFactory &windowFactory()
{
    return g_factory ? *g_factory : g_none;
}

void setWindowFactory(IWindowFactory *factory)
{
    g_factory = factory;
}

} // namespace vl
