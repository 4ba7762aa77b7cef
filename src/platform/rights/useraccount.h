#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace vl {

// A user's entry in the account database (what login, sudo and su go by), not what the environment says.
struct Account
{
    QByteArray name;
    gid_t group = 0;
    QString home;
    QByteArray shell;
};

// False when there is none (errno 0) or the database cannot be read (errno set).
bool FindAccount(uid_t uid, Account &out);

// The home the account database gives the user; empty when it has no entry.
QString AccountHome(uid_t uid);

} // namespace vl
