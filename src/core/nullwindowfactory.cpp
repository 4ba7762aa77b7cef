/*
 * Turns down requests to open a window: a request is logged with the window's name and answered
 * with an empty result. The methods share one helper for the log line and keep no state, so they
 * can be called in any order and any number of times. Where a result is due it is false, 0 or a
 * default-made value, according to the return type. canOpen is the exception, as it answers false
 * without logging.
 */
#include "core/nullwindowfactory.h"

#include <QLoggingCategory>

namespace vl {

namespace {

// The category has its own name so that a logging rule such as "vl.launch.info=false" silences
// these lines and leaves other output alone.
Q_LOGGING_CATEGORY(lcLaunch, "vl.launch")

void notAvailable(const char *window)
{
    // The name goes straight to %s, so it must be a NUL-terminated string; the callers here pass
    // literals.
    qCInfo(lcLaunch, "%s is not available in this build; nothing opened", window);
}

} // namespace

// The parameters stay unnamed because the answer is the same for every id and kind.
bool NullWindowFactory::openCardWindow(qint32, const QString &)
{
    notAvailable("frmItem");
    return false;
}

bool NullWindowFactory::openWorkWindow(qint32)
{
    notAvailable("frmWork");
    return false;
}

qint32 NullWindowFactory::newWeb(qint32, const QString &, const QString &, qint32)
{
    notAvailable("frmNewWeb");
    return 0;
}

QString NullWindowFactory::inputBox(const InputBoxArgs &)
{
    notAvailable("frmInputBox");
    // A null QString, for which isEmpty() is also true.
    return {};
}

void NullWindowFactory::rtb(const RtbArgs &)
{
    notAvailable("frmRTB");
}

qint32 NullWindowFactory::recList(qint32, const QString &)
{
    notAvailable("frmRecList");
    return 0;
}

void NullWindowFactory::charMap()
{
    notAvailable("frmChar");
}

bool NullWindowFactory::catMainWks(qint32, const QString &)
{
    notAvailable("frmCatMainWks");
    return false;
}

void NullWindowFactory::manageFull(const QString &)
{
    notAvailable("frmManageFull");
}

bool NullWindowFactory::keys(qint32)
{
    notAvailable("frmKeys");
    return false;
}

void NullWindowFactory::fileInfo(const QString &)
{
    notAvailable("frmFileInfo");
}

void NullWindowFactory::pic(const PicArgs &)
{
    notAvailable("frmPic");
}

// Only a question about a form, not a request to open one, so no line goes to the log.
bool NullWindowFactory::canOpen(const QString &) const
{
    return false;
}

QuickSearchResult NullWindowFactory::quickSearch()
{
    notAvailable("frmQuick");
    // Built from empty braces, so its content is whatever defaults the result type gives itself.
    return {};
}

void NullWindowFactory::manageClass()
{
    notAvailable("frmClass");
}

void NullWindowFactory::searchAllCps(const QString &)
{
    notAvailable("frmSearchAllCps");
}

void NullWindowFactory::catalogUploads()
{
    notAvailable("frmUpload");
}

void NullWindowFactory::catalogDownloads()
{
    notAvailable("frmDownload");
}

void NullWindowFactory::catalogList()
{
    notAvailable("frmCatList");
}

void NullWindowFactory::allmusic()
{
    notAvailable("frmAllmusic");
}

void NullWindowFactory::queryWeb()
{
    notAvailable("frmQueryWeb");
}

void NullWindowFactory::freeDb()
{
    notAvailable("frmFreeDB");
}

ImportRecWebResult NullWindowFactory::importRecWeb(bool, const QString &)
{
    notAvailable("frmImportRecWeb");
    return {};
}

void NullWindowFactory::importWizard()
{
    notAvailable("frmImportWiz");
}

void NullWindowFactory::query()
{
    notAvailable("frmQuery");
}

void NullWindowFactory::webBuilder()
{
    notAvailable("frmWeb");
}

void NullWindowFactory::statistics()
{
    notAvailable("frmStat");
}

void NullWindowFactory::recCheck()
{
    notAvailable("frmRecCheck");
}

void NullWindowFactory::align()
{
    notAvailable("frmAlign");
}

bool NullWindowFactory::mediaPath(const QList<qint32> &, const QStringList &)
{
    notAvailable("frmMediaPath");
    return false;
}

bool NullWindowFactory::cleanup()
{
    notAvailable("frmCleanup");
    return false;
}

ChooseItemResult NullWindowFactory::chooseItem(const ChooseItemArgs &)
{
    notAvailable("frmChooseItem");
    return {};
}

void NullWindowFactory::settings(qint32)
{
    notAvailable("frmSettings");
}

void NullWindowFactory::massChanges(const QString &, qint32)
{
    notAvailable("frmMassChanges");
}

} // namespace vl
