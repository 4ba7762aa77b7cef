#pragma once

#include "cardwindowtest.h"
#include "support/fakedesktop.h"

#include <QTemporaryDir>

namespace vl::test {

// Cards with the media and web parts, and the windows they open made as the program makes them.
class AttachmentsFactory : public CardAreaFactory
{
public:
    using CardAreaFactory::CardAreaFactory;
    qint32 newWeb(qint32 relatedId, const QString &kind, const QString &title, qint32 webId) override;
    void fileInfo(const QString &path) override;
    bool mediaPath(const QList<qint32> &ids, const QStringList &folders) override;
    QString inputBox(const InputBoxArgs &args) override;
};

class AttachmentsCardTest : public CardWindowTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A file of that many bytes under the test's folder; its full path.
    QString makeFile(const QString &relative, int bytes = 10);
    qint32 addMedia(qint32 owner, const QString &kind, const QString &title, const QString &folder,
                    const QString &file);
    QString mediaFolder(qint32 id);
    // Opens the card and shows its media or web panel.
    frmItem *openPanel(qint32 id, const QString &kind, CardCommand loader);
    static bool run(frmItem &card, CardCommand command);
    static void selectRows(CardListView *lv, const QList<int> &rows);

    QTemporaryDir files;
    RecordingDesktop desktopFake;
};

} // namespace vl::test
