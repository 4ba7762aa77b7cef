// Feeds arbitrary bytes to the program's reader of the page reader's output, as a reader gone wrong might
// write them: it must read them without a crash, as a tree that holds together or as nothing.
#include "htmldocumentchecks.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const vl::HtmlDocument doc = vl::HtmlDocument::fromTree(bytes);
    if (!doc.isRead() && !doc.elementsByTag(QStringLiteral("*")).isEmpty())
        std::abort();
    CheckHtmlDocument(doc);
    return 0;
}
