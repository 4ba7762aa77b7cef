#include "maintenance/ui/frmalign.h"
#include "maintenance/ui/maintenanceopeners.h"

#include "core/ui/itemlistmodel.h"
#include "core/ui/itemlistview.h"
#include "maintuitest.h"
#include "support/modalscripts.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class AlignWindowTest : public MaintUiTest
{
protected:
    static QStringList texts(const frmAlign &w)
    {
        QStringList out;
        const ItemListModel *m = w.list().listModel();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->row(r).texts.value(0);
        out.sort();
        return out;
    }
};

TEST_F(AlignWindowTest, OrphanFilesGoWithOrWithoutACopy)
{
    run(QStringLiteral("INSERT INTO Images (ImageID, ImageTitle) VALUES (1, 'Front');"
                       "INSERT INTO Images (ImageID, ImageTitle) VALUES (2, 'Back \"&\" side')"));
    const QString dir = DataFolders.Images;
    touch(dir + QStringLiteral("/1"));
    touch(dir + QStringLiteral("/12.bmp"));
    touch(dir + QStringLiteral("/7"));
    const QString saved = folder(QStringLiteral("saved"));
    ModalScripts scripts;
    scripts.on(QStringLiteral("frmAlign"), [&](QDialog &d) {
        auto &w = static_cast<frmAlign &>(d);
        QPushButton *remove = WidgetFinder::button(w, QStringLiteral("cmdRemove"));
        EXPECT_FALSE(remove->isEnabled());
        w.chooseKind(0);
        EXPECT_EQ(WidgetFinder::box(w, QStringLiteral("txtArr(0)"))->text(), QStringLiteral("2"));
        EXPECT_EQ(WidgetFinder::box(w, QStringLiteral("txtArr(1)"))->text(), QStringLiteral("3"));
        w.chooseAction(0);
        EXPECT_EQ(texts(w), QStringList{QStringLiteral("Back \"&\" side")});
        EXPECT_EQ(remove->text(), QStringLiteral("Remove orphan records"));
        w.chooseAction(1);
        EXPECT_EQ(texts(w), (QStringList{QStringLiteral("12.bmp"), QStringLiteral("7")}));
        EXPECT_EQ(w.list().listModel()->headerText(0), QStringLiteral("2"));
        EXPECT_TRUE(remove->isEnabled());
        WidgetFinder::snapshot(w, QStringLiteral("frmAlign.png"));
        ui->answerMessage(MsgResult::Yes);
        ui->answerFolder(saved);
        WidgetFinder::click(w, QStringLiteral("cmdRemove"));
        EXPECT_EQ(w.list().listModel()->rowCount(), 0);
        EXPECT_EQ(WidgetFinder::box(w, QStringLiteral("txtArr(1)"))->text(), QStringLiteral("1"));
        WidgetFinder::click(w, QStringLiteral("cmdClose"));
    });
    openAlign(nullptr);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/1")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/7")));
    EXPECT_TRUE(QFileInfo::exists(saved + QStringLiteral("/7.bmp")));
    EXPECT_TRUE(QFileInfo::exists(saved + QStringLiteral("/12.bmp.bmp")));
    EXPECT_EQ(ui->unexpected(), 0);
}

TEST_F(AlignWindowTest, AWronglyNamedFolderOrALinkLosesNothingOutside)
{
    const QString outside = folder(QStringLiteral("outside"));
    touch(outside + QStringLiteral("/keep"));
    DataFolders.Documents = outside; // not "Velloran_Docs"
    {
        frmAlign w;
        w.chooseKind(1);
        w.chooseAction(1);
        ui->answerMessage(MsgResult::Ok);
        w.remove();
        EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep")));
        ASSERT_FALSE(ui->messages().isEmpty());
        EXPECT_TRUE(ui->messages().last().contains(QStringLiteral("Velloran_Docs")));
    }
    DataFolders.Documents = programFile(QStringLiteral("Velloran_Docs"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep"), DataFolders.Documents + QStringLiteral("/5")));
    frmAlign w;
    w.chooseKind(1);
    w.chooseAction(1);
    EXPECT_EQ(texts(w), QStringList{QStringLiteral("5")});
    ui->answerMessage(MsgResult::No);
    w.remove();
    EXPECT_FALSE(QFileInfo(DataFolders.Documents + QStringLiteral("/5")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep")));
}

TEST_F(AlignWindowTest, OrphanRecordsGoOnlyAfterYesAndLabelsInUseStay)
{
    run(QStringLiteral("INSERT INTO Labels (LabelID, LabelName) VALUES (1, 'Used');"
                       "INSERT INTO Labels (LabelID, LabelName) VALUES (2, 'Unused');"
                       "INSERT INTO Labels (LabelID, LabelName) VALUES (3, 'Logo');"
                       "INSERT INTO Rec (RecTitle, LabelID) VALUES ('r', 1)"));
    touch(DataFolders.Labels + QStringLiteral("/3"));
    frmAlign w;
    w.chooseKind(2);
    w.chooseAction(0);
    EXPECT_EQ(texts(w), QStringList{QStringLiteral("Unused")});
    EXPECT_FALSE(WidgetFinder::child<QLabel>(w, QStringLiteral("lblHidden"))->isHidden());
    ui->answerMessage(MsgResult::No);
    w.remove();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Labels")), 3);
    ui->answerMessage(MsgResult::Yes);
    w.remove();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Labels")), 2);
    EXPECT_EQ(w.list().listModel()->rowCount(), 0);
    // Another kind starts from an empty list.
    touch(DataFolders.Images + QStringLiteral("/4"));
    w.chooseKind(0);
    w.chooseAction(0);
    ASSERT_EQ(w.list().listModel()->rowCount(), 1);
    EXPECT_EQ(w.list().listModel()->row(0).texts.value(0), QStringLiteral("No records"));
    EXPECT_FALSE(WidgetFinder::button(w, QStringLiteral("cmdRemove"))->isEnabled());
}

} // namespace
} // namespace vl::test
