#include "platform/wholewritedevice.h"

#include <QFileDevice>

namespace vl {

WholeWriteDevice::WholeWriteDevice(QFileDevice &file) : m_file(file)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool WholeWriteDevice::writeAll(QFileDevice &file, const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const qint64 written = file.write(data + done, size - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

qint64 WholeWriteDevice::readData(char *, qint64)
{
    return -1;
}

qint64 WholeWriteDevice::writeData(const char *data, qint64 size)
{
    return writeAll(m_file, data, size) ? size : -1;
}

} // namespace vl
