/*
 * Checks how adding, editing and deleting through CMIT reach the windows that are open.
 * FakeDesktop stands in for the window registry, the main window and the editors at once, so a
 * single object supplies the editor results and collects the refills, reloads and closings that
 * follow. Windows are told apart by form name, by a tag made of id and type such as "7#Cps", and
 * for works by composer id. The desktop has to exist before CMIT is called, since it registers
 * itself when built.
 */
#include "support/itemtestdata.h"

#include "core/icardwindow.h"
#include "core/iworkwindow.h"
#include "core/imainwindow.h"
#include "core/iformwindow.h"
#include "core/iprogressbar.h"
#include "core/iwindowregistry.h"
#include "core/iworkwindow.h"
#include "items/iitemeditors.h"
#include "core/itemkind.h"

#include <QSize>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Windows as the item services see them: card and work windows by tag, and a main window with its list.
class FakeWindow : public IFormWindow, public ICardWindow, public IWorkWindow
{
public:
    FakeWindow(QString name, QString tag, qint32 cpsId = 0)
        : m_name(std::move(name)), m_tag(std::move(tag)), m_cps(cpsId)
    {}
    QString formName() const override { return m_name; }
    QString formTag() const override { return m_tag; }
    void bringToFront() override {}
    bool isMinimized() const override { return false; }
    void restoreNormal() override {}
    void setUpdatesSuspended(bool) override {}
    // One object plays both roles, but shows itself as a card or as a work window only under the
    // matching form name. Otherwise the caller gets null and must skip the window.
    ICardWindow *cardWindow() override { return m_name == QLatin1String("frmItem") ? this : nullptr; }
    IWorkWindow *workWindow() override { return m_name == QLatin1String("frmWork") ? this : nullptr; }
    void LoadItemData() override { ++reloads; }
    // Zero unless the test passes a composer id, as the work windows in the deletion test do.
    qint32 CpsId() const override { return m_cps; }
    int reloads = 0;

private:
    QString m_name, m_tag;
    qint32 m_cps;
};

class FakeDesktop : public IWindowRegistry, public IMainWindow, public IItemEditors
{
public:
    // Takes over three global registrations; the destructor resets all three, so none outlives the
    // desktop.
    FakeDesktop()
    {
        setWindowRegistry(this);
        setMainWindow(this);
        setItemEditors(this);
    }
    ~FakeDesktop() override
    {
        setWindowRegistry(nullptr);
        setMainWindow(nullptr);
        setItemEditors(nullptr);
    }
    // Builds a fresh list of plain pointers on each call. Unloading a window while walking it does
    // not disturb the walk, but the pointer to that window is dead afterwards.
    QList<IFormWindow *> loadedWindows() const override
    {
        QList<IFormWindow *> out;
        for (const auto &w : windows)
            out << w.get();
        return out;
    }
    // The reference stays good while more windows are opened, because the vector holds pointers
    // and the windows themselves do not move. It ends when that window is unloaded.
    FakeWindow &open(const QString &name, const QString &tag, qint32 cpsId = 0)
    {
        windows.push_back(std::make_unique<FakeWindow>(name, tag, cpsId));
        return *windows.back();
    }
    // Tags of the windows still open, in the order they were opened.
    QStringList tags() const
    {
        QStringList out;
        for (const auto &w : windows)
            out << w->formTag();
        return out;
    }

    qint16 listKind() const override { return kind; }
    bool isItemListVisible() const override { return listVisible; }
    // Keeps the id the list was asked to select, so a test sees both that a refill happened and
    // for which item.
    void PopolaLV2(qint32 selectId) override { refills << selectId; }
    IProgressBar *mainProgressBar() override { return nullptr; }
    void setProgressHolderVisible(bool) override {}
    void setStatusText(const QString &) override {}
    QSize clientAreaSize() const override { return {}; }

    // Id 0 means a new item, which gets 41 here and 42 in EditUserDef; an existing id comes back
    // unchanged. The flag is true in both, so edits count as confirmed.
    EditorResult EditCpsPfr(qint32 id, const QString &, bool) override { return {true, id == 0 ? 41 : id}; }
    EditorResult EditUserDef(qint32 id, bool) override { return {true, id == 0 ? 42 : id}; }
    // The desktop owns its windows, so erasing the entry also destroys the window.
    void Unload(IFormWindow *w) override
    {
        std::erase_if(windows, [w](const auto &p) { return p.get() == w; });
    }

    std::vector<std::unique_ptr<FakeWindow>> windows;
    qint16 kind = ItemKind::Composer;
    bool listVisible = true;
    QList<qint32> refills;
};

using ItemWindowsTest = test::ItemTest;

} // namespace

TEST_F(ItemWindowsTest, ANewItemRefillsTheMainListOnlyWhenItShowsThatKind)
{
    FakeDesktop desk;
    CMIT cmit(cn, folders());
    EXPECT_EQ(cmit.AggiungiItem(ItemKind::Composer, true), 41);
    EXPECT_EQ(desk.refills, QList<qint32>{41});

    // Two adds that must not refill: first the visible list shows another kind, then it shows the
    // right kind but is hidden. The count therefore stays at 1.
    desk.kind = ItemKind::Performer;
    cmit.AggiungiItem(ItemKind::Composer, true);
    desk.kind = ItemKind::Composer;
    desk.listVisible = false;
    cmit.AggiungiItem(ItemKind::Composer, true);
    EXPECT_EQ(desk.refills.size(), 1);
}

TEST_F(ItemWindowsTest, AnEditReloadsTheOpenCardOfThatItemOnly)
{
    FakeDesktop desk;
    desk.kind = ItemKind::Custom;
    // All three windows carry the number 7. Only the second has both the card form and the UserDef
    // type, so matching on the id alone would reload too much.
    FakeWindow &other = desk.open(u"frmItem"_s, u"7#Cps"_s);
    FakeWindow &card = desk.open(u"frmItem"_s, u"7#UserDef"_s);
    FakeWindow &work = desk.open(u"frmWork"_s, u"7#Work"_s);

    CMIT(cn, folders()).ModificaItem(ItemKind::Custom, 7, {});
    EXPECT_EQ(card.reloads, 1);
    EXPECT_EQ(other.reloads, 0);
    EXPECT_EQ(work.reloads, 0);
    // The main list shows this kind, so the edit also refills it, with item 7 selected.
    EXPECT_EQ(desk.refills, QList<qint32>{7});
}

TEST_F(ItemWindowsTest, DeletingClosesTheItemsCardAndWorkWindowsGoByComposer)
{
    FakeDesktop desk;
    const qint32 bach = addComposer(u"Bach"_s);
    const qint32 brahms = addComposer(u"Brahms"_s);
    // A performer card with the same number as the composer. It has to survive, since ids are only
    // unique within a kind.
    desk.open(u"frmItem"_s, QStringLiteral("%1#Pfr").arg(bach));
    desk.open(u"frmItem"_s, QStringLiteral("%1#Cps").arg(bach));
    desk.open(u"frmItem"_s, QStringLiteral("%1#Cps").arg(brahms));
    // The tag holds the work's own number and the last argument its composer. Works 3 and 5 belong
    // to Bach, with one by Brahms between them.
    desk.open(u"frmWork"_s, u"3#Work"_s, bach);
    desk.open(u"frmWork"_s, u"4#Work"_s, brahms);
    desk.open(u"frmWork"_s, u"5#Work"_s, bach);

    CMIT cmit(cn, folders());
    // Takes composer ids, not work ids, so it has to look at CpsId rather than the tag.
    cmit.CloseAllOpenFormWork({bach});
    cmit.EliminaItem(ItemKind::Composer, bach);
    // Of six windows three remain: the performer card, the Brahms card and the Brahms work.
    EXPECT_EQ(desk.tags(),
              (QStringList{QStringLiteral("%1#Pfr").arg(bach), QStringLiteral("%1#Cps").arg(brahms), u"4#Work"_s}));
}
