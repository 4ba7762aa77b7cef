#pragma once

#include "platform/ikeyring.h"

#include <QHash>

namespace vl::test {

// A keyring in memory; switch it off to play a desktop without one.
class FakeKeyring final : public IKeyring
{
public:
    bool available = true;
    QHash<QString, QString> secrets;

    Result read(const QString &key) override
    {
        if (!available)
            return {};
        if (!secrets.contains(key))
            return {Status::NotFound, {}};
        return {Status::Ok, secrets.value(key)};
    }
    bool write(const QString &key, const QString &secret) override
    {
        if (available)
            secrets.insert(key, secret);
        return available;
    }
    bool remove(const QString &key) override
    {
        if (available)
            secrets.remove(key);
        return available;
    }
};

} // namespace vl::test
