/*
 * Sets up card windows with the media and web parts for tests, and gives them files and Media rows
 * to work on. The factory passes window requests from a card on to the functions that open the
 * real windows, while the desktop is a recording fake. SetUp registers both globally, so TearDown
 * has to withdraw the fake before the fixture's members are destroyed.
 */
#include "attachmentscardtest.h"

#include "attachments/mediatestdata.h"
#include "attachments/ui/cardmedia.h"
#include "attachments/ui/cardweb.h"
#include "attachments/ui/mediaopeners.h"
#include "card/ui/cardlistview.h"
#include "core/iwindowfactory.h"
#include "core/ui/coreopeners.h"
#include "platform/desktop/idesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>

namespace vl::test {

qint32 AttachmentsFactory::newWeb(qint32 relatedId, const QString &kind, const QString &title, qint32 webId)
{
    return openNewWeb(nullptr, relatedId, kind, title, webId);
}

QString AttachmentsFactory::inputBox(const InputBoxArgs &args)
{
    return openInputBox(nullptr, args);
}

void AttachmentsFactory::fileInfo(const QString &path)
{
    openFileInfo(nullptr, path);
}

bool AttachmentsFactory::mediaPath(const QList<qint32> &ids, const QStringList &folders)
{
    return openMediaPath(nullptr, ids, folders);
}

void AttachmentsCardTest::SetUp()
{
    CardWindowTest::SetUp();
    ASSERT_TRUE(files.isValid());
    // The new factory takes the place of the one held by the base fixture, so it is registered at
    // once.
    factory = std::make_unique<AttachmentsFactory>(area);
    setWindowFactory(factory.get());
    addCardPartFactory(makeMediaCardPart);
    addCardPartFactory(makeWebCardPart);
    setDesktop(&desktopFake);
}

void AttachmentsCardTest::TearDown()
{
    // The base class takes its windows down first, while the fake desktop is still registered;
    // desktopFake is a member, so the global pointer must not outlive it.
    CardWindowTest::TearDown();
    setDesktop(nullptr);
}

QString AttachmentsCardTest::makeFile(const QString &relative, int bytes)
{
    return writeMediaFile(files.path(), relative, bytes);
}

qint32 AttachmentsCardTest::addMedia(qint32 owner, const QString &kind, const QString &title, const QString &folder,
                                     const QString &file)
{
    // Writes just the row, with a fixed size and type whatever the file is. A test that needs the
    // file on disk makes it with makeFile.
    return insert(QStringLiteral("Media"),
                  {QStringLiteral("RelatedID"), QStringLiteral("RelatedCat"), QStringLiteral("MediaTitle"),
                   QStringLiteral("MediaFile"), QStringLiteral("MediaFolder"), QStringLiteral("MediaSize"),
                   QStringLiteral("MediaType"), QStringLiteral("VolumeName"), QStringLiteral("VolumeType")},
                  {owner, kind, title, file, folder, 1234567, QStringLiteral("FLAC audio"), QStringLiteral("MUSIC"),
                   QStringLiteral("Fixed")});
}

QString AttachmentsCardTest::mediaFolder(qint32 id)
{
    return mediaFolderOf(cn, id);
}

frmItem *AttachmentsCardTest::openPanel(qint32 id, const QString &kind, CardCommand loader)
{
    frmItem *card = open(id, kind);
    // The function returns a value, so a fatal assertion cannot be used here; after a failed open
    // the caller gets null.
    EXPECT_NE(card, nullptr);
    if (card)
        run(*card, loader);
    return card;
}

bool AttachmentsCardTest::run(frmItem &card, CardCommand command)
{
    return card.runCardCommand(CardCommandCall{command});
}

void AttachmentsCardTest::selectRows(CardListView *lv, const QList<int> &rows)
{
    lv->clearSelection();
    for (int r : rows)
        lv->selectionModel()->select(lv->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without altering the selection built above. The first row in
    // the list becomes current, even if it is not the topmost.
    if (!rows.isEmpty())
        lv->selectionModel()->setCurrentIndex(lv->model()->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
}

} // namespace vl::test
