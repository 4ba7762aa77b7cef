#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vl {

// Where the registry values of the program live. Linux has no registry: the program keeps a store of its
// own (current user: a file in the user's configuration folder; machine: a system-wide file that a normal
// user cannot write, so writes there fail quietly).
enum class RegistryScope { CurrentUser, LocalMachine };

// Key/value store with the registry's shape: keys are paths ("Software\\Maker\\Program"), names inside a
// key are compared without regard to case. Writes return false when the scope cannot be written.
class IRegistryStore
{
public:
    virtual ~IRegistryStore() = default;

    virtual std::optional<QString> value(RegistryScope scope, const QString &key, const QString &name) const = 0;
    virtual bool setValue(RegistryScope scope, const QString &key, const QString &name, const QString &value) = 0;
    virtual bool deleteValue(RegistryScope scope, const QString &key, const QString &name) = 0;
    virtual bool deleteKey(RegistryScope scope, const QString &key) = 0;
    virtual bool keyExists(RegistryScope scope, const QString &key) const = 0;
    virtual QStringList subKeys(RegistryScope scope, const QString &key) const = 0;
    virtual QStringList valueNames(RegistryScope scope, const QString &key) const = 0;
};

} // namespace vl
