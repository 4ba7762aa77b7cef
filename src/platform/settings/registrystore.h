#pragma once

#include "platform/settings/iregistrystore.h"

namespace vl {

// The program's registry: one INI file per scope, a section per key path, one line per value with its
// type. The current user's file lives in the user's configuration folder; the machine's in the system's
// configuration folder, which a normal user cannot write.
class RegistryStore final : public IRegistryStore
{
public:
    RegistryStore(QString userFile, QString machineFile);
    // ~/.config/Velloran/registry.ini and <first system configuration folder>/Velloran/registry.ini.
    static RegistryStore standard();

    QString file(RegistryScope scope) const;

    std::optional<QString> value(RegistryScope scope, const QString &key, const QString &name) const override;
    bool setValue(RegistryScope scope, const QString &key, const QString &name, const QString &value) override;
    bool deleteValue(RegistryScope scope, const QString &key, const QString &name) override;
    bool deleteKey(RegistryScope scope, const QString &key) override;
    bool keyExists(RegistryScope scope, const QString &key) const override;
    QStringList subKeys(RegistryScope scope, const QString &key) const override;
    QStringList valueNames(RegistryScope scope, const QString &key) const override;
    std::optional<RegistryValue> typedValue(RegistryScope scope, const QString &key,
                                            const QString &name) const override;
    bool setTypedValue(RegistryScope scope, const QString &key, const QString &name, const RegistryValue &v) override;
    bool createKey(RegistryScope scope, const QString &key) override;

    // Value lines as the file holds them: "sz:\"text\"", "expand:\"text\"", "multi:\"a\\0b\\0\"",
    // "dword:0000002a", "hex(3):01,02". Nothing when the text is not such a line.
    static QString encode(const RegistryValue &v);
    static std::optional<RegistryValue> decode(const QString &text);

private:
    QString m_user;
    QString m_machine;
};

// The store that cRegistry and the program's start-up use; the program installs RegistryStore::standard(),
// tests a store in a temporary folder. Null until one is installed.
IRegistryStore *registryStore();
void setRegistryStore(IRegistryStore *store);

} // namespace vl
