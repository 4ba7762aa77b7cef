/*
 * Finds which user runs the X server that a display string names. OwnerOfDisplay splits the string
 * into protocol, host and number and turns them into one or two candidate Unix sockets. peerOf
 * connects to each in turn and asks the kernel for the uid at the other end. The second candidate
 * is tried only when nothing answers at the first; any other failure ends as Unknown.
 */
#include "platform/rights/displayowner.h"

#include "platform/files/ownedfd.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>

namespace vl {

namespace {

enum class Reached { Yes, Nothing, Unknown };

Reached peerOf(const QByteArray &path, bool abstract, uid_t &uid)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    // A path that does not fit is refused, since a shortened one would name another socket.
    if (path.size() + offset >= sizeof address.sun_path)
        return Reached::Unknown;
    std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
    // An abstract name starts with a zero byte and ends by length alone, while a file path counts
    // its closing zero: for /tmp/.X11-unix/X0 (17 bytes) both give 2 + 18 = 20.
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + size_t(path.size()) + (abstract ? 0 : 1));
    OwnedFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen())
        return Reached::Unknown;
    // Only these errors show that no server listens; after others, such as EACCES, one may still
    // be there.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), length) != 0)
        return errno == ENOENT || errno == ECONNREFUSED || errno == ENOTDIR ? Reached::Nothing : Reached::Unknown;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return Reached::Unknown;
    uid = peer.uid;
    return Reached::Yes;
}

bool allDigits(const QByteArray &text)
{
    // all_of holds for an empty range, so an empty number needs its own test.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

DisplayOwner OwnerOfDisplay(const QByteArray &display)
{
    if (display.isEmpty())
        return {};
    // [protocol/][host]:number[.screen], as libxcb reads it; a host that is a path names the socket itself.
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0)
        return {DisplayOwner::Unknown};
    QByteArray host = display.left(colon);
    QByteArray number = display.mid(colon + 1);
    // The screen does not affect the socket: ":1.0" leaves "1".
    if (const qsizetype dot = number.indexOf('.'); dot >= 0)
        number.truncate(dot);
    if (!allDigits(number))
        return {DisplayOwner::Unknown};
    QByteArray protocol;
    if (!host.startsWith('/')) {
        if (const qsizetype slash = host.indexOf('/'); slash >= 0) {
            protocol = host.left(slash);
            host = host.mid(slash + 1);
        }
    }
    if (!protocol.isEmpty() && protocol != "unix")
        return {DisplayOwner::Unknown};
    uid_t uid = 0;
    Reached reached = Reached::Nothing;
    if (host.startsWith('/')) {
        reached = peerOf(host, false, uid);
        if (reached == Reached::Nothing)
            reached = peerOf(host + ':' + number, false, uid);
    } else if (host.isEmpty() || host == "unix") {
        const QByteArray path = "/tmp/.X11-unix/X" + number;
        reached = peerOf(path, true, uid);
        if (reached == Reached::Nothing)
            reached = peerOf(path, false, uid);
    } else {
        return {DisplayOwner::Unknown};
    }
    switch (reached) {
    case Reached::Yes:
        return {DisplayOwner::Local, uid};
    case Reached::Nothing:
        return {};
    case Reached::Unknown:
        break;
    }
    return {DisplayOwner::Unknown};
}

} // namespace vl
