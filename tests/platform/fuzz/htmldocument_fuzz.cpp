// Feeds arbitrary bytes to the HTML document reader as a page from a site: it must parse without a crash
// and give a tree whose parents, tags and texts hold together.
#include "htmldocumentchecks.h"
#include "platform/files/programfolder.h"

#include <cstdint>
#include <filesystem>

// The page reader is found beside the fuzzer, as the program finds it beside itself.
extern "C" int LLVMFuzzerInitialize(int *, char ***argv)
{
    const std::filesystem::path self = std::filesystem::absolute((*argv)[0]);
    vl::ProgramFolder::setPath(QString::fromStdString(self.parent_path().string()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    CheckHtmlDocument(vl::HtmlDocument::parse(bytes));
    return 0;
}
