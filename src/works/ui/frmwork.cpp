/*
 * Shows one work as a read-only sheet above or beside a list of its recordings, inside a child
 * window of the main window. LoadAllElements reads m_values and builds the sheet from them; the
 * same values serve later to rebuild it after an export. Commands arrive from the main window
 * through runCardCommand, or from F2 and a double click, and end in the same methods. The form tag
 * ties the window to its tab, so it is set before the tab is added. The id must be set before
 * onLoad runs.
 */
#include "works/ui/frmwork.h"

#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/imainwindow.h"
#include "core/launchers.h"
#include "core/pictureexport.h"
#include "core/ui/headerband.h"
#include "core/ui/itemlistview.h"
#include "core/ui/splitter.h"
#include "core/ui/viewclicks.h"
#include "core/ui/windowhelpers.h"
#include "core/windowplacement.h"
#include "platform/desktop/iinteractive.h"
#include "platform/richtext/richtext.h"
#include "platform/values/twips.h"
#include "winutil/clscommondialog.h"
#include "winutil/olecolor.h"
#include "works/cwks.h"
#include "works/ui/programworks.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextEdit>

namespace vl {

frmWork::frmWork(QWidget *parent) : MdiChild(QStringLiteral("frmWork"), QStringLiteral("Work"), parent)
{
    setFont(dialogFont());
    setProperty("HelpContextID", HelpContext::WorkWindow);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("ImageForm"));
    m_image->setGeometry(twipsToPx(180), twipsToPx(180), twipsToPx(495), twipsToPx(495));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("LabelForm"));
    m_title->setFont(dialogFont(12));
    m_title->move(twipsToPx(840), twipsToPx(300));

    m_split = new Splitter(this, 1);
    m_split->setObjectName(QStringLiteral("picToSplit"));
    m_paneA = new QWidget;
    m_paneA->setObjectName(QStringLiteral("picA"));
    m_paneB = new QWidget;
    m_paneB->setObjectName(QStringLiteral("picB"));
    m_rtb = new QTextEdit(m_paneA);
    m_rtb->setObjectName(QStringLiteral("RTB"));
    m_rtb->setReadOnly(true);
    m_rtb->setFont(dialogFont(9));
    m_rtb->setToolTip(QStringLiteral("Press F2 to edit"));
    m_rtb->installEventFilter(this);
    m_rtb->setContextMenuPolicy(Qt::CustomContextMenu);
    // The text pane and the list share one popup; the flag tells showPopup to pass the edit
    // command to RunCardPopup for this pane.
    connect(m_rtb, &QWidget::customContextMenuRequested, this, [this] { showPopup(m_rtb, true); });
    m_lvLabel = new QLabel(QStringLiteral(" On recordings"), m_paneB);
    m_lvLabel->setObjectName(QStringLiteral("LabelLV"));
    m_lvLabel->setFont(dialogFont(9));
    m_lvLabel->setAutoFillBackground(true);
    m_lvLabel->resize(100, m_lvLabel->sizeHint().height() + 4);
    m_lv = new ItemListView(m_paneB);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setTag(QStringLiteral("Rec"));
    m_lv->setHeaderHidden(true);
    m_lv->setHeaderSortEnabled(false);
    m_lv->setFrameShape(QFrame::NoFrame);
    m_lv->setToolTip(QStringLiteral("Double-click to open the card"));
    OpenPopupOnRequest(*m_lv, *this, [this](const QPoint &) { showPopup(m_lv, false); });
    connect(m_lv, &ItemListView::openRequested, this, [this] { GoToCard(); });
    m_split->setPanes(m_paneA, m_paneB);
    m_split->setMinPaneSize(60);
    connect(m_split, &Splitter::PanesResized, this, [this] { layoutPanes(); });
}

void frmWork::onLoad()
{
    setFormTag(WorkKey(m_id));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Comp")));
    m_image->setPixmap(IconRegistry::picture(ImageList::IL32, QStringLiteral("Work")));
    m_image->setScaledContents(true);
    LeggiColoriForm();
    // With no saved splitter position to restore, the split falls back to 70.
    if (!LoadSplitters(this))
        m_split->setSplitterPos(70);
    // Has to come before AddWindowTab, which takes the window title set in here.
    LoadAllElements();
    if (IMainWindow *mw = mainWindow()) {
        mw->AddWindowTab(windowTitle(), formTag(), QStringLiteral("Comp"));
        // Recorded so that onClosing removes a tab only if one was added.
        m_tabAdded = true;
    }
    layoutPanes();
}

void frmWork::onClosing()
{
    if (m_tabAdded)
        if (IMainWindow *mw = mainWindow())
            mw->RimuoviTab(formTag());
    SaveSplitters(this);
}

void frmWork::onActivated()
{
    if (IMainWindow *mw = mainWindow())
        mw->AttivaTab(formTag());
}

void frmWork::LoadAllElements()
{
    try {
        m_values = WorkSheet::LoadWorkValues(*Cn, m_id, WKeyNames);
    } catch (const std::exception &) {
        // After a failed read the sheet and title are still built, from empty values, so nothing
        // of an earlier load stays on view.
        m_values = {};
    }
    WorkSheet::BuildSheet(*m_rtb->document(), m_values, DataFolders.Documents);
    if (m_values.inCollection)
        FillRecordings();
    setWindowTitle(QLatin1Char(' ') + m_values.title);
    m_title->setText(FormatWorkTitle(m_values.title, m_values.number,
                                     m_values.catAcr.isEmpty() ? QStringLiteral("Opus") : m_values.catAcr, {}));
    // QLabel would otherwise guess the format and could read a title containing markup characters
    // as rich text. The size is adjusted because the constructor only placed the label.
    m_title->setTextFormat(Qt::PlainText);
    m_title->adjustSize();
}

void frmWork::FillRecordings()
{
    // The rows are gathered first and handed over in one go, so a failure halfway leads to an
    // empty list and not to a partial one.
    QList<ItemListRow> rows;
    try {
        for (const WorkRecording &r : WorkSheet::LoadRecordings(*Cn, m_id))
            rows << ItemListRow{r.recId, {r.text}, r.icon, {}};
    } catch (const std::exception &) {
        m_lv->listModel()->clear();
        return;
    }
    m_lv->listModel()->setRows(rows);
}

void frmWork::LeggiColoriForm()
{
    const QColor back = colorFromRgbValue(ColorSettings.WkcBC);
    const QColor fore = colorFromRgbValue(ColorSettings.WkcFC);
    QPalette p = palette();
    p.setColor(QPalette::Window, back);
    setPalette(p);
    // A child widget does not paint its palette's window colour unless this is on.
    setAutoFillBackground(true);
    for (QLabel *l : {m_title, m_lvLabel}) {
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, fore);
        lp.setColor(QPalette::Window, back);
        l->setPalette(lp);
    }
}

void frmWork::GoToCard()
{
    OpenCard(m_lv->currentId(), QStringLiteral("Rec"));
}

void frmWork::ModificaWork()
{
    ProgramWorks().ModificaWork(m_values.cpsId, m_id);
}

void frmWork::ExportToFile()
{
    clsCommonDialog dlg;
    dlg.Parent = this;
    dlg.setDialogTitle(QStringLiteral("Export document"));
    dlg.InitDir = GetLastDir(QStringLiteral("WkRep"));
    dlg.Filter = QStringLiteral("Rich Text Format (rtf)|*.rtf");
    if (!dlg.ShowSave() || dlg.Filename.isEmpty())
        return;
    const QString chosen = dlg.Filename;
    const QString path = WorkSheet::ExportPath(chosen);
    QStringList lines;
    for (int r = 0; r < m_lv->count(); ++r)
        lines << m_lv->listModel()->row(r).texts.value(0);
    // The recordings are added to the document on screen, because that is what gets saved. The
    // loop below is left through break alone, so the BuildSheet call after it takes them out again
    // whatever the outcome.
    WorkSheet::AppendRecordings(*m_rtb->document(), lines);
    for (;;) {
        int error = 0;
        if (RichText::saveFile(path, *m_rtb->document(), &error)) {
            SetLastDir(QStringLiteral("WkRep"), path);
            break;
        }
        MessageRequest m;
        m.title = QStringLiteral("Export document");
        m.text = ExportFailureText(SystemExportFailure(error), chosen, u"\r\n");
        m.icon = MsgIcon::Critical;
        m.buttons = MsgButtons::AbortRetryIgnore;
        // Button 2 of Abort, Retry, Ignore is Retry. Retry saves again to the same path; Abort and
        // Ignore both give up, but Ignore still remembers the folder.
        m.defaultButton = 2;
        const MsgResult r = interactive().message(m);
        if (r == MsgResult::Retry)
            continue;
        if (r == MsgResult::Ignore)
            SetLastDir(QStringLiteral("WkRep"), path);
        break;
    }
    WorkSheet::BuildSheet(*m_rtb->document(), m_values, DataFolders.Documents);
}

bool frmWork::runCardCommand(const CardCommandCall &call)
{
    switch (call.command) {
    case CardCommand::ModificaWork:
        ModificaWork();
        return true;
    case CardCommand::ExportToFile:
        ExportToFile();
        return true;
    case CardCommand::GoToCard:
        GoToCard();
        return true;
    default:
        // Tells the caller that this window does not handle the command.
        return false;
    }
}

CardState frmWork::cardState() const
{
    CardState s;
    s.name = objectName();
    s.Tag = formTag();
    // The focus may sit on a widget inside the text box or the list, so ancestors are checked as
    // well. With the focus elsewhere, activeControlName keeps its initial value.
    const QWidget *focus = focusWidget();
    if (focus == m_rtb || (focus && m_rtb->isAncestorOf(focus)))
        s.activeControlName = QStringLiteral("RTB");
    else if (focus == m_lv || (focus && m_lv->isAncestorOf(focus)))
        s.activeControlName = QStringLiteral("LV");
    s.lv3Count = m_lv->count();
    return s;
}

void frmWork::showPopup(QWidget *over, bool deferEdit)
{
    IMainWindow *mw = mainWindow();
    if (!mw)
        return;
    // cardState derives the active control from the focus, so the focus moves to the clicked pane
    // before the main window prepares and shows the menu.
    over->setFocus();
    mw->EnableMnuCard();
    if (deferEdit)
        RunCardPopup(*this, [mw] { mw->ShowCardPopup(CardMenu::CardWorkCard); }, {CardCommand::ModificaWork});
    else
        mw->ShowCardPopup(CardMenu::CardWorkCard);
}

bool frmWork::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rtb && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        ModificaWork();
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}

void frmWork::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    // The width leaves 120 twips on both sides. The height leaves 1000: 800 above the splitter for
    // icon and title, and 200 below. A window too small for that keeps the previous geometry.
    const int w = width() - twipsToPx(240), h = height() - twipsToPx(1000);
    if (w > 0 && h > 0)
        m_split->setGeometry(twipsToPx(120), twipsToPx(800), w, h);
    layoutPanes();
}

// Runs after a window resize and after the splitter moves. The text box gets a margin of 240 twips
// on its four sides, hence 480 off both dimensions; the list starts right under its label, so its
// 480 of height is left free at the bottom.
void frmWork::layoutPanes()
{
    const int aw = m_paneA->width() - twipsToPx(480), ah = m_paneA->height() - twipsToPx(480);
    if (aw > 0 && ah > 0)
        m_rtb->setGeometry(twipsToPx(240), twipsToPx(240), aw, ah);
    m_lvLabel->setGeometry(0, 0, m_paneB->width(), m_lvLabel->height());
    const int bw = m_paneB->width() - twipsToPx(480), bh = m_paneB->height() - twipsToPx(480) - m_lvLabel->height();
    if (bw > 0 && bh > 0)
        m_lv->setGeometry(twipsToPx(240), m_lvLabel->height(), bw, bh);
    // The single column follows the list width less 300 twips; qMax keeps a very narrow list from
    // giving a negative width.
    m_lv->setColumnWidth(0, qMax(0, m_lv->width() - twipsToPx(300)));
}

void frmWork::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The frame in the main window's child area carries the window's place.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Without an MDI area openWorkWindow shows the form on its own, and then the form itself is
    // fitted.
    FitFormToMdi(sub ? *static_cast<QWidget *>(sub) : *static_cast<QWidget *>(this));
    MdiChild::mouseDoubleClickEvent(event);
}

bool openWorkWindow(qint32 workId, QWidget *mdiArea)
{
    auto *w = new frmWork;
    // The id comes before either show call, since onLoad uses it for the form tag and the queries.
    w->setId(workId);
    if (auto *area = qobject_cast<QMdiArea *>(mdiArea)) {
        QMdiSubWindow *sub = area->addSubWindow(w);
        // The subwindow owns the form once it is added, so closing the frame deletes both.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    } else {
        w->show();
    }
    return true;
}

} // namespace vl
