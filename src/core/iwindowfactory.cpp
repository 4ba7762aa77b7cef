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

bool IWindowFactory::canOpen(const QString &) const
{
    return false;
}

QuickSearchResult IWindowFactory::quickSearch()
{
    notAvailable("frmQuick");
    return {};
}

void IWindowFactory::manageClass()
{
    notAvailable("frmClass");
}

void IWindowFactory::searchAllCps(const QString &)
{
    notAvailable("frmSearchAllCps");
}

void IWindowFactory::catalogUploads()
{
    notAvailable("frmUpload");
}

void IWindowFactory::catalogDownloads()
{
    notAvailable("frmDownload");
}

void IWindowFactory::catalogList()
{
    notAvailable("frmCatList");
}

void IWindowFactory::allmusic()
{
    notAvailable("frmAllmusic");
}

void IWindowFactory::queryWeb()
{
    notAvailable("frmQueryWeb");
}

void IWindowFactory::freeDb()
{
    notAvailable("frmFreeDB");
}

ImportRecWebResult IWindowFactory::importRecWeb(bool, const QString &)
{
    notAvailable("frmImportRecWeb");
    return {};
}

void IWindowFactory::importWizard()
{
    notAvailable("frmImportWiz");
}

void IWindowFactory::query()
{
    notAvailable("frmQuery");
}

void IWindowFactory::webBuilder()
{
    notAvailable("frmWeb");
}

void IWindowFactory::statistics()
{
    notAvailable("frmStat");
}

void IWindowFactory::recCheck()
{
    notAvailable("frmRecCheck");
}

void IWindowFactory::align()
{
    notAvailable("frmAlign");
}

bool IWindowFactory::mediaPath(const QList<qint32> &, const QStringList &)
{
    notAvailable("frmMediaPath");
    return false;
}

bool IWindowFactory::cleanup()
{
    notAvailable("frmCleanup");
    return false;
}

ChooseItemResult IWindowFactory::chooseItem(const ChooseItemArgs &)
{
    notAvailable("frmChooseItem");
    return {};
}

void IWindowFactory::settings(qint32)
{
    notAvailable("frmSettings");
}

void IWindowFactory::massChanges(const QString &, qint32)
{
    notAvailable("frmMassChanges");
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
