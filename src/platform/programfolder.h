#pragma once

#include <QString>

namespace vl {

// The folder that holds the program and its shipped files (a portable program). Tests point it at a
// temporary folder of their own.
class ProgramFolder
{
public:
    static QString path();
    static void setPath(const QString &path);
    // Full path of a file in the program folder.
    static QString file(const QString &name);
};

} // namespace vl
