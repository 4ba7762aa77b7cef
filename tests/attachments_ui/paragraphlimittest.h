#pragma once

#include "attachmentsuitest.h"

#include <QByteArray>

namespace vl::test {

// The document editor with its paragraph limit lowered, so that paragraphs just under and over it are quick to
// edit; a composer's card with one document, and every editor made the active window (it is typed into).
class ParagraphLimitTest : public AttachmentsUiTest
{
protected:
    explicit ParagraphLimitTest(qsizetype limit) : m_limit(limit) {}
    void SetUp() override;
    void TearDown() override;
    // The document's file.
    void store(const QByteArray &rtf);
    QByteArray stored();

    qint32 cps = 0;
    qint32 id = 0;

private:
    qsizetype m_limit;
};

} // namespace vl::test
