#pragma once

// The boxes that take only some texts typed, each in its window opened through the program's menus: the range
// boxes of Report settings and Report range and the proxy's port (digits only), a track's length (a mask) and a
// recording's units (three characters at most); and boxes with no rule of their own but Qt's: the proxy's server,
// a composer's last name and year of birth (four characters at most), the main window's Find, a recording's title
// and the name box of Qt's file dialog.
#include "app/programroadtest.h"
#include "app/xdisplay.h"

#include "core/launchers.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <functional>

namespace vl::test {

// Runs in the window that holds the box: a dialog, or the main window for Find.
using Check = std::function<void(QWidget &, QLineEdit *)>;

enum class Box {
    ReportSettingsFrom,
    ReportSettingsTo,
    ReportRangeFrom,
    ReportRangeTo,
    ProxyPort,
    ProxyServer,
    TrackLength,
    Units,
    LastName,
    Born,
    Find,
    Title,
    FileName
};

struct RuledBox
{
    const char *name;
    Box box;
};

class RuledBoxTest : public ProgramRoadTest
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        openMainWindow();
    }

    // The box's window opened through the program's menus, and made ready for the box to take text; with on
    // false, the box of Report range or of the proxy left off as the window opens, for switchOn to turn on.
    void openAndCheck(Box box, const Check &check, bool on = true)
    {
        bool ran = false;
        const Check checked = [&](QWidget &d, QLineEdit *edit) {
            ASSERT_TRUE(edit);
            check(d, edit);
            ran = true;
        };
        switch (box) {
        case Box::ReportSettingsFrom:
        case Box::ReportSettingsTo:
            openReportSettings([&](QDialog &d) {
                checked(d, d.findChild<QLineEdit *>(
                               QStringLiteral("txtRange(%1)").arg(box == Box::ReportSettingsFrom ? 0 : 1)));
            });
            break;
        case Box::ReportRangeFrom:
        case Box::ReportRangeTo:
            inReportRange(box == Box::ReportRangeFrom ? 0 : 1, checked, on);
            break;
        case Box::ProxyPort:
        case Box::ProxyServer:
            inProxySettings(box == Box::ProxyPort ? 1 : 0, checked, on);
            break;
        case Box::TrackLength:
        case Box::Units:
        case Box::Title:
            inRecordingEditor(box, checked);
            break;
        case Box::LastName:
        case Box::Born:
            inComposerEditor(box == Box::LastName ? 0 : 2, checked);
            break;
        case Box::Find:
            inFind(checked);
            break;
        case Box::FileName:
            cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Bach')"));
            OpenCard(qint32(cn.lastInsertId()), QStringLiteral("Cps"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame->mdiArea()->activeSubWindow() != nullptr; }))
                << "the card did not open";
            inFileDialogsNameBox(checked);
            break;
        }
        EXPECT_TRUE(ran) << "the window with the box did not open";
    }

    // Report range as the report of a composer's card with two documents opens it, "Documents from:" chosen
    // unless told.
    void inReportRange(int range, const Check &check, bool on = true)
    {
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES ('Bach')"));
        const auto cps = qint32(cn.lastInsertId());
        for (int order = 1; order <= 2; ++order) {
            cn.exec(QStringLiteral("INSERT INTO Cards (CardTitle, RelatedID, RelatedCat, OrderNbr) "
                                   "VALUES ('Notes', ?, 'Cps', ?)"),
                    {cps, order});
            QFile f(DataFolders.Documents + QLatin1Char('/') + QString::number(cn.lastInsertId()));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1\\ansi Notes on the Goldberg Variations.\\par}");
        }
        OpenCard(cps, QStringLiteral("Cps"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->mdiArea()->activeSubWindow() != nullptr; }))
            << "the card did not open";
        modals->on(QStringLiteral("frmReportItem"), [&](QDialog &d) {
            auto *box = d.findChild<QLineEdit *>(QStringLiteral("txtRange(%1)").arg(range));
            ASSERT_TRUE(box);
            if (on)
                ASSERT_NO_FATAL_FAILURE(switchOn(d, box));
            else
                ASSERT_FALSE(box->isEnabled()) << "the range box is on with all documents";
            check(d, box);
            click(d, QStringLiteral("cmdCancel"));
        });
        pick(QStringLiteral("mnuCardDocReport"));
    }

    // The Proxy page of Settings with its box of the index, the proxy switched on unless told.
    void inProxySettings(int index, const Check &check, bool on = true)
    {
        modals->on(QStringLiteral("frmSettings"), [&](QDialog &d) {
            QLineEdit *box = onProxyPage(d, index);
            ASSERT_TRUE(box);
            if (on)
                ASSERT_NO_FATAL_FAILURE(switchOn(d, box));
            else
                ASSERT_FALSE(box->isEnabled()) << "the proxy is on";
            check(d, box);
            ui->answerMessage(MsgResult::No); // the changes are not kept
            click(d, QStringLiteral("cmdClose"));
        });
        pick(QStringLiteral("mnuToolsSettings"));
    }

    // Settings shown at its Proxy page; the page's box of the index.
    static QLineEdit *onProxyPage(QDialog &d, int index)
    {
        d.findChild<QTabBar *>(QStringLiteral("TS"))->setCurrentIndex(3); // Proxy
        return d.findChild<QLineEdit *>(QStringLiteral("txtProxy(%1)").arg(index));
    }

    // The box of Report range or of the proxy switched on as a person does it: "Documents from:" chosen, or
    // "Use Proxy" ticked.
    static void switchOn(QWidget &d, QLineEdit *box)
    {
        XDisplay x;
        if (auto *use = d.findChild<QCheckBox *>(QStringLiteral("chkProxy"))) {
            // On its box: the check box is wider than what a click there turns.
            QStyleOptionButton look;
            look.initFrom(use);
            ASSERT_TRUE(x.click(use, use->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &look, use).center()))
                << "the window was not placed";
        } else {
            auto *some = d.findChild<QWidget *>(QStringLiteral("OptArr(2)"));
            ASSERT_TRUE(some);
            ASSERT_TRUE(x.click(some)) << "the window was not placed";
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->isEnabled(); })) << "the box stays off";
    }

    // File > New composer: the box of the index (0 Last name, 2 Born).
    void inComposerEditor(int index, const Check &check)
    {
        modals->on(QStringLiteral("frmNewCps_Pfr"),
                   [&](QDialog &d) { check(d, d.findChild<QLineEdit *>(QStringLiteral("txtArr(%1)").arg(index))); });
        pick(QStringLiteral("mnuFileCps"));
    }

    // A new recording's Units or Title box, or the length of its first track once the recording is stored.
    void inRecordingEditor(Box box, const Check &check)
    {
        modals->on(QStringLiteral("frmRec"), [&](QDialog &d) {
            if (box != Box::TrackLength) {
                check(d,
                      d.findChild<QLineEdit *>(QString::fromLatin1(box == Box::Units ? "txt1Arr(9)" : "txt1Arr(0)")));
            } else {
                type(d, QStringLiteral("txt1Arr(0)"), QStringLiteral("Goldberg Variations"));
                click(d, QStringLiteral("cmdApply"));
                auto *ts = child<QTabWidget>(d, QStringLiteral("TS"));
                QTabBar *bar = ts->tabBar();
                WindowInput::click(bar, Qt::LeftButton, {}, bar->tabRect(4).center()); // Tracks
                ASSERT_EQ(ts->currentIndex(), 4);
                click(d, QStringLiteral("cmd5AddTrack"));
                check(d, d.findChild<QLineEdit *>(QStringLiteral("meb")));
            }
            // What was typed or dropped is not kept.
            click(d, QStringLiteral("cmdCancel"));
            ui->answerMessage(MsgResult::No);
            WindowInput::closeBox(&d);
        });
        pick(QStringLiteral("mnuFileRec"));
    }
};

} // namespace vl::test
