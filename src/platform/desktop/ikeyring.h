#pragma once

#include <QString>

namespace vl {

// Secrets (the proxy password) live in the desktop's keyring, never in the configuration file.
class IKeyring
{
public:
    // NoAnswer: the keyring took longer than the bound on a wait (its service may have gone away).
    enum class Status { Ok, NotFound, Unavailable, NoAnswer };
    struct Result
    {
        Status status = Status::Unavailable;
        QString secret;
    };

    virtual ~IKeyring() = default;
    virtual Result read(const QString &key) = 0;
    // Ok, Unavailable or NoAnswer; removing an entry that is not there is Ok.
    virtual Status write(const QString &key, const QString &secret) = 0;
    virtual Status remove(const QString &key) = 0;
};

// The installed keyring; one that is always unavailable until the program or a test installs its own.
IKeyring &keyring();
void setKeyring(IKeyring *k);

} // namespace vl
