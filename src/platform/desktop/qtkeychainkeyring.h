#pragma once

#include "platform/desktop/ikeyring.h"

#include <chrono>

namespace vl {

// The desktop keyring (Secret Service or KWallet) through QtKeychain. Each call waits for its answer in a
// local event loop, at most `bound`: a keyring service that went away while it prompted never answers.
class QtKeychainKeyring final : public IKeyring
{
public:
    static constexpr std::chrono::seconds DefaultBound{30};

    explicit QtKeychainKeyring(QString service = QStringLiteral("Velloran"),
                               std::chrono::milliseconds bound = DefaultBound);

    Result read(const QString &key) override;
    Status write(const QString &key, const QString &secret) override;
    Status remove(const QString &key) override;

private:
    QString m_service;
    std::chrono::milliseconds m_bound;
};

} // namespace vl
