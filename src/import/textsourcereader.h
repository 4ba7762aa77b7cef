#pragma once

#include "import/importsource.h"

namespace vl {

// What reads the import wizard's text source, on the wizard's loader thread. The program reads with
// LoadTextSource; a test gives a reader of its own to stand for a read that fails or takes its time.
class TextSourceReader
{
public:
    virtual ~TextSourceReader() = default;
    // As LoadTextSource; progress is called on the loader thread.
    virtual ImportLoad read(const QString &sourcePath, const QString &copyPath, const QString &schemaPath,
                            const QString &copyName, int width, const std::atomic<bool> *cancel,
                            const ImportProgress &progress) const;
};

} // namespace vl
