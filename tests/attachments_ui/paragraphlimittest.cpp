/*
 * Lowers the editor's paragraph limit around each test; store and stored work on the file of the
 * document whose id SetUp obtains.
 */
#include "paragraphlimittest.h"

#include "attachments/ui/frmrtb.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace vl::test {

// Resetting modals first destroys the old ModalScripts before the new one is built.
void ParagraphLimitTest::SetUp()
{
    AttachmentsUiTest::SetUp();
    frmRTB::setParagraphLimitForTests(m_limit);
    modals.reset();
    modals = std::make_unique<ModalScripts>(true);
    cps = addComposer(u"Verdi"_s, u"Giuseppe"_s);
    id = addDoc(cps, u"Cps"_s, u"Programme"_s, 1, u"placeholder"_s);
}

void ParagraphLimitTest::TearDown()
{
    frmRTB::setParagraphLimitForTests(0);
    AttachmentsUiTest::TearDown();
}

void ParagraphLimitTest::store(const QByteArray &rtf)
{
    QFile f(docFile(id));
    // A failure returns from store only; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(rtf);
}

QByteArray ParagraphLimitTest::stored()
{
    QFile f(docFile(id));
    // A file that can't be opened looks the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace vl::test
