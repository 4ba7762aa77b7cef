#pragma once

#include <QString>

namespace vl {

// Secrets (the proxy password) live in the desktop's keyring, never in the configuration file.
class IKeyring
{
public:
    enum class Status { Ok, NotFound, Unavailable };
    struct Result
    {
        Status status = Status::Unavailable;
        QString secret;
    };

    virtual ~IKeyring() = default;
    virtual Result read(const QString &key) = 0;
    // False when no keyring could take the secret.
    virtual bool write(const QString &key, const QString &secret) = 0;
    virtual bool remove(const QString &key) = 0;
};

// The installed keyring; one that is always unavailable until the program or a test installs its own.
IKeyring &keyring();
void setKeyring(IKeyring *k);

} // namespace vl
