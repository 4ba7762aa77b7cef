/*
 * Drives the special characters dialog with simulated mouse input. A handler registered with
 * onModal acts on the dialog while it is open, so it has to be registered before OpenNewFormChar.
 * That call returns once the dialog has closed, which is why the clipboard is checked after it.
 * The cells, the magnifier label and the text field are found by object name.
 */
#include "dialogtest.h"

#include "core/launchers.h"
#include "core/nullwindowfactory.h"
#include "core/ui/coreopeners.h"
#include "core/ui/frmchar.h"
#include "core/ui/formregistry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class CharMap : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        setWindowRegistry(&FormRegistry::instance());
        setWindowFactory(&factory);
        // A known text, so that a test can tell an untouched clipboard from an overwritten one.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        // The factory is a member of this fixture, so the pointer to it is taken back before the
        // member is destroyed.
        setWindowFactory(nullptr);
        setWindowRegistry(nullptr);
        DialogTest::TearDown();
    }
    static QLabel *cell(QDialog &d, int k) { return child<QLabel>(d, QStringLiteral("lbl(%1)").arg(k)); }
    static QLineEdit *copyField(QDialog &d) { return child<QLineEdit>(d, QStringLiteral("txtCopy")); }

    struct Opener : NullWindowFactory
    {
        void charMap() override { openCharMap(nullptr); }
    } factory;
};

TEST_F(CharMap, EveryCellShowsAndAppendsItsCharacter)
{
    onModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(" Special characters"));
        auto *magnifier = child<QLabel>(d, QStringLiteral("lblHidden"));
        EXPECT_FALSE(magnifier->isVisible());
        QString expected;
        for (int k = 0; k < 70; ++k) {
            // Cells 0 to 63 run from U+00C0 to U+00FF. Cells 64 to 69 take the six listed letters:
            // k = 64 gives index 0, Œ.
            const QChar c = k < 64 ? QChar(0xC0 + k) : QChar(u"ŒœŠšŽž"[k - 64]);
            QLabel *l = cell(d, k);
            ASSERT_EQ(l->text(), QString(c)) << k;
            QTest::mouseClick(l, Qt::LeftButton);
            EXPECT_TRUE(magnifier->isVisible()) << k;
            EXPECT_EQ(magnifier->text(), QString(c));
            EXPECT_EQ(magnifier->pos(), l->pos()) << k; // grid coordinates taken as window coordinates
            QTest::mouseClick(magnifier, Qt::LeftButton);
            EXPECT_FALSE(magnifier->isVisible());
            // The whole double click adds the character once, not once for each of its two clicks.
            QTest::mouseDClick(l, Qt::LeftButton);
            expected += c;
        }
        EXPECT_EQ(copyField(d)->text(), expected);
    });
    OpenNewFormChar();
}

TEST_F(CharMap, DoubleClickLandingOnTheMagnifierAppends)
{
    onModal([](QDialog &d) {
        // Cell 9 is U+00C0 + 9 = U+00C9, É. The first click lays the magnifier over the cell, so a
        // user's second click lands on the magnifier instead.
        QTest::mouseClick(cell(d, 9), Qt::LeftButton);
        auto *magnifier = child<QLabel>(d, QStringLiteral("lblHidden"));
        QTest::mouseDClick(magnifier, Qt::LeftButton);
        EXPECT_EQ(copyField(d)->text(), QStringLiteral("É"));
        EXPECT_FALSE(magnifier->isVisible());
    });
    OpenNewFormChar();
}

TEST_F(CharMap, CopyPutsTheTrimmedTextOnTheClipboard)
{
    onModal([](QDialog &d) {
        auto *copy = child<QPushButton>(d, QStringLiteral("cmdCopy"));
        EXPECT_FALSE(copy->isEnabled());
        copyField(d)->setText(QStringLiteral("  a b"));
        QTest::mouseDClick(cell(d, 0), Qt::LeftButton);
        EXPECT_EQ(copyField(d)->text(), QStringLiteral("a bÀ")); // leading blanks go, inner ones stay
        // Blanks at both ends, set without a cell click, so it is the copy that has to trim them.
        copyField(d)->setText(QStringLiteral(" Dvořák "));
        QTest::mouseClick(copy, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    OpenNewFormChar();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Dvořák"));
}

TEST_F(CharMap, BlanksOnlyCopyLeavesAnEmptyClipboardText)
{
    onModal([](QDialog &d) {
        copyField(d)->setText(QStringLiteral("   "));
        auto *copy = child<QPushButton>(d, QStringLiteral("cmdCopy"));
        // The button goes by the untrimmed text, so three blanks enable it. The copy then trims
        // them to nothing and replaces the earlier clipboard text.
        EXPECT_TRUE(copy->isEnabled());
        QTest::mouseClick(copy, Qt::LeftButton);
    });
    OpenNewFormChar();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST_F(CharMap, ClosingWithoutCopyLeavesTheClipboard)
{
    onModal([](QDialog &d) {
        // The field holds a character when the dialog closes, so an unchanged clipboard shows that
        // closing does not copy.
        QTest::mouseDClick(cell(d, 5), Qt::LeftButton);
        d.close();
    });
    OpenNewFormChar();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(CharMap, OnlyOneAtATime)
{
    int nested = 0;
    onModal([&](QDialog &) {
        ++nested;
        // Limits the nesting to one level: if a second dialog did open here, its handler would not
        // ask for a third. In the later run nested becomes 2, so no inner call is made.
        if (nested == 1)
            OpenNewFormChar(); // while loaded: nothing new opens
    });
    OpenNewFormChar();
    EXPECT_EQ(modalRuns(), 1);
    OpenNewFormChar(); // closed again: opens
    EXPECT_EQ(modalRuns(), 2);
}

TEST_F(CharMap, GridHasAFlatFrame)
{
    onModal([](QDialog &d) {
        QWidget *grid = child<QWidget>(d, QStringLiteral("Picture1"));
        QLabel *frame = child<QLabel>(d, QStringLiteral("lblFrame"));
        // One pixel more on each side: the frame starts one pixel further left and up and is two
        // pixels wider and higher than the grid.
        EXPECT_EQ(frame->geometry(), grid->geometry().adjusted(-1, -1, 1, 1));
        EXPECT_EQ(frame->palette().color(QPalette::Window), d.palette().color(QPalette::Mid));
    });
    OpenNewFormChar();
}

} // namespace
} // namespace vl::test
