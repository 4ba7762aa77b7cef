#pragma once

#include "platform/desktop/ikeyring.h"

#include <QHash>

namespace vl::test {

// A keyring in memory; switch it off to play a desktop without one. calls counts every use, since opening a
// desktop's keyring can put a dialog in front of the user.
class FakeKeyring final : public IKeyring
{
public:
    bool available = true;
    bool answers = true; // false: plays a keyring whose service went away, as the bounded wait reports it
    QHash<QString, QString> secrets;
    int calls = 0;

    Result read(const QString &key) override
    {
        ++calls;
        if (!answers)
            return {Status::NoAnswer, {}};
        if (!available)
            return {};
        if (!secrets.contains(key))
            return {Status::NotFound, {}};
        return {Status::Ok, secrets.value(key)};
    }
    Status write(const QString &key, const QString &secret) override
    {
        ++calls;
        if (!answers)
            return Status::NoAnswer;
        if (available)
            secrets.insert(key, secret);
        return available ? Status::Ok : Status::Unavailable;
    }
    Status remove(const QString &key) override
    {
        ++calls;
        if (!answers)
            return Status::NoAnswer;
        if (available)
            secrets.remove(key);
        return available ? Status::Ok : Status::Unavailable;
    }
};

} // namespace vl::test
