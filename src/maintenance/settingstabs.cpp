/*
 * Carries the values of the settings tabs between the settings records in memory and the
 * configuration file. The loaders copy from the records, while the writers turn a tab's values
 * into key and text pairs that all pass through writeKeys, so one tab is one save. The writers
 * take what they are given and assign no record themselves; WriteColorSettings differs in reading
 * ColorSettings directly. The remaining functions check or build single values, such as a port, a
 * folder path or a colour's description, and touch neither records nor file, except
 * ReadDefaultColor, which reads the file.
 */
#include "maintenance/settingstabs.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "html/modcolors.h"

#include <QUrl>

#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>

namespace vl {

namespace {

// Writes the keys in the order given, then runs `then`, all in one save of the file; stops at the first key that
// is refused so the caller can name the section.
bool writeKeys(const QString &section, const QList<std::pair<QString, QString>> &keys,
               const std::function<void()> &then = {})
{
    // Opened before the first WriteIni so that it spans all of them. A refused key returns below
    // without reaching commit().
    SettingsWriteScope scope;
    for (const auto &[key, value] : keys)
        if (!WriteIni(section, key, value, ConfigFile))
            return false;
    // Runs after the last key and before commit(), so what it writes to the file belongs to the
    // same save. It returns nothing, so a failure inside it does not change the result here.
    if (then)
        then();
    return scope.commit();
}

// Lets the writers name their keys as plain literals, which are read as Latin-1. The order inside
// the braces becomes the order of the writes.
bool writeSection(const QString &section, std::initializer_list<std::pair<const char *, QString>> keys,
                  const std::function<void()> &then = {})
{
    QList<std::pair<QString, QString>> named;
    for (const auto &[key, value] : keys)
        named.append({QLatin1String(key), value});
    return writeKeys(section, named, then);
}

// Writes the number as it is, not reduced to 0 or 1: a wKey of 5 is stored as "5".
QString flag(qint32 value)
{
    return QString::number(value);
}

} // namespace

FolderValues LoadFolderValues()
{
    // Filled by position. All three are strings, so a reordering of the FolderValues fields would
    // still compile and swap the folders.
    return {DataFolders.Images, DataFolders.Documents, DataFolders.Labels};
}

bool WriteDataFolders(const FolderValues &v)
{
    return writeSection(
        QStringLiteral("Data folders"),
        {{"Images", v.images.trimmed()}, {"Documents", v.documents.trimmed()}, {"Labels", v.labels.trimmed()}});
}

// The index follows the field order of FolderValues. Any other index gives an empty name, which
// AcceptDataFolder takes as a refusal.
QString DataFolderName(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("Velloran_Images");
    case 1:
        return QStringLiteral("Velloran_Docs");
    case 2:
        return QStringLiteral("Velloran_Labels");
    default:
        return {};
    }
}

QString AcceptDataFolder(int index, const QString &chosenPath)
{
    const QString name = DataFolderName(index);
    // Without this, an unknown index would make the comparison below look for a path ending in
    // "//".
    if (name.isEmpty())
        return {};
    QString path = chosenPath;
    // Adding the missing slash lets one comparison serve both spellings: for index 1,
    // "/a/Velloran_Docs" and "/a/Velloran_Docs/" both come back as "/a/Velloran_Docs". The
    // comparison is case-sensitive.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // The whole last component must be the name: "/a/xVelloran_Images/" is another folder.
    if (!path.endsWith(QLatin1Char('/') + name + QLatin1Char('/')))
        return {};
    path.chop(1);
    return path;
}

MaintenanceValues LoadMaintenanceValues()
{
    return {MaintenanceSettings.Compact, MaintenanceSettings.Backup, MaintenanceSettings.CopyDb,
            MaintenanceSettings.DestFolder};
}

bool WriteMaintenanceSettings(const MaintenanceValues &v)
{
    // destFolder is stored exactly as given, unlike the data folders, which are trimmed.
    return writeSection(QStringLiteral("Maintenance"), {{"Compact", flag(v.compact)},
                                                        {"Backup", flag(v.backup)},
                                                        {"CopyDb", flag(v.copyDb)},
                                                        {"DestFolder", v.destFolder}});
}

ProxyValues LoadProxyValues()
{
    return {ProxySettings.Enabled, ProxySettings.Address, ProxySettings.Port, ProxySettings.User,
            ProxySettings.Password};
}

bool ProxyPortValid(const QString &port)
{
    const QString p = port.trimmed();
    if (p.isEmpty())
        return true;
    bool ok = false;
    // ok tells a real 0 from text that is no number, such as "80a". "65536" parses but fails the
    // upper bound.
    const int n = p.toInt(&ok);
    return ok && n >= 1 && n <= 65535;
}

// Does not check the port, so ProxyPortValid has to be asked first. The lambda may hold v by
// reference because it runs before writeSection returns; when a key is refused it does not run,
// and the password is not handed over.
bool WriteProxySettings(const ProxyValues &v)
{
    // The keyring's mark goes into the same save.
    return writeSection(QStringLiteral("Proxy settings"),
                        {{"Enabled", flag(v.enabled)},
                         {"Address", v.address.trimmed()},
                         {"Port", v.port.trimmed()},
                         {"User", v.user.trimmed()}},
                        [&v] { WriteProxyPassword(v.password.trimmed()); });
}

MiscValues LoadMiscValues()
{
    return {MiscSettings.FreeDB, MiscSettings.Menu, MiscSettings.WKey, MiscSettings.WorkInBold};
}

bool WriteMiscSettings(const MiscValues &v)
{
    return writeSection(QStringLiteral("Misc"), {{"FreeDB", v.freeDb.trimmed()},
                                                 {"Menu", flag(v.menu)},
                                                 {"WKey", flag(v.wKey)},
                                                 {"WorkInBold", flag(v.workInBold)}});
}

// The stored WKey depends on this order: German is third and so has number 3. Inserting or sorting
// entries would change the meaning of values already saved.
QStringList KeyLanguages()
{
    return {QStringLiteral("English"), QStringLiteral("French"), QStringLiteral("German"), QStringLiteral("Italian"),
            QStringLiteral("Spanish")};
}

bool WriteColorSettings()
{
    QList<std::pair<QString, QString>> keys;
    // Each listed key needs a field in the record, since the pointer from ColorField is
    // dereferenced at once.
    for (const QString &key : ColorKeysInFileOrder())
        keys.append({key, QString::number(*ColorField(ColorSettings, key))});
    return writeKeys(QStringLiteral("Colors"), keys);
}

bool ReadDefaultColor(const QString &key, qint32 &colour)
{
    const QString text = ReadIni(QStringLiteral("DefColors"), key, ConfigFile).trimmed();
    bool ok = false;
    // Parsed in 64 bits and then held to the qint32 range, so 3000000000 is turned down before the
    // cast instead of wrapping. On failure colour keeps the caller's value.
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return false;
    colour = qint32(n);
    return true;
}

QString ColorDescription(qint32 colour)
{
    QString name = ColorName(colour);
    if (name.isEmpty())
        name = ColorToHexString(colour);
    return QLatin1Char('(') + name + QStringLiteral(")  - RGB: ") + ColorToRgbText(colour);
}

bool WriteReportSettings(const ReportValues &v)
{
    // textFontType goes in untrimmed; the other texts lose their surrounding blanks.
    return writeSection(QStringLiteral("Reports"), {{"BackgroundColor", QString::number(v.backgroundColor)},
                                                    {"BackgroundImage", v.backgroundImage.trimmed()},
                                                    {"TextFontSize", QString::number(v.textFontSize)},
                                                    {"TextFontType", v.textFontType},
                                                    {"TextFontColor", QString::number(v.textFontColor)},
                                                    {"HeaderFontSize", QString::number(v.headerFontSize)},
                                                    {"OutputDir", v.outputDir.trimmed()},
                                                    {"MainPageTitle", v.mainPageTitle.trimmed()},
                                                    {"Signature", flag(v.signature)}});
}

QStringList HeaderFontSizes()
{
    return {QStringLiteral("9pt"),  QStringLiteral("10pt"),           QStringLiteral("12pt"),
            QStringLiteral("13pt"), QStringLiteral("14pt (Default)"), QStringLiteral("15pt"),
            QStringLiteral("16pt")};
}

QStringList BodyFontSizes()
{
    return {QStringLiteral("8pt"), QStringLiteral("9pt"), QStringLiteral("10pt (Default)"), QStringLiteral("11pt"),
            QStringLiteral("12pt")};
}

QString BackgroundImageText(const QString &filePath)
{
    return QUrl::fromLocalFile(filePath).toString();
}

// Builds the path text only and creates no folder. "/home/a" and "/home/a/" both give
// "/home/a/Velloran_Html".
QString OutputFolderFor(const QString &chosenPath)
{
    QString path = chosenPath;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("Velloran_Html");
}

} // namespace vl
