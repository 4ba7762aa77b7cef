#include "core/settingswritescope.h"

#include "core/globals.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cstdio>
#include <utility>

namespace vl {

namespace {

// Values a file could not take, by file: the run follows them all the same (a program folder on a read-only
// mount still works on its own catalogue, not on the one its old paths name), and why the first one failed.
struct HeldValues
{
    QHash<QString, QString> values; // by section and key as the file compares them
    QString reason;
};
QHash<QString, HeldValues> g_held;

QString heldKey(const QString &section, const QString &k)
{
    return IniFile::trimmed(section).toLower() + QLatin1Char('\n') + IniFile::trimmed(k).toLower();
}

// A value written in the open scope, held should its file not take it.
struct ScopedValue
{
    QString file;
    QString section;
    QString key;
    QString value;
};
int g_scopeDepth = 0;
QList<ScopedValue> g_scoped;

void hold(const QString &file, const QString &section, const QString &k, const QString &value, const QString &why)
{
    HeldValues &held = g_held[file];
    held.values.insert(heldKey(section, k), value);
    if (held.reason.isEmpty())
        held.reason = why;
}

void tellWriteFailed(const QString &file, const QString &why)
{
    std::fprintf(stderr, "Velloran: cannot write %s: %s\n", qPrintable(QDir::toNativeSeparators(file)),
                 qPrintable(why));
}

} // namespace

QString ReadIni(const QString &section, const QString &k, const QString &file)
{
    if (const auto held = g_held.constFind(file); held != g_held.cend())
        if (const auto value = held->values.constFind(heldKey(section, k)); value != held->values.cend())
            return value->left(255);
    return IniFile(file).readString(section, k, QString(), 256);
}

bool WriteIni(const QString &section, const QString &k, const QString &value, const QString &file)
{
    IniFile ini(file);
    if (ini.writeString(section, k, value)) {
        // In a scope the value is read from the file's pending text until the scope saves it.
        if (const auto held = g_held.find(file); held != g_held.end())
            held->values.remove(heldKey(section, k));
        if (g_scopeDepth > 0)
            g_scoped.append({file, section, k, value});
        return true;
    }
    // A value refused for its line breaks touched no file; one the file could not take is held for the run.
    if (const QString why = ini.errorString(); !why.isEmpty()) {
        hold(file, section, k, value, why);
        tellWriteFailed(file, why);
    }
    return false;
}

SettingsWriteScope::SettingsWriteScope()
{
    ++g_scopeDepth;
}

SettingsWriteScope::~SettingsWriteScope()
{
    commit();
    --g_scopeDepth;
}

bool SettingsWriteScope::commit()
{
    const bool saved = m_files.commit();
    if (g_scopeDepth > 1)
        return saved;
    const QList<ScopedValue> written = std::exchange(g_scoped, {});
    for (const auto &[path, why] : m_files.failures()) {
        tellWriteFailed(path, why);
        for (const ScopedValue &v : written)
            if (QFileInfo(v.file).absoluteFilePath() == path)
                hold(v.file, v.section, v.key, v.value, why);
    }
    return saved;
}

QString ConfigFileWriteFailure()
{
    return g_held.value(ConfigFile).reason;
}

void HoldWriteFailure(const QString &file, const QString &why)
{
    HeldValues &held = g_held[file];
    if (held.reason.isEmpty())
        held.reason = why;
}

void ForgetHeldSettings()
{
    g_held.clear();
}

} // namespace vl
