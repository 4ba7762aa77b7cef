#pragma once

// The program's text boxes that take pasted and dropped text, each in its window as the main window's menus
// open it, for the tests on a real X server.

#include "app/programroadtest.h"

#include "core/launchers.h"
#include "support/scriptedinteractive.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace vl::test {

// Where the person pastes: the window as the program opens it, handed to the check with its text box.
struct PasteBox
{
    const char *name;
    const char *window; // the modal window that holds the box
    const char *box;
};

inline constexpr PasteBox documentBox = {"Document", "frmRTB", "RTB"};
inline constexpr PasteBox workDescriptionBox = {"WorkDescription", "frmRTB", "RTB"};

inline void PrintTo(const PasteBox &b, std::ostream *os)
{
    *os << b.name;
}

class TextBoxWindowTest : public ProgramRoadTest
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        openMainWindow();
    }

    static QString textOf(QWidget *box)
    {
        if (auto *rich = qobject_cast<QTextEdit *>(box))
            return rich->toPlainText();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
            return plain->toPlainText();
        return {};
    }

    static QWidget *textArea(QWidget *box) { return qobject_cast<QAbstractScrollArea *>(box)->viewport(); }

    // The window of the box, opened through the main window's menus as a person opens it; check runs in it
    // with the box.
    void openAndCheck(const PasteBox &b, const std::function<void(QDialog &, QWidget *)> &check)
    {
        const QString name = QString::fromLatin1(b.name);
        bool ran = false;
        modals->on(QString::fromLatin1(b.window), [&](QDialog &d) {
            auto *box = d.findChild<QWidget *>(QString::fromLatin1(b.box));
            ASSERT_TRUE(box);
            ASSERT_TRUE(box->isVisible() && box->isEnabled());
            check(d, box);
            ran = true;
            ui->answerMessage(MsgResult::No); // what was pasted is not kept
            WindowInput::closeBox(&d);
        });
        if (name == QLatin1String("Document") || name == QLatin1String("WorkDescription")) {
            cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian')"));
            OpenCard(qint32(cn.lastInsertId()), QStringLiteral("Cps"));
            QTest::qWait(20);
        }
        if (name == QLatin1String("Document")) {
            pick(QStringLiteral("mnuShowDoc"));
            pick(QStringLiteral("mnuCardDocAdd"));
        } else if (name == QLatin1String("WorkDescription")) {
            modals->on(QStringLiteral("frmNewComposition"), [](QDialog &d) {
                // A work that is stored shows its other tabs.
                WindowInput::typeInto(d, QStringLiteral("txtArr(0)"), QStringLiteral("Goldberg Variations"));
                WindowInput::clickButton(d, QStringLiteral("cmdSave"));
                auto *tabs = d.findChild<QTabBar *>(QStringLiteral("TS"));
                ASSERT_TRUE(tabs);
                WindowInput::click(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center()); // Description
                WindowInput::clickButton(d, QStringLiteral("cmdDescrNew"));
                WindowInput::closeBox(&d);
            });
            pick(QStringLiteral("mnuShowComp"));
            pick(QStringLiteral("mnuCardCompManageAdd"));
        } else {
            const QString source = programFile(QStringLiteral("genres.txt"));
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("Opera; Lied;;Symphony ;");
            f.close();
            pick(QStringLiteral("mnuToolsImport"));
            QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
            ASSERT_TRUE(sub);
            QWidget *wiz = sub->widget();
            wiz->findChild<QComboBox *>(QStringLiteral("IC1"))->setCurrentIndex(4); // genres
            ui->answerFiles({source});
            WindowInput::clickButton(*wiz, QStringLiteral("cmdFile"));
            WindowInput::clickButton(*wiz, QStringLiteral("cmdBreakUp"));
        }
        EXPECT_TRUE(ran) << "the window with the box did not open";
    }
};

} // namespace vl::test
