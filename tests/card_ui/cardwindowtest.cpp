/*
 * Builds the surroundings a card window needs and gives the card tests their ways of opening,
 * finding, working and closing one. SetUp fills the program-wide settings and installs the main
 * window, registry and factory; TearDown destroys the cards first and then takes those settings
 * away again. open() goes through the program's launcher, which reaches the fixture's area by way
 * of the installed factory, and then looks the card up by its tag. The logging part writes to a
 * list owned by the fixture, so its entries can still be read after its card is gone.
 */
#include "cardwindowtest.h"

#include "card/ui/cardlistview.h"
#include "card/ui/cardopeners.h"
#include "core/globals.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/ui/formregistry.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace vl::test {

bool CardAreaFactory::openCardWindow(qint32 id, const QString &kind)
{
    return vl::openCardWindow(&m_area, id, kind);
}

void CardWindowTest::SetUp()
{
    ItemTest::SetUp();
    ConfigFile = programFile(QStringLiteral("vrc.cfg"));
    DataFolders.Labels = folders().labels;
    ColorSettings.CpsBC = 2237106, ColorSettings.PfrBC = 6824719, ColorSettings.RecBC = 25600;
    ColorSettings.CusBC = 9109643;
    ColorSettings.CpsFC = 65535, ColorSettings.PfrFC = 65535, ColorSettings.RecFC = 8454143;
    ColorSettings.CusFC = 65535;
    ColorSettings.CpsLC = 65535, ColorSettings.PfrLC = 8454143, ColorSettings.RecLC = 16777215;
    ColorSettings.CusLC = 16777215;
    ColorSettings.CpsHC = 6824719, ColorSettings.PfrHC = 128, ColorSettings.RecHC = 128;
    ColorSettings.CusHC = 6824719;
    modals = std::make_unique<ModalScripts>();
    // The main window and the factory are installed as plain pointers to the fixture's own
    // objects, so TearDown has to clear them before those objects die.
    setMainWindow(&main);
    setWindowRegistry(&FormRegistry::instance());
    factory = std::make_unique<CardAreaFactory>(area);
    setWindowFactory(factory.get());
    main.area = QSize(900, 650);
    area.resize(900, 650);
    area.show();
    area.activateWindow();
    // Tests that rely on keyboard focus need an active window. A failed assertion here skips the
    // test body, but TearDown still runs.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
}

void CardWindowTest::TearDown()
{
    area.closeAllSubWindows();
    // Delivers the posted deletions by hand, while the main window and the factory are still
    // installed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Tests register factories that capture this fixture, so none may stay registered beyond it.
    clearCardPartFactories();
    setWindowFactory(nullptr);
    setWindowRegistry(nullptr);
    setMainWindow(nullptr);
    modals.reset();
    ConfigFile.clear();
    DataFolders = {};
    ColorSettings = {};
    ItemTest::TearDown();
}

frmItem *CardWindowTest::open(qint32 id, const QString &kind)
{
    OpenCard(id, kind);
    QCoreApplication::processEvents();
    return find(QStringLiteral("%1#%2").arg(id).arg(kind));
}

frmItem *CardWindowTest::find(const QString &tag) const
{
    for (QMdiSubWindow *sub : area.subWindowList())
        if (auto *card = qobject_cast<frmItem *>(sub->widget()); card && card->formTag() == tag)
            return card;
    return nullptr;
}

int CardWindowTest::cardCount() const
{
    return int(area.subWindowList().size());
}

void CardWindowTest::close(frmItem *card)
{
    // The card sits inside the frame, so closing the frame takes the card with it; the caller's
    // pointer must not be used afterwards.
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow *>(card->parentWidget());
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CardListView *CardWindowTest::lv(frmItem &card, const QString &name)
{
    return child<CardListView>(card, name);
}

void CardWindowTest::clickLabel(frmItem &card, const QString &name)
{
    QLabel *l = child<QLabel>(card, name);
    if (l)
        QTest::mouseClick(l, Qt::LeftButton);
}

void CardWindowTest::key(QWidget *w, Qt::Key k)
{
    QTest::keyClick(w, k);
}

QStringList CardWindowTest::visibleTabs(frmItem &card)
{
    QList<QLabel *> tabs;
    // Missing and hidden tabs are skipped. isHidden() reads the label's own flag, whether or not
    // its parents are on screen.
    for (int i = 0; i < 7; ++i)
        if (QLabel *l = card.findChild<QLabel *>(QStringLiteral("lblShow(%1)").arg(i)); l && !l->isHidden())
            tabs << l;
    std::sort(tabs.begin(), tabs.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
    QStringList out;
    for (QLabel *l : tabs)
        out << l->text();
    return out;
}

QWidget *CardWindowTest::frontHost(frmItem &card)
{
    auto *stack = card.findChild<QStackedWidget *>(QStringLiteral("picArr"));
    return stack ? stack->currentWidget() : nullptr;
}

qint32 CardWindowTest::intValue(const QString &sql, const QVariantList &params)
{
    return cn.scalar(sql, params).toInt();
}

void LoggingPart::load(CardLoadStep step)
{
    m_log << QStringLiteral("load %1 %2")
                 .arg(step == CardLoadStep::Images ? u"Images"_s : u"Docs"_s, m_card.ShortCaption());
}

bool LoggingPart::fillPanel(CardPanel panel)
{
    if (panel != CardPanel::Comp)
        return false;
    m_log << QStringLiteral("fill Comp");
    return true;
}

bool LoggingPart::runCardCommand(const CardCommandCall &call)
{
    // Logs every command it is asked; answers the works list's and the media and web lists' own.
    m_log << cardCommandName(call.command);
    // A refused command is in the log as well, so an entry alone does not mean that the command
    // was answered.
    switch (call.command) {
    case CardCommand::New_Work:
    case CardCommand::Edit_Work:
    case CardCommand::ShowWorkAsCard:
    case CardCommand::Remove_Work:
    case CardCommand::OpenMediaFile:
    case CardCommand::Update_Media:
    case CardCommand::ImportMediaFromFile:
    case CardCommand::Remove_Media:
    case CardCommand::OpenWeb:
    case CardCommand::Edit_Web:
    case CardCommand::New_Web:
    case CardCommand::Remove_Web:
        return true;
    default:
        return false;
    }
}

} // namespace vl::test
