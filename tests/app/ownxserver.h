#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <grp.h>
#include <unistd.h>

namespace vl::test {

// An X server of the test's own (Xvfb), as a desktop session has one; `besides`, its other arguments (-auth ...).
// Run by the test's user, or by another one (a person's desktop) given its user and group.
class OwnXServer
{
public:
    explicit OwnXServer(const QStringList &besides = {}, uid_t user = uid_t(-1), gid_t group = gid_t(-1))
    {
        if (user != uid_t(-1))
            m_server.setChildProcessModifier([user, group] {
                if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0
                    || ::setresuid(user, user, user) != 0)
                    ::_exit(127);
            });
        // It writes its display number once it takes connections.
        m_server.start(QStringLiteral("Xvfb"), QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")}
                                                   + besides);
        while (!m_number.endsWith('\n') && m_server.waitForReadyRead(10000))
            m_number += m_server.readAllStandardOutput();
    }
    ~OwnXServer() { end(); }
    OwnXServer(const OwnXServer &) = delete;
    OwnXServer &operator=(const OwnXServer &) = delete;
    // Empty when it did not start.
    QString display() const
    {
        return m_number.endsWith('\n') ? u':' + QString::fromLatin1(m_number.trimmed()) : QString();
    }
    void end()
    {
        m_server.kill();
        m_server.waitForFinished(10000);
    }

private:
    QProcess m_server;
    QByteArray m_number;
};

} // namespace vl::test
