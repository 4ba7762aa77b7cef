#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vl::test {

// Files that are not what they seem, put where the program reads its own files. A FIFO blocks a reader that
// opens it plainly; the guard opens and closes its writing end after a generous time, so a program that
// blocks on it fails its test instead of hanging it, and says so through unblocked().
class FifoInPlace
{
public:
    explicit FifoInPlace(const QString &path, std::chrono::seconds guard = std::chrono::seconds(20))
        : m_path(QFile::encodeName(path))
    {
        QFile::remove(path);
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_guard = std::thread([this, guard] {
            const auto end = std::chrono::steady_clock::now() + guard;
            while (!m_stop && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Succeeds only while a reader holds the FIFO open, which is the fault.
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_unblocked = true;
                ::close(fd);
            }
        });
    }
    ~FifoInPlace()
    {
        m_stop = true;
        m_guard.join();
        ::unlink(m_path.constData());
    }
    FifoInPlace(const FifoInPlace &) = delete;
    FifoInPlace &operator=(const FifoInPlace &) = delete;

    bool made() const { return m_made; }
    // True when the program still held the FIFO open at the guard's time.
    bool unblocked() const { return m_unblocked; }

private:
    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_unblocked{false};
    std::thread m_guard;
};

// A symbolic link to a device that reads without end.
inline bool LinkToDevZero(const QString &path)
{
    QFile::remove(path);
    return ::symlink("/dev/zero", QFile::encodeName(path).constData()) == 0;
}

} // namespace vl::test
