#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vl {

class IRegistryStore;
enum class RegistryScope;

// One registry value at a time, described by root key, key path, value name and type, over the
// program's registry store. No member shows a message; failures answer false or Default.
class cRegistry
{
public:
    enum : qint32 {
        HKEY_CLASSES_ROOT = qint32(0x80000000u),
        HKEY_CURRENT_USER = qint32(0x80000001u),
        HKEY_LOCAL_MACHINE = qint32(0x80000002u)
    };
    enum : qint32 {
        REG_SZ = 1,
        REG_EXPAND_SZ = 2,
        REG_BINARY = 3,
        REG_DWORD = 4,
        REG_DWORD_BIG_ENDIAN = 5,
        REG_MULTI_SZ = 7
    };

    // Null: the installed store (registryStore()).
    explicit cRegistry(IRegistryStore *store = nullptr);

    qint32 ClassKey = 0;
    QString SectionKey;
    QString ValueKey;
    qint32 ValueType = 0;
    QVariant Default;

    bool KeyExists() const;
    bool CreateKey();
    bool DeleteKey();
    bool DeleteValue();
    // Reads ValueKey: a QString for the string types (an expandable one already expanded), a qint32 for
    // numbers, a QByteArray for the rest; Default when it cannot be read. Sets ValueType to the type found.
    QVariant Value();
    // Writes ValueKey as ValueType asks; a value of the wrong kind stores nothing.
    void setValue(const QVariant &vValue);
    // Names of the values (or subkeys) of SectionKey, in store order; count set to their number.
    bool EnumerateValues(QStringList &sKeyNames, int &iKeyCount) const;
    bool EnumerateSections(QStringList &sSect, int &iSectCount) const;

    void CreateEXEAssociation(const QString &sExePath, const QString &sClassName, const QString &sClassDescription,
                              const QString &sAssociation, const QString &sOpenMenuText = {},
                              bool bSupportPrint = false, const QString &sPrintMenuText = {}, bool bSupportNew = false,
                              const QString &sNewMenuText = {}, bool bSupportInstall = false,
                              const QString &sInstallMenuText = {}, qint32 lDefaultIconIndex = -1);
    // Triples of verb, menu text and command line; nothing when the count is not a multiple of three.
    void CreateAdditionalEXEAssociations(const QString &sClassName, const QVariantList &vItems);

    // Environment variables written %NAME% replaced by their values.
    static QString ExpandEnvironment(const QString &text);

private:
    IRegistryStore *store() const;
    bool scope(RegistryScope &scopeOut, QString &keyOut) const;
    void dualWrite(const QString &text);

    IRegistryStore *m_store;
};

} // namespace vl
