#pragma once

#include "platform/ikeyring.h"

namespace vl {

// The desktop keyring (Secret Service or KWallet) through QtKeychain. Each call waits for its answer in a
// local event loop.
class QtKeychainKeyring final : public IKeyring
{
public:
    explicit QtKeychainKeyring(QString service = QStringLiteral("Velloran"));

    Result read(const QString &key) override;
    bool write(const QString &key, const QString &secret) override;
    bool remove(const QString &key) override;

private:
    QString m_service;
};

} // namespace vl
