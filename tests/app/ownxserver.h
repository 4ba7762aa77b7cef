#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vl::test {

// An X server of the test's own (Xvfb), as a desktop session has one; `besides`, its other arguments (-auth ...).
class OwnXServer
{
public:
    explicit OwnXServer(const QStringList &besides = {})
    {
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
