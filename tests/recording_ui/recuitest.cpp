/*
 * Supplies the shared steps of the recording editor tests: installing the editor, running a script
 * in it, working its widgets by name and seeding recordings. SetUp() registers m_editors with the
 * item services, and edit() opens the editor through that same object. The widget helpers are
 * meant for scripts that run while the editor is open.
 */
#include "recuitest.h"

#include "core/globals.h"
#include "recording/ui/recordingopeners.h"

#include <QDir>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace vl::test {

EditorResult RecUiTest::Editors::EditRec(qint32 id, bool showCheck)
{
    return openRecEditor(nullptr, id, showCheck);
}

void RecUiTest::SetUp()
{
    ItemWindowTest::SetUp();
    setItemEditors(&m_editors);
}

void RecUiTest::TearDown()
{
    // Undone in reverse order, so the services no longer point at m_editors when the base fixture
    // winds down.
    setItemEditors(nullptr);
    ItemWindowTest::TearDown();
}

EditorResult RecUiTest::edit(qint32 id, Script script, bool showCheck)
{
    // The script must be registered first, because EditRec() returns only when the editor has
    // closed.
    onModal(QStringLiteral("frmRec"), std::move(script));
    return m_editors.EditRec(id, showCheck);
}

void RecUiTest::type(QWidget &w, const QString &name, const QString &text)
{
    QLineEdit *b = box(w, name);
    b->setFocus();
    b->selectAll();
    // keyClicks() with an empty text sends nothing, so the selected text is removed with Delete.
    if (text.isEmpty())
        QTest::keyClick(b, Qt::Key_Delete);
    else
        QTest::keyClicks(b, text);
}

bool RecUiTest::clickTab(QDialog &d, int tab)
{
    auto *ts = child<QTabWidget>(d, QStringLiteral("TS"));
    QTabBar *bar = ts->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab - 1).center());
    // Tabs count from 1 and widget indexes from 0; the strip and the editor must agree on the tab.
    return ts->currentIndex() == tab - 1 && rec(d).currentTab() == tab;
}

bool RecUiTest::enabled(QWidget &w, const QString &name)
{
    QWidget *c = child<QWidget>(w, name);
    return c && c->isEnabled();
}

QStringList RecUiTest::rows(QTreeWidget &lv, int column)
{
    QStringList out;
    for (int i = 0; i < lv.topLevelItemCount(); ++i)
        out << lv.topLevelItem(i)->text(column);
    return out;
}

void RecUiTest::snapshot(QWidget &w, const QString &file)
{
    const QString dir = QStringLiteral(VL_BIN_DIR) + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    w.grab().save(dir + QLatin1Char('/') + file);
}

qint32 RecUiTest::addRecordingWithTracks(const QString &title, qint32 units, const QStringList &tracks)
{
    const qint32 id = addRecording(title);
    cn.exec(QStringLiteral("UPDATE Rec SET UnitsNbr = ? WHERE RecID = ?"), {units, id});
    for (const QString &t : tracks) {
        // Splitting at spaces means a title must be a single word: "1.2 B 02:00" gives disc 1,
        // number 2, title B and length 02:00.
        const QStringList p = t.split(QLatin1Char(' '));
        const QStringList dn = p.value(0).split(QLatin1Char('.'));
        insert(QStringLiteral("Tracks"), {u"RecID"_s, u"Disc"_s, u"TrackNbr"_s, u"TrackName"_s, u"TrackLen"_s},
               {id, dn.value(0).toInt(), dn.value(1).toInt(), p.value(1), p.value(2)});
    }
    return id;
}

QString RecUiTest::recTitle(qint32 id)
{
    return cn.scalar(QStringLiteral("SELECT RecTitle FROM Rec WHERE RecID = ?"), {id}).toString();
}

} // namespace vl::test
