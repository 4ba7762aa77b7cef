/*
 * Looks an account up by user id with getpwuid_r and copies its strings out of the lookup buffer,
 * which ends with the call.
 */
#include "platform/rights/useraccount.h"

#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace vl {

bool FindAccount(uid_t uid, Account &out)
{
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // The size is a first guess (sysconf may give -1): ERANGE doubles it, 16384 to 32768, and asks
    // again.
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    for (;;) {
        passwd entry{};
        passwd *found = nullptr;
        const int error = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (!found) {
            // An errno of 0 here means the lookup worked but no account has this uid; out stays
            // unchanged.
            errno = error;
            return false;
        }
        out = {QByteArray(entry.pw_name), entry.pw_gid, QFile::decodeName(entry.pw_dir), QByteArray(entry.pw_shell)};
        return true;
    }
}

QString AccountHome(uid_t uid)
{
    Account account;
    return FindAccount(uid, account) ? account.home : QString();
}

} // namespace vl
