/*
 * Carries changes made elsewhere into windows that are already open: loading progress, status
 * text, the main list, cards and work windows. Each routine looks up its target at the moment of
 * the call and does nothing when it is absent, so callers need not know what is open. Reloading a
 * card or work window keeps std::exception from reaching the caller.
 */
#include "core/windowrefresh.h"

#include "core/cardkeys.h"
#include "core/icardwindow.h"
#include "core/iworkwindow.h"
#include "core/imainwindow.h"
#include "core/iwindowregistry.h"
#include "platform/values/vbhelpers.h"

namespace vl {

void ShowLoadingProgress(qint32 value, qint32 maximum)
{
    IMainWindow *mw = mainWindow();
    if (!mw)
        return;
    IProgressBar *bar = mw->mainProgressBar();
    if (!bar)
        return;
    // The text asks the bar for its percentage, so it has to be built after the new value and
    // range are set.
    const auto text = [bar] { return QStringLiteral("Loading.. %1%").arg(vb::CLng(bar->percent())); };
    // The maximum is read only in this branch; later steps may leave it at its default.
    if (value == 0) {
        bar->setValue(0);
        bar->setMax(maximum);
        bar->setMin(1);
        bar->setText(text());
        mw->setProgressHolderVisible(true);
    } else if (value >= 1) {
        bar->setValue(value);
        bar->setText(text());
    } else {
        bar->setValue(0);
        mw->setProgressHolderVisible(false);
    }
}

void SetStatusText(const QString &text)
{
    if (IMainWindow *mw = mainWindow())
        mw->setStatusText(text);
}

// A list showing another kind is left alone, because selectId belongs to itemKind.
void RefreshMainList(qint16 itemKind, qint32 selectId)
{
    if (itemKind < 1 || itemKind > 4)
        return;
    IMainWindow *mw = mainWindow();
    if (!mw || !mw->isItemListVisible() || mw->listKind() != itemKind)
        return;
    mw->PopolaLV2(selectId);
}

void RefreshOpenCard(const QString &kind, qint32 id)
{
    IFormWindow *w = FindFormByTag(QStringLiteral("frmItem"), CardKey(id, kind));
    if (!w)
        return;
    // Painting is held back during the reloads. The catch inside the loop also makes sure that a
    // std::exception cannot skip the call that resumes updates.
    w->setUpdatesSuspended(true);
    if (kind == QLatin1String("Rec")) {
        if (ICardWindow *card = w->cardWindow()) {
            // A part that fails to load leaves the others to load.
            for (auto load :
                 {&ICardWindow::LoadRecData, &ICardWindow::LoadImages, &ICardWindow::LoadRecSpecs,
                  &ICardWindow::LoadRecArtists, &ICardWindow::LoadRecContents, &ICardWindow::LoadRecTracks}) {
                try {
                    (card->*load)();
                } catch (const std::exception &) {
                }
            }
        }
    }
    w->setUpdatesSuspended(false);
}

// A window may carry the form name and still return no card or work interface, so each pointer is
// tested before use.
void RecolorOpenWindows()
{
    for (IFormWindow *w : windowRegistry().loadedWindows()) {
        if (w->formName() == QLatin1String("frmItem")) {
            if (ICardWindow *card = w->cardWindow())
                card->LeggiColoriForm();
        } else if (w->formName() == QLatin1String("frmWork")) {
            if (IWorkWindow *work = w->workWindow())
                work->LeggiColoriForm();
        }
    }
}

void RefreshOpenWorkWindow(qint32 workId)
{
    if (IFormWindow *w = FindFormByTag(QStringLiteral("frmWork"), WorkKey(workId)))
        if (IWorkWindow *work = w->workWindow()) {
            // A failed load ends this refresh quietly; the window stays open.
            try {
                work->LoadAllElements();
            } catch (const std::exception &) {
            }
        }
}

} // namespace vl
