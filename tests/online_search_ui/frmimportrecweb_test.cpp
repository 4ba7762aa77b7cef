#include "core/configfile.h"
#include "core/globals.h"
#include "online/search/ui/frmimportrecweb.h"
#include "support/modalscripts.h"
#include "support/programfoldertest.h"
#include "support/qtprinters.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace vl;

namespace {

class ImportDialog : public test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ConfigFile = programFile(QStringLiteral("vrc.cfg"));
    }

    static QLineEdit *box(QDialog &d, const char *name) { return d.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    static QPushButton *ok(QDialog &d) { return d.findChild<QPushButton *>(QStringLiteral("cmdOk")); }
    static QRadioButton *option(QDialog &d, int i)
    {
        return d.findChild<QRadioButton *>(QStringLiteral("OptArr(%1)").arg(i));
    }
    QString last(const char *key) { return ReadIni(QStringLiteral("LastValues"), QString::fromLatin1(key), ConfigFile); }

    ImportRecWebResult run(bool discSet, const QString &title, test::ModalScripts::Script script)
    {
        test::ModalScripts scripts;
        scripts.on(QStringLiteral("frmImportRecWeb"), std::move(script));
        return openImportRecWeb(nullptr, discSet, title);
    }
};

TEST_F(ImportDialog, DiscNumbersDecideWhetherOkIsAvailable)
{
    run(true, QStringLiteral("Preludes"), [](QDialog &d) {
        EXPECT_TRUE(d.findChild<QWidget *>(QStringLiteral("picHidden"))->isVisibleTo(&d));
        EXPECT_FALSE(ok(d)->isEnabled());
        const struct
        {
            const char *disc, *total;
            bool ok;
        } cases[] = {
            {"", "", false}, {"2", "1", true}, // a total of 1 fills in disc 1
            {"3", "2", false}, {"0", "2", false}, {"2", "3", true}, {" 2x", "3", true}, {"1.5", "3", true},
            {"2.5", "2", true}, {"abc", "3", false}, {"-1", "3", false},
        };
        for (const auto &c : cases) {
            box(d, "txtDisc(0)")->setText(QString::fromLatin1(c.disc));
            box(d, "txtDisc(1)")->setText(QString::fromLatin1(c.total));
            EXPECT_EQ(ok(d)->isEnabled(), c.ok) << c.disc << "/" << c.total;
        }
        box(d, "txtTitle")->setText(QStringLiteral("   "));
        EXPECT_FALSE(ok(d)->isEnabled());
    });
}

TEST_F(ImportDialog, OkHandsBackTheAnswersAndRemembersTitleAndSet)
{
    const ImportRecWebResult r = run(true, QStringLiteral("Preludes"), [](QDialog &d) {
        EXPECT_FALSE(option(d, 1)->isEnabled()); // the picker is not there yet
        EXPECT_FALSE(option(d, 2)->isEnabled()); // nothing imported yet
        box(d, "txtTitle")->setText(QStringLiteral("  Preludes, Book 1 "));
        box(d, "txtDisc(1)")->setText(QStringLiteral("2"));
        box(d, "txtDisc(0)")->setText(QStringLiteral("1"));
        ok(d)->click();
    });
    EXPECT_TRUE(r.RetBool);
    EXPECT_EQ(r.Action, 0);
    EXPECT_EQ(r.RetId, 0);
    EXPECT_EQ(r.Title, QStringLiteral("Preludes, Book 1"));
    EXPECT_EQ(r.DiscNbr, 1);
    EXPECT_EQ(r.DiscTot, 2);
    EXPECT_EQ(last("WebImportLastTitle"), QStringLiteral("Preludes, Book 1"));
    EXPECT_EQ(last("WebImportLastSet"), QStringLiteral("2"));
}

TEST_F(ImportDialog, LastInsertedOffersTheLastRecordingTitleAndSet)
{
    WriteIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastId"), QStringLiteral("42"), ConfigFile);
    WriteIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastTitle"), QStringLiteral("The set"), ConfigFile);
    WriteIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastSet"), QStringLiteral("3"), ConfigFile);
    const ImportRecWebResult r = run(true, QStringLiteral("Disc title"), [](QDialog &d) {
        ASSERT_TRUE(option(d, 2)->isEnabled());
        option(d, 2)->click();
        EXPECT_EQ(box(d, "txtTitle")->text(), QStringLiteral("The set"));
        EXPECT_EQ(box(d, "txtDisc(1)")->text(), QStringLiteral("3"));
        box(d, "txtDisc(0)")->setText(QStringLiteral("2"));
        ok(d)->click();
    });
    EXPECT_EQ(r.Action, 1);
    EXPECT_EQ(r.RetId, 42);
    EXPECT_EQ(r.DiscNbr, 2);
    EXPECT_EQ(r.DiscTot, 3);
}

TEST_F(ImportDialog, WithoutADiscSetOnlyTheTitleCounts)
{
    for (const char *id : {"0", "x"}) {
        WriteIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastId"), QString::fromLatin1(id), ConfigFile);
        const ImportRecWebResult r = run(false, QStringLiteral("Found"), [](QDialog &d) {
            EXPECT_FALSE(d.findChild<QWidget *>(QStringLiteral("picHidden"))->isVisibleTo(&d));
            EXPECT_FALSE(option(d, 2)->isEnabled());
            ASSERT_TRUE(ok(d)->isEnabled());
            ok(d)->click();
        });
        EXPECT_TRUE(r.RetBool);
        EXPECT_EQ(r.DiscTot, 0);
        EXPECT_EQ(last("WebImportLastSet"), QStringLiteral("0"));
    }
}

TEST_F(ImportDialog, CloseWritesNothing)
{
    const ImportRecWebResult r = run(true, QStringLiteral("Found"), [](QDialog &d) { d.close(); });
    EXPECT_FALSE(r.RetBool);
    EXPECT_EQ(last("WebImportLastTitle"), QString());
}

} // namespace
