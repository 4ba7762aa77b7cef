/*
 * Reads and writes typed registry values through a store interface, and builds file-type
 * associations on top of that. The public fields act as the arguments: callers set ClassKey,
 * SectionKey, ValueKey and, for writing, ValueType before a call. The scope method turns ClassKey
 * and SectionKey into the store's own scope and path, and the key and value operations go through
 * it first. The association methods overwrite those same fields as they work, so callers must set
 * them again afterwards.
 */
#include "winutil/cregistry.h"

#include "platform/settings/registrystore.h"

#include <QRegularExpression>

namespace vl {

cRegistry::cRegistry(IRegistryStore *store) : m_store(store) {}

// Looked up on each call when no store was given, so a store installed after construction is still
// found.
IRegistryStore *cRegistry::store() const
{
    return m_store ? m_store : registryStore();
}

// Gives false when there is no store or the root key is not one of the three handled; the outputs
// are then not set.
bool cRegistry::scope(RegistryScope &scopeOut, QString &keyOut) const
{
    if (!store())
        return false;
    switch (ClassKey) {
    case HKEY_CURRENT_USER:
        scopeOut = RegistryScope::CurrentUser;
        keyOut = SectionKey;
        return true;
    case HKEY_LOCAL_MACHINE:
        scopeOut = RegistryScope::LocalMachine;
        keyOut = SectionKey;
        return true;
    case HKEY_CLASSES_ROOT:
        // The classes root is the machine's class registrations.
        scopeOut = RegistryScope::LocalMachine;
        keyOut = QStringLiteral("SOFTWARE\\Classes\\") + SectionKey;
        return true;
    // Also reached with ClassKey still at its default of 0.
    default:
        return false;
    }
}

bool cRegistry::KeyExists() const
{
    RegistryScope s;
    QString k;
    return scope(s, k) && store()->keyExists(s, k);
}

bool cRegistry::CreateKey()
{
    RegistryScope s;
    QString k;
    return scope(s, k) && store()->createKey(s, k);
}

bool cRegistry::DeleteKey()
{
    RegistryScope s;
    QString k;
    return scope(s, k) && store()->deleteKey(s, k);
}

bool cRegistry::DeleteValue()
{
    RegistryScope s;
    QString k;
    // The && order matters: a failed scope leaves k unset, and the store is asked to delete only
    // under a key that exists.
    return scope(s, k) && store()->keyExists(s, k) && store()->deleteValue(s, k, ValueKey);
}

// Copies the text between matches and replaces the matches: with HOME=/u, "%HOME%/x" becomes
// "/u/x". A name that is not set keeps its percent signs, and inserted values are not expanded
// again.
QString cRegistry::ExpandEnvironment(const QString &text)
{
    static const QRegularExpression var(QStringLiteral("%([^%]+)%"));
    QString out;
    qsizetype last = 0;
    auto it = var.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        out += qEnvironmentVariableIsSet(name.toLocal8Bit().constData())
                 ? qEnvironmentVariable(name.toLocal8Bit().constData())
                 : m.captured(0);
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// ValueType changes only once a value has been found; when Default is returned it keeps its former
// content.
QVariant cRegistry::Value()
{
    RegistryScope s;
    QString k;
    if (!scope(s, k))
        return Default;
    const auto v = store()->typedValue(s, k, ValueKey);
    if (!v)
        return Default;
    ValueType = v->type;
    switch (v->type) {
    case REG_SZ:
        return QString::fromUtf8(v->data);
    case REG_MULTI_SZ: {
        QString text = QString::fromUtf8(v->data);
        // Drops one closing NUL and keeps the separators, so "a", NUL, "b", NUL comes back as "a",
        // NUL, "b".
        if (text.endsWith(QChar(0)))
            text.chop(1);
        return text;
    }
    case REG_EXPAND_SZ:
        return ExpandEnvironment(QString::fromUtf8(v->data));
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
        if (v->data.size() == 4) {
            quint32 n = 0;
            for (int i = 0; i < 4; ++i) {
                // Picks the most significant byte first. Bytes 01 02 00 00 give 0x0201 = 513 as
                // REG_DWORD, but 0x01020000 as REG_DWORD_BIG_ENDIAN.
                const int at = v->type == REG_DWORD ? 3 - i : i;
                n = (n << 8) | quint8(v->data.at(at));
            }
            // Numbers from 0x80000000 up come out negative.
            return qint32(n);
        }
        // A number not exactly four bytes long is handed back as raw bytes.
        return v->data;
    default:
        return v->data;
    }
}

// The key is created before the value is checked, so a refused value can still leave a new key
// behind. ValueType is read here but not changed.
void cRegistry::setValue(const QVariant &vValue)
{
    RegistryScope s;
    QString k;
    if (!scope(s, k) || !store()->createKey(s, k))
        return;
    RegistryValue v;
    switch (ValueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const QString text = vValue.toString();
        const qsizetype first = text.indexOf(QLatin1Char('%'));
        // The content picks the string type, whichever of the two was asked for. The search
        // restarts at first + 2 so that something must stand between the signs: "%A%" is stored as
        // expandable, "%%" and "%1" as plain.
        const bool expandable = first >= 0 && text.indexOf(QLatin1Char('%'), first + 2) >= 0;
        v = {expandable ? REG_EXPAND_SZ : REG_SZ, text.toUtf8()};
        break;
    }
    case REG_BINARY:
        if (vValue.typeId() != QMetaType::QByteArray)
            return;
        v = {REG_BINARY, vValue.toByteArray()};
        break;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        const int t = vValue.typeId();
        // Other number types, such as bool or unsigned int, are refused rather than converted.
        if (t != QMetaType::Int && t != QMetaType::Short && t != QMetaType::Long)
            return;
        const auto n = quint32(vValue.toInt());
        QByteArray b(4, '\0');
        // Lowest byte first: 513 becomes 01 02 00 00. Both number types are stored this way and
        // marked REG_DWORD, which matches how Value reads them back.
        for (int i = 0; i < 4; ++i)
            b[i] = char((n >> (8 * i)) & 0xFF);
        v = {REG_DWORD, b};
        break;
    }
    default:
        return;
    }
    store()->setTypedValue(s, k, ValueKey, v);
}

// Answers true even when ClassKey cannot be mapped; the list is then empty and the count 0.
bool cRegistry::EnumerateValues(QStringList &sKeyNames, int &iKeyCount) const
{
    sKeyNames.clear();
    RegistryScope s;
    QString k;
    if (scope(s, k))
        sKeyNames = store()->valueNames(s, k);
    iKeyCount = int(sKeyNames.size());
    return true;
}

// Unlike EnumerateValues, answers false for an unmapped root or an absent key, with both outputs
// already reset.
bool cRegistry::EnumerateSections(QStringList &sSect, int &iSectCount) const
{
    sSect.clear();
    iSectCount = 0;
    RegistryScope s;
    QString k;
    if (!scope(s, k) || !store()->keyExists(s, k))
        return false;
    sSect = store()->subKeys(s, k);
    iSectCount = int(sSect.size());
    return true;
}

// Needs ValueType set to a string type beforehand. With scope's mapping both writes reach the same
// machine key. SectionKey is put back at the end, while ClassKey stays HKEY_LOCAL_MACHINE and
// ValueKey stays cleared.
void cRegistry::dualWrite(const QString &text)
{
    const QString key = SectionKey;
    ValueKey.clear();
    ClassKey = HKEY_CLASSES_ROOT;
    setValue(text);
    ClassKey = HKEY_LOCAL_MACHINE;
    SectionKey = QStringLiteral("SOFTWARE\\Classes\\") + key;
    setValue(text);
    SectionKey = key;
}

void cRegistry::CreateEXEAssociation(const QString &sExePath, const QString &sClassName,
                                     const QString &sClassDescription, const QString &sAssociation,
                                     const QString &sOpenMenuText, bool bSupportPrint, const QString &sPrintMenuText,
                                     bool bSupportNew, const QString &sNewMenuText, bool bSupportInstall,
                                     const QString &sInstallMenuText, qint32 lDefaultIconIndex)
{
    // Quotes the path where quotes are missing, so that one with spaces remains a single word in
    // the command lines.
    QString exe = sExePath.trimmed();
    if (!exe.startsWith(QLatin1Char('"')))
        exe.prepend(QLatin1Char('"'));
    // The size test covers an empty path: after the prepend it is one quote, which counts as
    // opening but not as closing.
    if (exe.size() < 2 || !exe.endsWith(QLatin1Char('"')))
        exe.append(QLatin1Char('"'));
    const auto put = [this](const QString &key, const QString &text) {
        SectionKey = key;
        dualWrite(text);
    };
    const QString verbKey = sClassName + QStringLiteral("\\shell\\");
    // dualWrite passes through setValue, which stores nothing for a non-string ValueType.
    ValueType = REG_SZ;
    put(QLatin1Char('.') + sAssociation, sClassName);
    put(sClassName, sClassDescription);
    put(verbKey + QStringLiteral("open"), sOpenMenuText.isEmpty() ? QStringLiteral("&Open") : sOpenMenuText);
    // "%1" holds a single percent sign, so for a path without one setValue keeps the command a
    // plain string.
    put(verbKey + QStringLiteral("open\\command"), exe + QStringLiteral(" \"%1\""));
    if (bSupportPrint) {
        put(verbKey + QStringLiteral("print"), sPrintMenuText.isEmpty() ? QStringLiteral("&Print") : sPrintMenuText);
        put(verbKey + QStringLiteral("print\\command"), exe + QStringLiteral(" /p \"%1\""));
    }
    if (bSupportInstall) {
        put(verbKey + QStringLiteral("add"),
            sInstallMenuText.isEmpty() ? QStringLiteral("&Install ") + sAssociation : sInstallMenuText);
        put(verbKey + QStringLiteral("add\\command"), exe + QStringLiteral(" /a \"%1\""));
    }
    if (bSupportNew) {
        put(verbKey + QStringLiteral("new"), sNewMenuText.isEmpty() ? QStringLiteral("&New") : sNewMenuText);
        put(verbKey + QStringLiteral("new\\command"), exe + QStringLiteral(" /n \"%1\""));
    }
    // The default index of -1 writes no icon; index 0 gives the quoted path followed by ",0".
    if (lDefaultIconIndex >= 0)
        put(sClassName + QStringLiteral("\\DefaultIcon"), exe + QLatin1Char(',') + QString::number(lDefaultIconIndex));
}

void cRegistry::CreateAdditionalEXEAssociations(const QString &sClassName, const QVariantList &vItems)
{
    if (vItems.size() % 3 != 0)
        return;
    SectionKey = sClassName;
    // Checked under the ClassKey the caller has set, before dualWrite changes it; an unregistered
    // class gets no verbs.
    if (!KeyExists())
        return;
    // Six items make two rounds, at i = 0 and i = 3; an empty list makes none.
    for (qsizetype i = 0; i + 2 < vItems.size(); i += 3) {
        ValueType = REG_SZ;
        const QString verb = sClassName + QStringLiteral("\\shell\\") + vItems.at(i).toString();
        SectionKey = verb;
        dualWrite(vItems.at(i + 1).toString());
        SectionKey = verb + QStringLiteral("\\command");
        dualWrite(vItems.at(i + 2).toString());
    }
}

} // namespace vl
