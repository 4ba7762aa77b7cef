#pragma once

#include <QIODevice>

class QFileDevice;

namespace vl {

// Writes through to a file opened unbuffered and takes a short write for what it is: the system wrote what fitted,
// and the rest is written again, so that a failed write fails whole, with the system's reason. Qt reports a short
// write, the way a disk usually fills up, without a reason ("Unknown error"), and a write that takes nothing with
// the reason of whatever call failed before it.
class WholeWriteDevice : public QIODevice
{
public:
    explicit WholeWriteDevice(QFileDevice &file);
    // Writes all of the bytes on the file's descriptor (WriteWhole), after what Qt holds of it: 0, or the
    // system's error number.
    static int writeAll(QFileDevice &file, const char *data, qint64 size);
    // The system's error number of the write that failed, 0 while none did.
    int systemError() const { return m_error; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QFileDevice &m_file;
    int m_error = 0;
};

} // namespace vl
