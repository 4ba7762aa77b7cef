#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace vl {

// Where the registry values of the program live. Linux has no registry: the program keeps a store of its
// own (current user: a file in the user's configuration folder; machine: a system-wide file that a normal
// user cannot write, so writes there fail quietly).
enum class RegistryScope { CurrentUser, LocalMachine };

// A value with its registry type code (1 string, 2 expandable string, 3 bytes, 4 number, 5 big-endian
// number, 7 multi-string). Strings are UTF-8 without a terminator (a multi-string keeps its NUL
// separators); numbers are their four bytes in the type's order; other types their raw bytes.
struct RegistryValue
{
    int type = 1;
    QByteArray data;
};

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

    // Typed access; a store that keeps text only answers with strings.
    virtual std::optional<RegistryValue> typedValue(RegistryScope scope, const QString &key, const QString &name) const
    {
        const auto v = value(scope, key, name);
        if (!v)
            return std::nullopt;
        return RegistryValue{1, v->toUtf8()};
    }
    virtual bool setTypedValue(RegistryScope scope, const QString &key, const QString &name, const RegistryValue &v)
    {
        if (v.type != 1 && v.type != 2)
            return false;
        return setValue(scope, key, name, QString::fromUtf8(v.data));
    }
    // Creates the key (and the keys above it) when missing.
    virtual bool createKey(RegistryScope scope, const QString &key) { return keyExists(scope, key); }
};

} // namespace vl
