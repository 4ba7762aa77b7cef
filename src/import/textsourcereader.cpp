/*
 * Forwards each argument unchanged to LoadTextSource and returns its result; it holds no state, so
 * overriding read is enough to replace the whole load.
 */
#include "import/textsourcereader.h"

namespace vl {

ImportLoad TextSourceReader::read(const QString &sourcePath, const QString &copyPath, const QString &schemaPath,
                                  const QString &copyName, int width, const std::atomic<bool> *cancel,
                                  const ImportProgress &progress) const
{
    return LoadTextSource(sourcePath, copyPath, schemaPath, copyName, width, cancel, progress);
}

} // namespace vl
