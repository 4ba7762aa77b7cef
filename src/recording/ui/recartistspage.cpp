#include "recording/ui/recartistspage.h"

#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/ui/listrows.h"
#include "recording/reccontentsdata.h"
#include "recording/ui/frmrec.h"
#include "recording/ui/reclayout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace vl {

RecArtistsPage::RecArtistsPage(frmRec &editor, QWidget *parent) : RecTabPage(editor, 2, parent)
{
    const std::array<const char *, 2> headers = {"Composer(s)", "Performers(s)"};
    for (int i = 0; i < 2; ++i) {
        QTreeWidget *lv = recListView(this, QStringLiteral("LvArtist(%1)").arg(i), 1, true);
        lv->setHeaderLabels({QString::fromLatin1(headers[size_t(i)])});
        placeTw(lv, 60 + 3660 * i, 120, 3560, 2900);
        m_lists[i] = lv;
    }
    recImage(this, QStringLiteral("imgCmd2AddCps"), QStringLiteral("c"), 60, 3120);
    recButton(this, QStringLiteral("cmd2AddCps"), QStringLiteral("Add"), QStringLiteral("Add composer(s) to the recording"),
               330, 3120, 900);
    recButton(this, QStringLiteral("cmd2RemCps"), QStringLiteral("Remove"),
               QStringLiteral("Remove the selected composers from the recording"), 1280, 3120, 900);
    recImage(this, QStringLiteral("imgCmd2AddPfr"), QStringLiteral("p"), 3720, 3120);
    recButton(this, QStringLiteral("cmd2AddPfr"), QStringLiteral("Add"),
               QStringLiteral("Add performer(s) to the recording"), 3990, 3120, 800);
    recButton(this, QStringLiteral("cmd2RemPfr"), QStringLiteral("Remove"),
               QStringLiteral("Remove selected performers from the recording"), 4840, 3120, 800);
    recButton(this, QStringLiteral("cmd2PfrUpDown(0)"), QStringLiteral("Up"),
               QStringLiteral("Move up the selected performer"), 5690, 3120, 760);
    recButton(this, QStringLiteral("cmd2PfrUpDown(1)"), QStringLiteral("Down"),
               QStringLiteral("Move down the selected performer"), 6500, 3120, 760);
    recButton(this, QStringLiteral("cmd2WksOnPfr"), QStringLiteral("Performed works..."),
               QStringLiteral("Performed works on recording"), 3990, 3530, 1650);
    auto *pic = new QFrame(this);
    pic->setObjectName(QStringLiteral("picImage"));
    placeTw(pic, 60, 3530, 2120, 600);
    for (const char *name : {"imgCps", "imgPfr"}) {
        auto *img = new QLabel(pic);
        img->setObjectName(QString::fromLatin1(name));
        img->hide();
    }
}

void RecArtistsPage::loadTab()
{
    const std::array<QList<RecArtist>, 2> rows = {RecContentsData::Composers(*Cn, editor().Id),
                                                  RecContentsData::Performers(*Cn, editor().Id)};
    const std::array<const char *, 2> icons = {"c", "p"};
    for (int i = 0; i < 2; ++i) {
        QTreeWidget *lv = m_lists[i];
        lv->clear();
        const QIcon icon = IconRegistry::icon(ImageList::IL16, QString::fromLatin1(icons[size_t(i)]));
        QList<QTreeWidgetItem *> items;
        for (const RecArtist &a : rows[size_t(i)]) {
            auto *item = new QTreeWidgetItem({a.text});
            item->setData(0, LvTagRole, a.id);
            item->setData(0, LvIconKeyRole, QString::fromLatin1(icons[size_t(i)]));
            item->setIcon(0, icon);
            items << item;
        }
        lv->addTopLevelItems(items);
    }
}

bool RecArtistsPage::hasArtists() const
{
    return m_lists[0]->topLevelItemCount() > 0 && m_lists[1]->topLevelItemCount() > 0;
}

} // namespace vl
