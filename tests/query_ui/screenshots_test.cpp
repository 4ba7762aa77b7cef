/*
 * Drives the quick search and the item picker over a catalogue named by an environment variable
 * and saves a picture of each. The test points the global connection at that catalogue, registers
 * a script for a dialog before opening it, and points the global back at the end. The pictures are
 * the result; no expectations are stated.
 */
#include "core/globals.h"
#include "core/ui/itemlistview.h"
#include "query/ui/frmchooseitem.h"
#include "query/ui/frmquick.h"
#include "support/freshcatalogue.h"
#include "support/modalscripts.h"
#include "support/widgetfinder.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

// Pictures of the quick search and the item picker over a generated catalogue, for a look by hand:
//   VL_SCREENSHOT_CATALOGUE=<catalogue written by vlgencat> test_query_ui --gtest_filter='*Generated*'
class GeneratedCatalogueShots : public FreshCatalogueTest, protected WidgetFinder
{};

TEST_F(GeneratedCatalogueShots, QuickSearchAndPicker)
{
    const QString path = qEnvironmentVariable("VL_SCREENSHOT_CATALOGUE");
    if (path.isEmpty())
        GTEST_SKIP() << "VL_SCREENSHOT_CATALOGUE names no generated catalogue";
    Connection generated;
    generated.open(path);
    // The global now holds the address of a local, so it must be set back before this function
    // returns.
    Cn = &generated;
    {
        ModalScripts scripts;
        scripts.on(QStringLiteral("frmQuick"), [](QDialog &d) {
            auto *ic = child<QComboBox>(d, QStringLiteral("IC"));
            ic->setCurrentIndex(2);
            // Qt emits activated only for a choice by the user, so after setCurrentIndex it is
            // emitted by hand.
            emit ic->activated(2);
            box(d, QStringLiteral("txtString"))->setText(QStringLiteral("con"));
            button(d, QStringLiteral("cmdStart"))->click();
            child<ItemListView>(d, QStringLiteral("LV"))->selectRow(1);
            snapshot(d, QStringLiteral("quicksearch.png"));
        });
        openQuickSearch(nullptr);
        for (const char *tipo : {"Cps", "Rec", "Support"}) {
            // Each pass registers its own script because the picture's name contains tipo.
            scripts.on(QStringLiteral("frmChooseItem"), [tipo](QDialog &d) {
                d.resize(d.width() + 150, d.height() + 120);
                box(d, QStringLiteral("txtSearch"))->setText(QStringLiteral("b"));
                snapshot(d, QStringLiteral("chooseitem-%1.png").arg(QLatin1String(tipo)));
            });
            openChooseItem(nullptr, ChooseItemArgs{QString::fromLatin1(tipo), 0, false});
        }
    }
    Cn = &cn;
}

} // namespace
} // namespace vl::test
