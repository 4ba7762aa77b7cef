/*
 * Compares pictures of the works panel and of the catalog window, drawn once with their own
 * delegates and once with Qt's QStyledItemDelegate. The two must be equal pixel by pixel. SetUp
 * stores works that vary in length, number, genre and marks; the tests set selection, focus and
 * active state, then call pictures, which swaps the delegates and puts them back.
 */
#include "workstest.h"

#include "core/ui/itemlistview.h"
#include "works/ui/cataloguetreelist.h"
#include "works/ui/frmcatmainwks.h"
#include "works/ui/workspanel.h"

#include <QApplication>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// The works lists draw their cells through their own delegate; what it draws must be what the style draws
// for the same cells: texts elided, aligned and coloured alike, icons, selection and focus in their places.
class CellPaintingTest : public test::WorksUiTest
{
protected:
    void SetUp() override
    {
        WorksUiTest::SetUp();
        const qint32 genre = insert(u"CpsGenres"_s, {u"CpsGenreName"_s, u"CpsID"_s}, {u"Operas"_s, cps});
        const qint32 main = insert(u"MainWorks"_s, {u"MainWorkName"_s, u"CpsID"_s},
                                   {u"A main work whose name runs past its column"_s, cps});
        const char *const titles[] = {"Aida",
                                      "Un ballo in maschera, melodramma in tre atti su libretto di Antonio Somma",
                                      "Otello", "Falstaff", "La traviata"};
        // The remainders mix the rows: odd ones have a genre and are in the collection, those not
        // divisible by 3 have a main work, and row 1 alone has Descr 3. The numbers run 1, 38, 75,
        // 112, 149, so their widths differ.
        for (int i = 0; i < 5; ++i)
            insert(u"Compositions"_s,
                   {u"CompTitle"_s, u"CompSubTitle"_s, u"CompNbr"_s, u"CompYear"_s, u"CpsID"_s, u"CpsGenreID"_s,
                    u"MainWorkID"_s, u"InCollection"_s, u"Descr"_s},
                   {QString::fromUtf8(titles[i]), u"Sub"_s, QString::number(i * 37 + 1), u"1850"_s, cps,
                    i % 2 ? genre : 0, i % 3 ? main : 0, i % 2, i == 1 ? 3 : 0});
    }

    // The view's picture as it draws itself, and as the style's own delegate draws it.
    static std::pair<QImage, QImage> pictures(QWidget &w, const QList<QAbstractItemView *> &views)
    {
        // Lets pending layout and paint events finish first, so the picture shows the settled
        // window.
        QApplication::processEvents();
        const QImage own = w.grab().toImage();
        QList<QAbstractItemDelegate *> kept;
        for (QAbstractItemView *v : views) {
            kept << v->itemDelegate();
            // A view does not own its delegate, so the old one stays alive in kept. The new one is
            // a child of the view and is deleted with it.
            v->setItemDelegate(new QStyledItemDelegate(v));
            if (auto *tree = qobject_cast<QTreeWidget *>(v))
                tree->setUniformRowHeights(false);
        }
        QApplication::processEvents();
        const QImage style = w.grab().toImage();
        for (int i = 0; i < views.size(); ++i) {
            // Puts the view's own delegate back; the catalog test calls this function twice and
            // would otherwise compare the style with itself.
            views[i]->setItemDelegate(kept[i]);
            if (auto *tree = qobject_cast<QTreeWidget *>(views[i]))
                tree->setUniformRowHeights(true);
        }
        return {own, style};
    }
};

TEST_F(CellPaintingTest, TheWorksPanelDrawsItsCellsAsTheStyleDoes)
{
    QWidget host;
    host.resize(700, 200);
    auto *list = new ItemListView(&host);
    list->setGeometry(0, 0, 700, 200);
    WorksPanel panel(list, false);
    panel.setComposer(cps, u"Verdi, Giuseppe"_s);
    host.show();
    panel.LoadCompositions();
    list->setColumnWidth(0, 120); // the long titles elided
    // Row 1 is both current and selected, while row 3 is selected only, so the focus mark and the
    // plain selection are both drawn.
    list->selectRow(1);
    list->selectionModel()->select(list->listModel()->index(3, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Styles may colour a selection differently in an inactive window, so both states are
    // compared.
    for (bool active : {true, false}) {
        QApplication::setActiveWindow(active ? &host : nullptr);
        const auto [own, style] = pictures(host, {list});
        EXPECT_TRUE(own == style) << (active ? "active" : "inactive");
    }
    snapshot(host, u"WorksPanel-cells.png"_s);
}

TEST_F(CellPaintingTest, TheCatalogueWindowDrawsItsTreesAndListsAsTheStyleDoes)
{
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) {
        auto &w = static_cast<frmCatMainWks &>(d);
        // Works with no genre are rows 0, 2 and 4, so this list has three.
        w.view(0)->NodeClick(w.view(0)->tree()->topLevelItem(1)); // Unclassified
        w.view(0)->list()->selectRow(0);
        auto [own, style] = pictures(d, {w.view(0)->tree(), w.view(0)->list()});
        EXPECT_TRUE(own == style) << "genres";
        w.setView(1);
        w.view(1)->tree()->setFocus();
        // Takes in the first view as well, now that the second is in front.
        std::tie(own, style) =
            pictures(d, {w.view(0)->tree(), w.view(0)->list(), w.view(1)->tree(), w.view(1)->list()});
        EXPECT_TRUE(own == style) << "main works";
        snapshot(d, u"frmCatMainWks-cells.png"_s);
    });
    openCatMainWks(nullptr, cps, QStringLiteral("Verdi Giuseppe"));
}

} // namespace
