#pragma once

#include <QIODevice>

class QFileDevice;

namespace vl {

// Writes through to a file opened unbuffered and takes a short write for what it is: the system wrote what fitted,
// and the rest is written again, so that a failed write fails whole, with the system's reason in the file's
// errorString(). Qt reports a short write, the way a disk usually fills up, without a reason ("Unknown error").
class WholeWriteDevice : public QIODevice
{
public:
    explicit WholeWriteDevice(QFileDevice &file);
    // Writes all of the bytes; false when the system refused them, with its reason in the file's errorString().
    static bool writeAll(QFileDevice &file, const char *data, qint64 size);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QFileDevice &m_file;
};

} // namespace vl
