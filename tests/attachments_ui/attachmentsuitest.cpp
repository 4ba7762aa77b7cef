/*
 * Sets up card windows with the images and documents parts, and creates pictures and documents as
 * a row plus a file named after it. Requests for the document editor are recorded and then carried
 * out with the real window. The fixture swaps in its own window factory and puts the base one back
 * before the swapped one is destroyed.
 */
#include "attachmentsuitest.h"

#include "attachments/ui/carddocs.h"
#include "attachments/ui/cardimages.h"
#include "attachments/ui/frmrtb.h"
#include "core/globals.h"
#include "platform/richtext/richtext.h"

#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace vl::test {

void AttachmentsWindowFactory::rtb(const RtbArgs &args)
{
    // Recorded first, so a test can read the arguments while the editor is still open.
    rtbs << args;
    openRtb(nullptr, args);
}

void AttachmentsUiTest::SetUp()
{
    CardWindowTest::SetUp();
    DataFolders.Images = folders().images;
    DataFolders.Documents = folders().documents;
    QDir().mkpath(DataFolders.Images);
    QDir().mkpath(DataFolders.Documents);
    addCardPartFactory(makeImagesCardPart);
    addCardPartFactory(makeDocsCardPart);
    windows = std::make_unique<AttachmentsWindowFactory>(area);
    setWindowFactory(windows.get());
}

void AttachmentsUiTest::TearDown()
{
    // Windows closed here may be deleted later by the event loop, so the pending deletions are
    // delivered now, while the factory and the catalogue still exist.
    area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setWindowFactory(factory.get());
    windows.reset();
    CardWindowTest::TearDown();
}

qint32 AttachmentsUiTest::addImage(qint32 owner, const QString &kind, const QString &title, qint32 order, QColor color,
                                   QSize size)
{
    // The row comes first because its id gives the file its name.
    const qint32 id = insert(u"Images"_s, {u"ImageTitle"_s, u"RelatedID"_s, u"RelatedCat"_s, u"OrderNbr"_s},
                             {title, owner, kind, order});
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    picture.save(imageFile(id), "BMP");
    return id;
}

qint32 AttachmentsUiTest::addDoc(qint32 owner, const QString &kind, const QString &title, qint32 order,
                                 const QString &text)
{
    const qint32 id = insert(u"Cards"_s, {u"CardTitle"_s, u"RelatedID"_s, u"RelatedCat"_s, u"OrderNbr"_s},
                             {title, owner, kind, order});
    QTextDocument doc;
    doc.setPlainText(text);
    RichText::saveFile(docFile(id), doc);
    return id;
}

} // namespace vl::test
