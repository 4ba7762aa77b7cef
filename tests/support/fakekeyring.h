#pragma once

#include "platform/ikeyring.h"

#include <QHash>

namespace vl::test {

// A keyring in memory; switch it off to play a desktop without one. calls counts every use, since opening a
// desktop's keyring can put a dialog in front of the user.
class FakeKeyring final : public IKeyring
{
public:
    bool available = true;
    QHash<QString, QString> secrets;
    int calls = 0;

    Result read(const QString &key) override
    {
        ++calls;
        if (!available)
            return {};
        if (!secrets.contains(key))
            return {Status::NotFound, {}};
        return {Status::Ok, secrets.value(key)};
    }
    bool write(const QString &key, const QString &secret) override
    {
        ++calls;
        if (available)
            secrets.insert(key, secret);
        return available;
    }
    bool remove(const QString &key) override
    {
        ++calls;
        if (available)
            secrets.remove(key);
        return available;
    }
};

} // namespace vl::test
