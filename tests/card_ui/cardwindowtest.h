#pragma once

#include "card/ui/frmitem.h"
#include "card/ui/icardpart.h"
#include "core/iprogressbar.h"
#include "core/nullwindowfactory.h"
#include "support/itemtestdata.h"
#include "support/modalscripts.h"
#include "support/recordingmainwindow.h"
#include "support/widgetfinder.h"

#include <QMdiArea>
#include <QPointer>

#include <functional>
#include <memory>

namespace vl::test {

// A main window that logs, in order, what the card windows ask of it, and whose active child is the child
// last activated.
class CardMainWindow : public RecordingMainWindow
{
public:
    // The positions the loading progress takes, in order.
    struct Bar : IProgressBar
    {
        void setMin(qint32) override {}
        void setMax(qint32 v) override { max = v; }
        void setValue(qint32 v) override { values << v; }
        void setText(const QString &) override {}
        double percent() const override { return 0; }
        QList<int> values;
        int max = 0;
    } bar;
    IProgressBar *mainProgressBar() override { return &bar; }
    IFormWindow *activeChild() const override { return active; }
    void childActivated(IFormWindow &w) override
    {
        active = &w;
        RecordingMainWindow::childActivated(w);
    }
    void childClosed(IFormWindow &w) override
    {
        if (active == &w)
            active = nullptr;
        RecordingMainWindow::childClosed(w);
    }
    void EnableMnuCard() override { events << QStringLiteral("EnableMnuCard"); }
    void CheckMnuShow() override { events << QStringLiteral("CheckMnuShow"); }
    void UncheckMnuShow() override { events << QStringLiteral("UncheckMnuShow"); }
    void EnableTbrsCard() override { events << QStringLiteral("EnableTbrsCard"); }
    void DisableAllTbrButtons() override { events << QStringLiteral("DisableAllTbrButtons"); }
    void ManageImagesDocsTextBox(const QString &image, const QString &doc, bool, bool, bool, bool) override
    {
        events << QStringLiteral("ManageImagesDocsTextBox %1 %2").arg(image, doc);
    }
    void AddWindowTab(const QString &caption, const QString &tag, const QString &icon) override
    {
        events << QStringLiteral("AddWindowTab %1|%2|%3").arg(caption, tag, icon);
    }
    void AttivaTab(const QString &tag) override { events << QStringLiteral("AttivaTab ") + tag; }
    void RimuoviTab(const QString &tag) override { events << QStringLiteral("RimuoviTab ") + tag; }
    void ShowPanel(CardPanel panel) override
    {
        events << QStringLiteral("ShowPanel %1").arg(int(panel));
        RecordingMainWindow::ShowPanel(panel);
    }
    void ShowCardPopup(CardMenu menu) override
    {
        events << QStringLiteral("ShowCardPopup %1").arg(int(menu));
        if (onPopup)
            onPopup(menu);
    }

    IFormWindow *active = nullptr;
    std::function<void(CardMenu)> onPopup;
};

// Opens card windows in a child area of its own, through the launcher as the program does.
class CardAreaFactory : public NullWindowFactory
{
public:
    explicit CardAreaFactory(QMdiArea &area) : m_area(area) {}
    bool openCardWindow(qint32 id, const QString &kind) override;

private:
    QMdiArea &m_area;
};

// A fresh catalogue, a child area with the fake main window and the card window factory installed.
class CardWindowTest : public ItemTest, protected WidgetFinder
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens (or brings forward) the item's card through OpenCard and returns the card of that item.
    frmItem *open(qint32 id, const QString &kind);
    frmItem *find(const QString &tag) const;
    int cardCount() const;
    void close(frmItem *card);

    static CardListView *lv(frmItem &card, const QString &name);
    static void clickLabel(frmItem &card, const QString &name);
    static void key(QWidget *w, Qt::Key k);
    // The names of the visible tabs, left to right.
    static QStringList visibleTabs(frmItem &card);
    static QWidget *frontHost(frmItem &card);
    qint32 intValue(const QString &sql, const QVariantList &params = {});

    CardMainWindow main;
    QMdiArea area;
    std::unique_ptr<CardAreaFactory> factory;
    std::unique_ptr<ModalScripts> modals;
    // What the parts of LoggingPart's factory were asked; it outlives the cards closed at tear-down.
    QStringList partLog;
};

// A part that logs what its card asks of it and answers the commands of the works, media and web lists.
class LoggingPart : public ICardPart
{
public:
    LoggingPart(ICardContext &card, QStringList &log) : m_card(card), m_log(log) {}
    void load(CardLoadStep step) override;
    bool fillPanel(CardPanel panel) override;
    bool runCardCommand(const CardCommandCall &call) override;
    void addToState(CardState &state) const override { state.imageCount = 3; }
    void closing() override { m_log << QStringLiteral("closing"); }

private:
    ICardContext &m_card;
    QStringList &m_log;
};

} // namespace vl::test
