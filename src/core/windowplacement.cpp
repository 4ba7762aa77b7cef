/*
 * Moves window positions, sizes and splitter positions between a window's properties and text in
 * ConfigFile, and keeps the last folder of each kind of file dialog in RuntimeSettings. Placement
 * is written as whole twips joined by semicolons and read back to pixels, and nothing is applied
 * until the needed parts have all parsed. Saving and loading take the default key from the same
 * FormKey, so an entry is found again as long as the window's object name stays the same. The
 * folder routines share one table from kind to settings field. The checks at the end report
 * missing data paths in message boxes.
 */
#include "core/windowplacement.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/filefolders.h"
#include "platform/files/programfolder.h"
#include "platform/values/twips.h"

#include <QFileInfo>
#include <QLocale>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QVariant>
#include <cmath>

namespace vl {

namespace {

const QString Forms = QStringLiteral("Forms");
const QString Splitters = QStringLiteral("Splitters");

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    double d = t.toDouble(&ok);
    if (!ok)
        d = QLocale().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Whole twips, so the text reads the same in every locale.
QString toTwips(int pixels)
{
    return QString::number(pxToTwips(pixels));
}

// A new kind needs one row here. The names are compared with case, and the row order is the order
// in which LastDirs returns the folders.
const std::pair<const char *, QString RuntimeSettingsRec::*> LastDirKinds[] = {
    {"Image", &RuntimeSettingsRec::LastDirImages},
    {"Doc", &RuntimeSettingsRec::LastDirDocs},
    {"Label", &RuntimeSettingsRec::LastDirLabels},
    {"Media", &RuntimeSettingsRec::LastDirMedia},
    {"List", &RuntimeSettingsRec::LastDirList},
    {"BackImage", &RuntimeSettingsRec::BackImageDir},
    {"Catalog", &RuntimeSettingsRec::Catalog},
    {"Pers", &RuntimeSettingsRec::LastDirPers},
    {"TextCleanup", &RuntimeSettingsRec::LastDirTextCleanup},
    {"TempImport", &RuntimeSettingsRec::LastDirTempImport},
    {"ImageEx", &RuntimeSettingsRec::LastDirImageEx},
    {"WkRep", &RuntimeSettingsRec::LastDirWkRep},
    {"DocEx", &RuntimeSettingsRec::LastDirDocEx},
};

// The pointer leads into the global RuntimeSettings, so writing through it changes the setting
// itself. An unknown kind gives null, which both callers test.
QString *lastDirField(const QString &kind)
{
    for (const auto &[name, field] : LastDirKinds)
        if (kind == QLatin1String(name))
            return &(RuntimeSettings.*field);
    return nullptr;
}

// findChild searches the whole tree below the window, so the splitter may sit at any depth.
QObject *splitterOf(const QObject *window)
{
    return window ? window->findChild<QObject *>(QStringLiteral("picToSplit")) : nullptr;
}

} // namespace

// The window must not be null here; the callers test it first or rely on an earlier null return.
// Without an object name the class name serves, cut after its last "::": "vl::frmItem" becomes
// "frmItem" and then "Item". "MDI" leaves early because the cut would make it an empty key.
QString FormKey(const QObject *window)
{
    QString name = window->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(window->metaObject()->className()).section(QLatin1String("::"), -1);
    if (name == QLatin1String("MDI"))
        return name;
    return name.mid(3);
}

bool LoadFormPlacement(QObject *window, bool positionOnly)
{
    return window && LoadFormPlacement(window, FormKey(window), positionOnly);
}

bool LoadFormPlacement(QObject *window, const QString &key, bool positionOnly)
{
    if (!window)
        return false;
    // An empty entry splits into one empty part, fewer than the two needed, so it ends here as
    // nothing stored.
    const QStringList parts = ReadIni(Forms, key, ConfigFile).split(QLatin1Char(';'));
    const int needed = positionOnly ? 2 : 4;
    if (parts.size() < needed)
        return false;
    // Converting all parts before the first setProperty keeps the window untouched when a later
    // part is bad. At 15 twips to a pixel, "1500;3000;6000;4500" gives position 100,200 and size
    // 400 by 300.
    QList<int> px;
    for (int i = 0; i < needed; ++i) {
        const auto n = number(parts.at(i));
        if (!n)
            return false;
        px << twipsToPx(*n);
    }
    window->setProperty("pos", QPoint(px.at(0), px.at(1)));
    if (!positionOnly)
        window->setProperty("size", QSize(px.at(2), px.at(3)));
    return true;
}

void SaveFormPlacement(const QObject *window)
{
    if (window)
        SaveFormPlacement(window, FormKey(window));
}

void SaveFormPlacement(const QObject *window, const QString &key)
{
    if (!window)
        return;
    // An object without these properties yields invalid variants; nothing is written then and an
    // earlier entry stays.
    const QVariant pos = window->property("pos");
    const QVariant size = window->property("size");
    if (!pos.isValid() || !size.isValid())
        return;
    const QPoint p = pos.toPoint();
    const QSize s = size.toSize();
    WriteIni(
        Forms, key,
        QStringList{toTwips(p.x()), toTwips(p.y()), toTwips(s.width()), toTwips(s.height())}.join(QLatin1Char(';')),
        ConfigFile);
}

bool LoadSplitters(QObject *window)
{
    if (!window)
        return false;
    const auto n = WholeNumber(ReadIni(Splitters, FormKey(window), ConfigFile));
    if (!n)
        return false;
    // setProperty returns false when the splitter does not declare SplitterPos, so that counts as
    // not restored.
    if (*n != 0) {
        QObject *splitter = splitterOf(window);
        if (!splitter || !splitter->setProperty("SplitterPos", int(*n)))
            return false;
    }
    return true;
}

void SaveSplitters(const QObject *window)
{
    const QObject *splitter = splitterOf(window);
    if (!splitter)
        return;
    bool ok = false;
    const double pos = splitter->property("SplitterPos").toDouble(&ok);
    // The range is tested on the rounded double before the cast, as a value outside qint16 could
    // not be converted meaningfully.
    const double rounded = std::nearbyint(pos);
    if (!ok || rounded < -32768 || rounded > 32767)
        return;
    WriteIni(Splitters, FormKey(window), QString::number(qint16(rounded)), ConfigFile);
}

void SetLastDir(const QString &folderKind, const QString &filePath)
{
    QString *field = lastDirField(folderKind);
    if (!field)
        return;
    // The later of the two separators counts, so paths with mixed slashes work. "/a.jpg" has its
    // only slash at 0, where left(0) would be empty, hence the root set by hand; a bare file name
    // has no folder and clears the field.
    const qsizetype cut = std::max(filePath.lastIndexOf(QLatin1Char('/')), filePath.lastIndexOf(QLatin1Char('\\')));
    QString folder = cut >= 0 ? filePath.left(cut) : QString();
    if (cut == 0)
        folder = QStringLiteral("/");
    *field = !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QStringList LastDirs()
{
    QStringList out;
    for (const auto &entry : LastDirKinds)
        if (const QString &folder = RuntimeSettings.*entry.second; !folder.isEmpty() && !out.contains(folder))
            out << folder;
    return out;
}

// The folder is tested again on reading, since it may have vanished after SetLastDir accepted it.
QString GetLastDir(const QString &folderKind)
{
    const QString *field = lastDirField(folderKind);
    if (field && !field->isEmpty() && QFileInfo(*field).isDir())
        return *field;
    return ProgramFolder::path();
}

bool ReportMissingPath(const QString &path, bool isFile, const QString &nameWhenUnset)
{
    const QFileInfo fi(path);
    if (!isFile && !path.isEmpty()) {
        // A folder that cannot be read is no empty one: said with the system's reason, as a missing one is.
        const FolderLook look = LookAtFolder(path);
        if (look.state == FolderLook::State::Unreadable) {
            msgBox(QStringLiteral("Unable to read ") + path + QStringLiteral(": ") + look.reason()
                       + QStringLiteral("\nPlease fix the problem"),
                   MsgButtons::Ok, MsgIcon::Critical);
            return true;
        }
    }
    // The kind must match too: a folder where a file is expected counts as missing, and the other
    // way round.
    const bool present = !path.isEmpty() && (isFile ? fi.isFile() : fi.isDir());
    if (present)
        return false;
    msgBox(QStringLiteral("Unable to locate ") + (path.isEmpty() ? nameWhenUnset : path)
               + QStringLiteral("\nPlease fix the problem"),
           MsgButtons::Ok, MsgIcon::Critical);
    return true;
}

// True means that the database file is missing. The folder checks only inform the user, and each
// runs whatever the one before it found, so several boxes may follow one another.
bool CheckDataFolders()
{
    ReportMissingPath(DataFolders.Images, false, QStringLiteral("Velloran_Images"));
    ReportMissingPath(DataFolders.Documents, false, QStringLiteral("Velloran_Docs"));
    ReportMissingPath(DataFolders.Labels, false, QStringLiteral("Velloran_Labels"));
    return ReportMissingPath(DataFolders.Database, true, QStringLiteral("Velloran.vlb"));
}

} // namespace vl
