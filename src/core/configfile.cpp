#include "core/configfile.h"

#include "core/catalogueidentity.h"
#include "core/globals.h"
#include "core/programend.h"
#include "core/settingswritescope.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/ikeyring.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/filefolders.h"
#include "platform/files/programfolder.h"
#include "platform/files/savefile.h"
#include "platform/files/wholewritedevice.h"
#include "platform/settings/inifile.h"
#include "winutil/cregistry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vl {

namespace {

const QString Colors = QStringLiteral("Colors");
const QString DefColors = QStringLiteral("DefColors");
const QString Reports = QStringLiteral("Reports");
const QString Proxy = QStringLiteral("Proxy settings");
const QString Folders = QStringLiteral("Data folders");
const QString Maintenance = QStringLiteral("Maintenance");
const QString Misc = QStringLiteral("Misc");
const QString Toolbox = QStringLiteral("Toolbox");
const QString Runtime = QStringLiteral("Runtime");

const QString ProxyPasswordKey = QStringLiteral("Proxy settings/Password");
// The program folder the file's paths were written for.
const QString ProgramFolderKey = QStringLiteral("ProgramFolder");
// "1" while the keyring holds a password this program stored, "0" when it holds none; missing in files
// older than the mark. Opening a keyring can ask the user to create one, so it is opened only with a reason.
const QString PasswordInKeyring = QStringLiteral("PasswordInKeyring");

void markPasswordInKeyring(bool held)
{
    WriteIni(Proxy, PasswordInKeyring, held ? QStringLiteral("1") : QStringLiteral("0"), ConfigFile);
}

struct ColorKey
{
    const char *key;
    qint32 def;
    qint32 ColorSettingsRec::*field;
};

// The 20 colours in file and record order.
const ColorKey colorKeys[] = {
    {"MdiBack", 8421504, &ColorSettingsRec::MdiBack}, {"CpsBC", 2237106, &ColorSettingsRec::CpsBC},
    {"PfrBC", 6824719, &ColorSettingsRec::PfrBC},     {"RecBC", 25600, &ColorSettingsRec::RecBC},
    {"CusBC", 9109643, &ColorSettingsRec::CusBC},     {"CpsFC", 65535, &ColorSettingsRec::CpsFC},
    {"PfrFC", 65535, &ColorSettingsRec::PfrFC},       {"RecFC", 8454143, &ColorSettingsRec::RecFC},
    {"CusFC", 65535, &ColorSettingsRec::CusFC},       {"CpsLC", 65535, &ColorSettingsRec::CpsLC},
    {"PfrLC", 8454143, &ColorSettingsRec::PfrLC},     {"RecLC", 16777215, &ColorSettingsRec::RecLC},
    {"CusLC", 16777215, &ColorSettingsRec::CusLC},    {"CpsHC", 6824719, &ColorSettingsRec::CpsHC},
    {"PfrHC", 128, &ColorSettingsRec::PfrHC},         {"RecHC", 128, &ColorSettingsRec::RecHC},
    {"CusHC", 6824719, &ColorSettingsRec::CusHC},     {"WksFC", 16744448, &ColorSettingsRec::WksFC},
    {"WkcFC", 16777215, &ColorSettingsRec::WkcFC},    {"WkcBC", 32896, &ColorSettingsRec::WkcBC},
};

struct ShortKey
{
    const char *key;
    qint16 def;
    qint16 RuntimeSettingsRec::*field;
};

const ShortKey runtimeFlags[] = {
    {"ClassCps", 1, &RuntimeSettingsRec::ClassCps},     {"ClassPfr", 1, &RuntimeSettingsRec::ClassPfr},
    {"ClassRec", 1, &RuntimeSettingsRec::ClassRec},     {"ClassCus", 1, &RuntimeSettingsRec::ClassCus},
    {"ShowCps", 1, &RuntimeSettingsRec::ShowCps},       {"ShowPfr", 1, &RuntimeSettingsRec::ShowPfr},
    {"ShowRec", 1, &RuntimeSettingsRec::ShowRec},       {"ShowCus", 1, &RuntimeSettingsRec::ShowCus},
    {"HtmlColor1", 0, &RuntimeSettingsRec::HtmlColor1}, {"HtmlColor2", 1, &RuntimeSettingsRec::HtmlColor2},
};

struct FolderKey
{
    const char *key;
    QString RuntimeSettingsRec::*field;
};

// The order in which the folders are read and saved.
const FolderKey runtimeFolders[] = {
    {"BackImageDir", &RuntimeSettingsRec::BackImageDir},
    {"LastDirImages", &RuntimeSettingsRec::LastDirImages},
    {"LastDirDocs", &RuntimeSettingsRec::LastDirDocs},
    {"LastDirLabels", &RuntimeSettingsRec::LastDirLabels},
    {"LastDirMedia", &RuntimeSettingsRec::LastDirMedia},
    {"LastDirList", &RuntimeSettingsRec::LastDirList},
    {"Catalog", &RuntimeSettingsRec::Catalog},
    {"LastDirPers", &RuntimeSettingsRec::LastDirPers},
    {"LastDirTextCleanup", &RuntimeSettingsRec::LastDirTextCleanup},
    {"LastDirTempImport", &RuntimeSettingsRec::LastDirTempImport},
    {"LastDirImageEx", &RuntimeSettingsRec::LastDirImageEx},
    {"LastDirWkRep", &RuntimeSettingsRec::LastDirWkRep},
    {"LastDirDocEx", &RuntimeSettingsRec::LastDirDocEx},
};

QString key(const char *k)
{
    return QString::fromLatin1(k);
}

QString read(const QString &section, const QString &k)
{
    return ReadIni(section, k, ConfigFile);
}

// The default file's values in file order, each section's keys together.
struct DefaultValue
{
    QString section;
    QString key;
    QString value;
};

void addAll(QList<DefaultValue> &to, const QString &section,
            std::initializer_list<std::pair<const char *, QString>> values)
{
    for (const auto &[k, v] : values)
        to.append({section, key(k), v});
}

// The text WriteIni gives a new file value by value: each section's header, then its "key=value" lines.
// Nothing when a value holds a line break, which WriteIni refuses.
std::optional<QByteArray> newFileText(const QList<DefaultValue> &values)
{
    QString text;
    QString section;
    for (const DefaultValue &v : values) {
        if (v.value.contains(QLatin1Char('\n')) || v.value.contains(QLatin1Char('\r')))
            return std::nullopt;
        if (v.section != section) {
            section = v.section;
            text += QLatin1Char('[') + section + QStringLiteral("]\r\n");
        }
        text += v.key + QLatin1Char('=') + v.value + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

template <typename T>
T clampTo(qint64 n)
{
    return T(std::clamp<qint64>(n, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

template <typename T>
T numberOr(const QString &section, const char *k)
{
    return clampTo<T>(LeadingNumber(read(section, key(k))));
}

// A value that does not convert, or does not fit its field, falls back to that field's own default.
template <typename T>
T wholeOr(const QString &section, const char *k, T def)
{
    const auto n = WholeNumber(read(section, key(k)));
    if (!n || *n < std::numeric_limits<T>::min() || *n > std::numeric_limits<T>::max())
        return def;
    return T(*n);
}

QString programFile(const char *name)
{
    return ProgramFolder::path() + QLatin1Char('/') + key(name);
}

bool g_toldNoKeyring = false;

void tellNoKeyringOnce()
{
    if (g_toldNoKeyring)
        return;
    g_toldNoKeyring = true;
    msgBox(QStringLiteral("No password keyring is available on this desktop.\n"
                          "The proxy password is kept only until the program ends."),
           MsgButtons::Ok, MsgIcon::Exclamation);
}

// A keyring that does not answer is named each time: the next attempt may find it back.
void tellKeyringFailed(IKeyring::Status s)
{
    if (s != IKeyring::Status::NoAnswer) {
        tellNoKeyringOnce();
        return;
    }
    msgBox(QStringLiteral("The password keyring did not answer in time.\n"
                          "The proxy password is kept only until the program ends."),
           MsgButtons::Ok, MsgIcon::Exclamation);
}

// The settings that hold a path, which follow the program folder when it is copied or moved.
QList<std::pair<QString, QString>> pathSettings()
{
    QList<std::pair<QString, QString>> keys{
        {Folders, QStringLiteral("Images")},          {Folders, QStringLiteral("Documents")},
        {Folders, QStringLiteral("Labels")},          {Folders, QStringLiteral("Media")},
        {Folders, QStringLiteral("Database")},        {Reports, QStringLiteral("OutputDir")},
        {Reports, QStringLiteral("BackgroundImage")}, {Maintenance, QStringLiteral("DestFolder")}};
    for (const FolderKey &f : runtimeFolders)
        keys.append({Runtime, key(f.key)});
    return keys;
}

// The folder a file older than the ProgramFolder key may have been written for: the folder of the catalogue it
// names, when that catalogue lies outside this folder and this folder holds a catalogue of its own under the same
// name (a copy of a folder, or a folder that uses another's catalogue on purpose). Empty otherwise: its paths are
// never changed on a guess.
QString olderFilesFolder(const QString &here)
{
    const QString database = QDir::cleanPath(read(Folders, QStringLiteral("Database")));
    if (database.isEmpty() || IsInsideFolder(database, here))
        return {};
    const QFileInfo named(database);
    const QString own = here + QLatin1Char('/') + named.fileName();
    if (!named.isFile() || !QFileInfo(own).isFile() || RealPath(database) == RealPath(own))
        return {};
    return named.path();
}

// The file came from another program folder whose catalogue is still there, into a folder with a catalogue of
// its own that is no copy of it (a fresh install), or a file older than the key names a catalogue outside this
// folder that holds one of its own: the program cannot know which one is meant, and asks. True when the paths
// follow this folder. Cancel ends the start with nothing changed.
bool followsThisFolder(const QString &was, const QString &here, bool olderFile)
{
    const QString database = QDir::cleanPath(read(Folders, QStringLiteral("Database")));
    if (database.isEmpty() || !IsInsideFolder(database, was))
        return true;
    const QString own = here + database.mid(was.size());
    if (!QFileInfo(database).isFile() || !QFileInfo(own).isFile())
        return true;
    const bool copy = SameCatalogue(database, own);
    if (copy && !olderFile)
        return true;
    MessageRequest question;
    question.title = QStringLiteral("Which catalogue?");
    question.icon = MsgIcon::Question;
    question.buttons = MsgButtons::YesNoCancel;
    const QString shownDatabase = QDir::toNativeSeparators(database);
    // A file older than the key does not say which folder it was written for.
    const QString written = olderFile
                              ? QStringLiteral("names a catalogue outside it:\n%1").arg(shownDatabase)
                              : QStringLiteral("was written for the folder %1, and its catalogue is still there:\n%2")
                                    .arg(QDir::toNativeSeparators(was), shownDatabase);
    question.text =
        QStringLiteral("The settings file of this program folder %1\n\nThis program folder has a catalogue of its own, "
                       "%2:\n%3\n\nYes: open %4 (the settings stay as they are).\nNo: open %3 (the settings follow "
                       "this folder).\nCancel: end without changing anything.")
            .arg(written,
                 copy ? QStringLiteral("a copy of that one") : QStringLiteral("which is not a copy of that one"),
                 QDir::toNativeSeparators(own), shownDatabase);
    switch (interactive().message(question)) {
    case MsgResult::Yes:
        return false;
    case MsgResult::No:
        return true;
    default:
        throw ProgramEnd{0};
    }
}

} // namespace

void FollowProgramFolder()
{
    if (!QFileInfo(ConfigFile).isFile())
        return;
    const QString here = QDir::cleanPath(ProgramFolder::path());
    const QString named = read(Folders, ProgramFolderKey);
    // A file older than the key does not say where it was written: its paths stay as they are unless the user
    // says otherwise, and a target that is missing is reported and chosen at the start like any other.
    const QString was = named.isEmpty() ? olderFilesFolder(here) : QDir::cleanPath(named);
    SettingsWriteScope scope;
    if (!was.isEmpty() && was != here && followsThisFolder(was, here, named.isEmpty())) {
        for (const auto &[section, k] : pathSettings()) {
            const QString value = read(section, k);
            if (!value.isEmpty() && IsInsideFolder(value, was))
                WriteIni(section, k, here + QDir::cleanPath(value).mid(was.size()), ConfigFile);
        }
    }
    if (named != here)
        WriteIni(Folders, ProgramFolderKey, here, ConfigFile);
}

QString DefaultFreeDbHost()
{
    return QStringLiteral("gnudb.gnudb.org");
}

QString DefaultProductSearchAccessKey()
{
    return QStringLiteral("7QK2ZWD4NVB8HTC6LJA3");
}

QString RegistryInfoKey()
{
    return QStringLiteral("SOFTWARE\\Ardentwell\\") + ProgramTitle() + QStringLiteral("\\Program");
}

QString NumberWithSign(qint64 n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

qint64 LeadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    qsizetype j = i;
    if (j < text.size() && (text.at(j) == QLatin1Char('-') || text.at(j) == QLatin1Char('+')))
        ++j;
    while (j < text.size() && text.at(j).isDigit() && text.at(j).unicode() < 128)
        ++j;
    if (j < text.size() && text.at(j) == QLatin1Char('.')) {
        ++j;
        while (j < text.size() && text.at(j).isDigit() && text.at(j).unicode() < 128)
            ++j;
    }
    bool ok = false;
    const double d = text.mid(i, j - i).toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    return qint64(std::nearbyint(qBound(-9.0e18, d, 9.0e18)));
}

std::optional<qint64> WholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > 9.0e18)
        return std::nullopt;
    return qint64(std::nearbyint(d));
}

std::optional<bool> BooleanValue(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = WholeNumber(t))
        return *n != 0;
    return std::nullopt;
}

bool WriteDefaultSettings()
{
    QList<DefaultValue> values;
    for (const QString &section : {DefColors, Colors})
        for (const auto &c : colorKeys)
            values.append({section, key(c.key), QString::number(c.def)});
    addAll(values, Reports,
           {{"BackgroundColor", QStringLiteral("16766975")},
            {"BackgroundImage", QString()},
            {"HeaderFontSize", QStringLiteral("14")},
            {"TextFontSize", QStringLiteral("10")},
            {"TextFontColor", QStringLiteral("4194432")},
            {"OutputDir", programFile("Velloran_Html")},
            {"Signature", QStringLiteral("1")}});
    addAll(values, Proxy,
           {{"Enabled", QStringLiteral("0")},
            {"Address", QString()},
            {"Port", QString()},
            {"User", QString()},
            {"Password", QString()}});
    addAll(values, Folders,
           {{"Images", programFile("Velloran_Images")},
            {"Documents", programFile("Velloran_Docs")},
            {"Labels", programFile("Velloran_Labels")},
            {"Media", programFile("Velloran_Media")},
            {"Database", DataFolders.Database},
            {"ProgramFolder", QDir::cleanPath(ProgramFolder::path())}});
    addAll(values, Maintenance, {{"Compact", QStringLiteral("1")}, {"Backup", QStringLiteral("1")}});
    addAll(values, Misc,
           {{"FreeDB", DefaultFreeDbHost()},
            {"Menu", QStringLiteral("0")},
            {"Version", QStringLiteral("1")},
            {"WKey", QStringLiteral("1")},
            {"WorkInBold", QStringLiteral("1")}});
    addAll(values, Toolbox,
           {{"Visible", QStringLiteral("-1")}, {"Position", QStringLiteral("-1")}, {"Width", QStringLiteral("3800")}});
    for (const auto &f : runtimeFlags)
        values.append({Runtime, key(f.key), QString::number(f.def)});

    // A new file is written once, not rewritten whole for each of its values.
    const QFileInfo target(ConfigFile);
    if (!target.exists() && !target.isSymLink()) {
        const std::optional<QByteArray> text = newFileText(values);
        if (!text)
            return false;
        // A save file that is not committed is dropped when it goes out of scope.
        SaveFile file(ConfigFile);
        QString why;
        if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            if (const int error = WholeWriteDevice::writeAll(file, text->constData(), text->size()); error != 0) {
                why = qt_error_string(error);
            } else {
                const FileCommit commit = CommitSaveFile(file);
                if (commit.inPlace())
                    return true;
                why = commit.why;
            }
        }
        if (why.isEmpty())
            why = file.errorString();
        HoldWriteFailure(ConfigFile, why);
        return false;
    }
    // One failed write makes the whole default file a failure.
    SettingsWriteScope scope;
    bool ok = true;
    for (const DefaultValue &v : values)
        ok = WriteIni(v.section, v.key, v.value, ConfigFile) && ok;
    return scope.commit() && ok;
}

void UpgradeSettingsFile()
{
    SettingsWriteScope scope;
    const auto addWhenEmpty = [](const QString &section, const char *k, const QString &value) {
        if (read(section, key(k)).isEmpty())
            WriteIni(section, key(k), value, ConfigFile);
    };
    addWhenEmpty(Reports, "Signature", QStringLiteral("1"));
    addWhenEmpty(Reports, "TextFontType", QStringLiteral("Verdana"));
    addWhenEmpty(Misc, "WKey", QStringLiteral("1"));
    addWhenEmpty(Misc, "WorkInBold", QStringLiteral("1"));
    addWhenEmpty(Misc, "AmazonAccessKey", DefaultProductSearchAccessKey());
    addWhenEmpty(Colors, "WkcFC", QStringLiteral("16777215"));
    addWhenEmpty(DefColors, "WkcFC", QStringLiteral("16777215"));
    addWhenEmpty(Colors, "WkcBC", QStringLiteral("32896"));
    addWhenEmpty(DefColors, "WkcBC", QStringLiteral("32896"));
    if (read(Maintenance, QStringLiteral("CopyDb")).isEmpty()) {
        WriteIni(Maintenance, QStringLiteral("CopyDb"), QStringLiteral("0"), ConfigFile);
        WriteIni(Maintenance, QStringLiteral("DestFolder"), QString(), ConfigFile);
    }
    addWhenEmpty(Folders, "Database", programFile("Velloran.vlb"));
}

QStringList ColorKeysInFileOrder()
{
    QStringList keys;
    for (const ColorKey &c : colorKeys)
        keys << QLatin1String(c.key);
    return keys;
}

qint32 *ColorField(ColorSettingsRec &colors, const QString &key)
{
    for (const ColorKey &c : colorKeys)
        if (key == QLatin1String(c.key))
            return &(colors.*c.field);
    return nullptr;
}

void ReadColorSettings()
{
    for (const auto &c : colorKeys) {
        ColorSettings.*c.field =
            qstrcmp(c.key, "MdiBack") == 0 ? numberOr<qint32>(Colors, c.key) : wholeOr<qint32>(Colors, c.key, c.def);
    }
}

void ReadDataFolders()
{
    DataFolders.Images = read(Folders, QStringLiteral("Images"));
    DataFolders.Documents = read(Folders, QStringLiteral("Documents"));
    DataFolders.Labels = read(Folders, QStringLiteral("Labels"));
    DataFolders.Media = read(Folders, QStringLiteral("Media"));
    // A file that lacks the key and could not take it keeps the database start-up located.
    const QString database = read(Folders, QStringLiteral("Database"));
    if (!database.isEmpty())
        DataFolders.Database = database;
}

void ReadProxySettings()
{
    ProxySettings.Enabled = numberOr<qint32>(Proxy, "Enabled");
    ProxySettings.Address = read(Proxy, QStringLiteral("Address"));
    ProxySettings.Port = read(Proxy, QStringLiteral("Port"));
    ProxySettings.User = read(Proxy, QStringLiteral("User"));
    // A password left in the file by an older version moves to the keyring; it leaves the file only once
    // the keyring holds it.
    const QString inFile = read(Proxy, QStringLiteral("Password"));
    const QString held = read(Proxy, PasswordInKeyring);
    if (!inFile.isEmpty()) {
        ProxySettings.Password = inFile;
        const IKeyring::Status written = keyring().write(ProxyPasswordKey, inFile);
        if (written == IKeyring::Status::Ok) {
            WriteIni(Proxy, QStringLiteral("Password"), QString(), ConfigFile);
            markPasswordInKeyring(true);
        } else {
            tellKeyringFailed(written);
        }
    } else if (!ProxySettings.Address.isEmpty() && held != QLatin1String("0")) {
        // A password this run stored or read already is what the keyring holds.
        if (held != QLatin1String("1") || ProxySettings.Password.isEmpty()) {
            const auto r = keyring().read(ProxyPasswordKey);
            if (r.status == IKeyring::Status::Ok)
                ProxySettings.Password = r.secret;
            // Unavailable: keep what this run was given, if anything.
            else if (r.status == IKeyring::Status::NotFound)
                ProxySettings.Password.clear();
            // A file older than the mark learns the answer once, so later starts need not ask.
            if (held.isEmpty() && (r.status == IKeyring::Status::Ok || r.status == IKeyring::Status::NotFound))
                markPasswordInKeyring(r.status == IKeyring::Status::Ok);
        }
    } else {
        ProxySettings.Password.clear();
    }
    if (ProxySettings.Address.isEmpty() || ProxySettings.Port.isEmpty())
        ProxySettings.Enabled = 0;
}

void WriteProxyPassword(const QString &password)
{
    const bool held = read(Proxy, PasswordInKeyring) == QLatin1String("1");
    const bool unchanged = password == ProxySettings.Password;
    ProxySettings.Password = password;
    if (password.isEmpty()) {
        // Nothing stored, nothing to remove.
        if (!held || keyring().remove(ProxyPasswordKey) == IKeyring::Status::Ok)
            markPasswordInKeyring(false);
        return;
    }
    if (held && unchanged)
        return;
    const IKeyring::Status written = keyring().write(ProxyPasswordKey, password);
    if (written == IKeyring::Status::Ok)
        markPasswordInKeyring(true);
    else
        tellKeyringFailed(written);
}

void ReadMaintenanceSettings()
{
    MaintenanceSettings.Compact = numberOr<qint32>(Maintenance, "Compact");
    MaintenanceSettings.Backup = numberOr<qint32>(Maintenance, "Backup");
    MaintenanceSettings.CopyDb = numberOr<qint32>(Maintenance, "CopyDb");
    MaintenanceSettings.DestFolder = read(Maintenance, QStringLiteral("DestFolder"));
}

void ReadMiscSettings()
{
    MiscSettings.FreeDB = read(Misc, QStringLiteral("FreeDB"));
    MiscSettings.Menu = numberOr<qint32>(Misc, "Menu");
    MiscSettings.Version = numberOr<qint32>(Misc, "Version");
    if (MiscSettings.FreeDB.contains(QLatin1String("www"))) {
        MiscSettings.FreeDB = DefaultFreeDbHost();
        WriteIni(Misc, QStringLiteral("FreeDB"), MiscSettings.FreeDB, ConfigFile);
    }
    MiscSettings.WKey = numberOr<qint32>(Misc, "WKey");
    MiscSettings.WorkInBold = wholeOr<qint16>(Misc, "WorkInBold", 1);
    MiscSettings.MakerSite = read(Misc, QStringLiteral("MakerSite")).trimmed();
}

void ReadReportSettings()
{
    ReportSettings.BackgroundColor = wholeOr<qint32>(Reports, "BackgroundColor", 16766975);
    ReportSettings.BackgroundImage = read(Reports, QStringLiteral("BackgroundImage"));
    ReportSettings.HeaderFontSize = wholeOr<qint16>(Reports, "HeaderFontSize", 14);
    ReportSettings.TextFontColor = wholeOr<qint32>(Reports, "TextFontColor", 4194432);
    ReportSettings.TextFontSize = wholeOr<qint16>(Reports, "TextFontSize", 10);
    ReportSettings.TextFontType = read(Reports, QStringLiteral("TextFontType"));
    ReportSettings.OutputDir = read(Reports, QStringLiteral("OutputDir"));
    ReportSettings.MainPageTitle = read(Reports, QStringLiteral("MainPageTitle"));
    ReportSettings.Signature = wholeOr<qint32>(Reports, "Signature", 1);
}

void ReadToolboxSettings()
{
    ToolboxSettings.Position = wholeOr<qint16>(Toolbox, "Position", -1);
    ToolboxSettings.Visible = BooleanValue(read(Toolbox, QStringLiteral("Visible"))).value_or(true);
    ToolboxSettings.Width = wholeOr<qint32>(Toolbox, "Width", 3800);
}

void ReadRuntimeSettings()
{
    for (const auto &f : runtimeFlags)
        RuntimeSettings.*f.field = numberOr<qint16>(Runtime, f.key);
    RuntimeSettings.WorkComboIndex = -1;
    for (const auto &f : runtimeFolders)
        RuntimeSettings.*f.field = read(Runtime, key(f.key));
}

void ReadAllSettings()
{
    // The keys added and fixed at the start go in together.
    SettingsWriteScope scope;
    UpgradeSettingsFile();
    ReadColorSettings();
    ReadDataFolders();
    ReadProxySettings();
    ReadMaintenanceSettings();
    ReadMiscSettings();
    ReadReportSettings();
    ReadToolboxSettings();
    ReadRuntimeSettings();
}

void SaveRuntimeSettings()
{
    SettingsWriteScope scope;
    for (const auto &f : runtimeFlags)
        WriteIni(Runtime, key(f.key), NumberWithSign(RuntimeSettings.*f.field), ConfigFile);
    for (const auto &f : runtimeFolders)
        WriteIni(Runtime, key(f.key), RuntimeSettings.*f.field, ConfigFile);
}

void WriteToolboxSettings(qint32 width, bool visible, qint16 position)
{
    SettingsWriteScope scope;
    WriteIni(Toolbox, QStringLiteral("Width"), QString::number(width), ConfigFile);
    WriteIni(Toolbox, QStringLiteral("Visible"), visible ? QStringLiteral("True") : QStringLiteral("False"),
             ConfigFile);
    WriteIni(Toolbox, QStringLiteral("Position"), NumberWithSign(position), ConfigFile);
}

bool WriteRegistryInfo(const QString &kind)
{
    cRegistry reg;
    reg.ClassKey = kind == QLatin1String("User") ? cRegistry::HKEY_CURRENT_USER : cRegistry::HKEY_LOCAL_MACHINE;
    reg.SectionKey = RegistryInfoKey();
    if (!reg.CreateKey())
        return false;
    reg.ValueType = cRegistry::REG_SZ;
    reg.ValueKey = QStringLiteral("InstallPath");
    reg.setValue(ProgramFolder::path());
    reg.ValueKey = QStringLiteral("Version");
    reg.setValue(
        QStringLiteral("%1.%2.%3").arg(ProgramVersionMajor()).arg(ProgramVersionMinor()).arg(ProgramVersionRevision()));
    // The write itself says nothing; read it back to know.
    reg.ValueKey = QStringLiteral("InstallPath");
    return reg.Value() == QVariant(ProgramFolder::path());
}

void LoadSettings()
{
    if (!QFileInfo(ConfigFile).isFile() && !WriteDefaultSettings()) {
        // Which file and why are for whoever looks into it; the message says what it must.
        const QString why = ConfigFileWriteFailure();
        std::fprintf(stderr, "Velloran: cannot create %s%s\n", qPrintable(QDir::toNativeSeparators(ConfigFile)),
                     why.isEmpty() ? "" : qPrintable(QStringLiteral(": ") + why));
        msgBox(QStringLiteral("Unable to create the configuration file!\nCannot continue"), MsgButtons::Ok,
               MsgIcon::Critical);
        throw ProgramEnd{};
    }
    ReadAllSettings();
    // Said once, at the start: the run follows its settings all the same.
    if (const QString why = ConfigFileWriteFailure(); !why.isEmpty())
        msgBox(QStringLiteral("The configuration file %1 cannot be written: %2.\nSettings changed while Velloran runs "
                              "are not kept.")
                   .arg(QDir::toNativeSeparators(ConfigFile), why),
               MsgButtons::Ok, MsgIcon::Exclamation);
    WriteRegistryInfo(QStringLiteral("User"));
    WriteRegistryInfo(QStringLiteral("Machine"));
}

} // namespace vl
