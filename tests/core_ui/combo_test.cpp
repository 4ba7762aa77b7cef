/*
 * Checks a dialog that offers a sorted list and returns the id of the chosen entry, or 0. The
 * fields are filled before ask opens the dialog; the onModal handler then acts on the open window,
 * and ask returns the result once it has closed. Ids and texts come in two parallel lists, joined
 * by position before the sorting.
 */
#include "dialogtest.h"

#include "core/ui/frmcombo.h"
#include "core/ui/help.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class Combo : public DialogTest
{
protected:
    std::unique_ptr<frmCombo> make()
    {
        auto d = std::make_unique<frmCombo>();
        d->Titolo = QStringLiteral("Assign to genre");
        d->Simbolo = QStringLiteral("Catalog");
        d->TestoLabel1 = QStringLiteral("Assign to genre");
        d->TestoLabel2 = QStringLiteral("Assign selected work(s) to genre");
        d->CallingFormContextId = 77;
        // Neither sorted nor equal to the rows: after sorting, Masses (1) is row 0, Quartets (2)
        // row 1 and Symphonies (3) row 2. A row number returned by mistake would differ from the
        // id.
        d->ArrId = {3, 2, 1};
        d->ArrString = {QStringLiteral("Symphonies"), QStringLiteral("Quartets"), QStringLiteral("Masses")};
        return d;
    }
    static QComboBox *list(QDialog &d) { return child<QComboBox>(d, QStringLiteral("cbo")); }
    static QPushButton *ok(QDialog &d) { return child<QPushButton>(d, QStringLiteral("cmdArr(1)")); }
};

TEST_F(Combo, EntriesAreSortedAndNoneIsChosen)
{
    auto d = make();
    onModal([](QDialog &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral(" Assign to genre"));
        EXPECT_EQ(child<QLabel>(w, QStringLiteral("LabelForm(1)"))->text(),
                  QStringLiteral("Assign selected work(s) to genre"));
        EXPECT_FALSE(child<QLabel>(w, QStringLiteral("ImageForm"))->pixmap().isNull());
        EXPECT_EQ(helpContextIdOf(&w), 77);
        QComboBox *c = list(w);
        ASSERT_EQ(c->count(), 3);
        EXPECT_EQ(c->itemText(0), QStringLiteral("Masses"));
        EXPECT_EQ(c->itemText(1), QStringLiteral("Quartets"));
        EXPECT_EQ(c->itemText(2), QStringLiteral("Symphonies"));
        EXPECT_EQ(c->currentIndex(), -1);
        EXPECT_FALSE(ok(w)->isEnabled());
        // Row 1 is Quartets with id 2. OK stays disabled while the index is -1.
        c->setCurrentIndex(1);
        EXPECT_TRUE(ok(w)->isEnabled());
        QTest::mouseClick(ok(w), Qt::LeftButton);
    });
    EXPECT_EQ(d->ask(), 2);
    EXPECT_EQ(d->RetId(), 2);
}

TEST_F(Combo, EnterActsAsOk)
{
    auto d = make();
    onModal([](QDialog &w) {
        list(w)->setCurrentIndex(2);
        // The key goes to the list, not to the button, because the list is where the user has just
        // chosen.
        QTest::keyClick(list(w), Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(d->ask(), 3);
}

TEST_F(Combo, EveryOtherWayOutGivesZero)
{
    for (const QString &way : {QStringLiteral("cmdArr(0)"), QStringLiteral("cmdArr(2)"), QStringLiteral("close")}) {
        auto d = make();
        onModal([&](QDialog &w) {
            // An entry is chosen first, so that the 0 comes from the way out and not from an empty
            // choice.
            list(w)->setCurrentIndex(0);
            if (way == QLatin1String("close"))
                w.close();
            else
                click(w, way);
            EXPECT_FALSE(w.isVisible()) << way.toStdString();
        });
        EXPECT_EQ(d->ask(), 0) << way.toStdString();
    }
}

TEST_F(Combo, EntryWithIdZeroGivesZero)
{
    auto d = make();
    // Confirmed with OK, yet the result equals that of a cancel: a caller of ask cannot tell an
    // entry with id 0 from no choice.
    d->ArrId = {0};
    d->ArrString = {QStringLiteral("None")};
    onModal([](QDialog &w) {
        list(w)->setCurrentIndex(0);
        QTest::mouseClick(ok(w), Qt::LeftButton);
    });
    EXPECT_EQ(d->ask(), 0);
}

TEST_F(Combo, WithoutArraysOnlyCancelIsLeft)
{
    auto d = make();
    // ArrString keeps its three texts, but without ids none of them is listed.
    d->ArrId.clear();
    onModal([](QDialog &w) {
        EXPECT_EQ(list(w)->count(), 0);
        EXPECT_FALSE(ok(w)->isEnabled());
    });
    EXPECT_EQ(d->ask(), 0);
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(Combo, ReopensAtItsLastPositionWithItsDesignedSize)
{
    {
        // The inner block destroys this dialog before the second is made, so the position has to
        // come from what was stored.
        auto d = make();
        onModal([](QDialog &w) {
            w.move(120, 80);
            w.close();
        });
        d->ask();
    }
    auto d = make();
    onModal([](QDialog &w) {
        EXPECT_EQ(w.pos(), QPoint(120, 80));
        EXPECT_EQ(w.size(), QSize(368, 163));
    });
    d->ask();
}

} // namespace
} // namespace vl::test
