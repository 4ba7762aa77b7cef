#include "recording/ui/recworkdetailspage.h"

#include "core/iconregistry.h"
#include "recording/ui/reclayout.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>

namespace vl {

RecWorkDetailsPage::RecWorkDetailsPage(frmRec &editor, QWidget *parent) : RecTabPage(editor, 4, parent)
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbrWorks"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    for (const char *key : {"Back", "Forward"}) {
        QAction *a = bar->addAction(IconRegistry::icon(ImageList::IL16, QString::fromLatin1(key)),
                                    QString::fromLatin1(key));
        a->setObjectName(QString::fromLatin1(key));
        a->setEnabled(false);
    }
    placeTw(bar, 60, 60, 7200, 360);
    const std::array<std::pair<const char *, const char *>, 5> boxes = {{{"txt4Cps", "Composer:"},
                                                                         {"txt4Comp", "Work:"},
                                                                         {"txt4SubTitle", "Sub title:"},
                                                                         {"txt4Extrait", "Excerpt:"},
                                                                         {"txt4Pos", "Position:"}}};
    for (int i = 0; i < 5; ++i) {
        const int y = 500 + 360 * i;
        captionTw(this, QStringLiteral("Label%1").arg(i + 1), QString::fromLatin1(boxes[size_t(i)].second), 60, y,
                  1000);
        auto *box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(boxes[size_t(i)].first));
        box->setReadOnly(i != 3);
        box->setEnabled(false);
        if (i == 3)
            box->setMaxLength(250);
        placeTw(box, 1100, y, i == 4 ? 600 : 6100, 300);
    }
    QTreeWidget *lv = recListView(this, QStringLiteral("LVPfr"), 2, true);
    lv->setHeaderLabels({QStringLiteral("Performer"), QStringLiteral("Personages")});
    placeTw(lv, 60, 2380, 5900, 1700);
    recImage(this, QStringLiteral("imgCmd4Pfr"), QStringLiteral("p"), 6060, 2380);
    recButton(this, QStringLiteral("cmd4AddPfr"), QStringLiteral("Add"),
              QStringLiteral("Add performer(s) to the current work"), 6330, 2380, 930);
    recButton(this, QStringLiteral("cmd4RemPfr"), QStringLiteral("Remove"),
              QStringLiteral("Remove the selected performer(s) from the current work"), 6330, 2760, 930);
    recImage(this, QStringLiteral("imgCmd4Pers"), QStringLiteral("Pers"), 6060, 3250);
    recButton(this, QStringLiteral("cmd4AddPers"), QStringLiteral("Add"),
              QStringLiteral("Associate personages to the selected performer"), 6330, 3250, 930);
    recButton(this, QStringLiteral("cmd4RemPers"), QStringLiteral("Remove"), QString(), 6330, 3630, 930);
}

} // namespace vl
