/*
 * Moves the data of one catalogue item onto another that the user picks from a list. onLoad()
 * fills the list, and a click goes through chooseTarget(), which sets the target id and its text;
 * the text in turn switches OK. ConfirmMigration() asks, passes both ids to Migration::migrate and
 * then reopens whichever of the two cards are on screen. A refusal or a failure closes the dialog
 * with RetBool() still false.
 */
#include "maintenance/ui/frmmigrate.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/itemkind.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/ui/headerband.h"
#include "core/ui/listviewhelpers.h"
#include "items/cmit.h"
#include "items/iitemeditors.h"
#include "items/ui/elencoinlv.h"
#include "maintenance/migration.h"
#include "platform/desktop/iinteractive.h"
#include "platform/values/twips.h"
#include "items/ui/programitems.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTreeWidget>

#include <array>

namespace vl {

namespace {

// In twips. It serves as minimum and maximum width, so the dialog can only grow in height, and as
// the smallest height too.
constexpr int FixedWidth = 6528;

struct KindText
{
    const char *icon;
    const char *caption;
};

// Ordered by item kind, which starts at 1: kind 5 is entry 4, "Migrate genre". The leading blanks
// are for the window title and are trimmed where the text is used inside the window.
constexpr std::array<KindText, 8> Kinds = {{
    {"c", "  Migrate composer"},
    {"p", "  Migrate performer"},
    {"Recordings", "  Migrate recording"},
    {"User", "  Migrate Custom"},
    {"Genre", "  Migrate genre"},
    {"Label", "  Migrate label"},
    {"Source", "  Migrate source"},
    {"Support", "  Migrate support"},
}};

} // namespace

frmMigrate::frmMigrate(QWidget *owner, qint16 kind, qint32 idFrom, const QString &name)
    : PlacedDialog(owner, QStringLiteral("frmMigrate"), false), m_tipo(kind), m_idFrom(idFrom), m_nome(name),
      m_kindCode(ItemKind::cardKind(kind))
{
    setMinimumSize(twipsToPx(FixedWidth), twipsToPx(FixedWidth));
    setMaximumWidth(twipsToPx(FixedWidth));
    resize(twipsToPx(FixedWidth), twipsToPx(FixedWidth));
    // A kind outside the valid range takes the first entry, so that at() does not throw.
    const KindText &kt = Kinds.at(size_t(ItemKind::isValid(kind) ? kind - 1 : 0));
    const QString caption = QString::fromLatin1(kt.caption);
    setWindowTitle(caption);
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QString::fromLatin1(kt.icon)));

    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    m_band->setIconKey(QStringLiteral("Card"));
    m_band->setTitle(caption.trimmed());
    m_band->setHint(QStringLiteral("Assign all selected card related elements to another card."));

    auto *label1 = new QLabel(caption.trimmed() + QLatin1Char(':'), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_from = new QLineEdit(this);
    m_from->setObjectName(QStringLiteral("txtArr(0)"));
    m_from->setReadOnly(true);
    auto *label2 = new QLabel(QStringLiteral("To:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("txtArr(1)"));
    m_to->setReadOnly(true);
    // These four have fixed places and are set once. What depends on the window's size is placed
    // in layoutControls().
    label1->setGeometry(twipsToPx(120), twipsToPx(800), twipsToPx(4600), twipsToPx(240));
    m_from->setGeometry(twipsToPx(120), twipsToPx(1060), twipsToPx(4600), twipsToPx(315));
    label2->setGeometry(twipsToPx(120), twipsToPx(1440), twipsToPx(4600), twipsToPx(240));
    m_to->setGeometry(twipsToPx(120), twipsToPx(1700), twipsToPx(4600), twipsToPx(315));

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_lv = new QTreeWidget(m_frame);
    m_lv->setObjectName(QStringLiteral("LV"));
    m_lv->setColumnCount(1);
    m_lv->setRootIsDecorated(false);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lv->setIconSize(QSize(16, 16));
    m_lv->setUniformRowHeights(true);
    m_lv->header()->setSectionsClickable(true);
    connect(m_lv->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortLvColumn(*m_lv, c); });
    connect(m_lv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *it) { chooseTarget(it); });

    m_buttons = new QWidget(this);
    const std::array<const char *, 3> captions = {"OK", "Cancel", "Help"};
    std::array<QPushButton *, 3> b{};
    for (size_t k = 0; k < captions.size(); ++k) {
        b[k] = new QPushButton(QString::fromLatin1(captions[k]), m_buttons);
        b[k]->setObjectName(QStringLiteral("cmdArr(%1)").arg(k));
        b[k]->setAutoDefault(false);
        // The buttons stand 420 twips apart, so Help, the third, starts at 840 in a container 1260
        // high.
        b[k]->setGeometry(0, twipsToPx(int(k) * 420), twipsToPx(1215), twipsToPx(345));
    }
    m_buttons->resize(twipsToPx(1215), twipsToPx(3 * 420));
    m_ok = b[0];
    // Must be set here, because textChanged is not emitted for a field that simply starts empty.
    // Later the signal also comes from setText() and clear(), so chooseTarget() never touches the
    // button itself.
    m_ok->setEnabled(false);
    connect(b[0], &QPushButton::clicked, this, [this] { ConfirmMigration(); });
    connect(b[1], &QPushButton::clicked, this, [this] { reject(); });
    connect(b[2], &QPushButton::clicked, this, [this] { sendHelpKey(); });
    // The change rule: OK only with a target.
    connect(m_to, &QLineEdit::textChanged, this, [this](const QString &t) { m_ok->setEnabled(!t.isEmpty()); });

    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    m_sb->setSizeGripEnabled(false);
    setHelpTopic(HelpContext::MigrateCard);
}

void frmMigrate::onLoad()
{
    m_from->setText(m_nome);
    m_from->setProperty("Tag", QString::number(m_idFrom));
    // Without a connection the list stays empty, and so no target can be picked.
    if (Cn) {
        CMIT cmit = ProgramItems();
        ElencoInLv(cmit, m_tipo, *m_lv);
    }
    layoutControls();
}

void frmMigrate::chooseTarget(QTreeWidgetItem *item)
{
    if (!item || m_lv->topLevelItemCount() == 0)
        return;
    // An item without a numeric id gives 0, which stands for no target throughout this class.
    const qint32 id = item->data(0, LvTagRole).toInt();
    // Two items of one name are the usual duplicates: only the source itself is refused.
    if (id != 0 && id != m_idFrom) {
        // The id is set before the text, since the text is what enables OK.
        m_idTo = id;
        m_to->setText(item->text(0));
    } else {
        // Both are cleared so that a click on the source also drops an earlier choice. With source
        // 7, clicking 9 sets the target to 9, and clicking 7 afterwards returns it to 0 and turns
        // OK off.
        m_idTo = 0;
        m_to->clear();
    }
}

void frmMigrate::ConfirmMigration()
{
    // The method is public and can be called without the button, so the target is checked here as
    // well.
    if (m_idTo == 0)
        return;
    MessageRequest q;
    q.text = QStringLiteral("Do you want to migrate all the data from ") + m_from->text() + QStringLiteral("\r\nto ")
           + m_to->text() + QLatin1Char('?');
    q.title = QStringLiteral("Migrate ") + m_nome;
    q.icon = MsgIcon::Question;
    q.buttons = MsgButtons::OkCancel;
    q.defaultButton = 2;
    // Any answer but OK closes the whole dialog, not just the question.
    if (interactive().message(q) != MsgResult::Ok) {
        reject();
        return;
    }
    // The list is filled only when Cn is set, so a target picked from it implies a connection.
    const Migration::MigrationResult r = Migration::migrate(*Cn, m_tipo, m_idFrom, m_idTo, DataFolders.Labels);
    if (!r.ok) {
        msgBox(QStringLiteral("The data could not be migrated; nothing was changed.\r\n") + r.error, MsgButtons::Ok,
               MsgIcon::Critical);
        reject();
        return;
    }
    // Set before the logo is looked at: a logo left behind is reported, but the migration still
    // counts as done.
    m_retBool = true;
    if (!r.logoNotMoved.isEmpty())
        msgBox(QStringLiteral("The data was migrated, but the label's logo was not moved.\r\n") + r.logoNotMoved,
               MsgButtons::Ok, MsgIcon::Exclamation);
    if (ItemKind::hasCard(m_tipo)) {
        // The source comes first, so a reopened target card is the last one opened.
        ReopenCard(m_idFrom);
        ReopenCard(m_idTo);
    }
    accept();
}

void frmMigrate::ReopenCard(qint32 id)
{
    // The tag joins id and kind code with '#'. A card that is not open is left closed.
    IFormWindow *w = FindFormByTag(QStringLiteral("frmItem"), QString::number(id) + QLatin1Char('#') + m_kindCode);
    if (!w)
        return;
    // The open card still holds what it read before the migration, so it is unloaded and opened
    // anew. The pointer must not be used after the unload.
    itemEditors().Unload(w);
    OpenCard(id, m_kindCode);
}

void frmMigrate::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    layoutControls();
}

void frmMigrate::layoutControls()
{
    m_band->setGeometry(0, 0, width(), twipsToPx(700));
    const int top = twipsToPx(2140);
    const int sbH = m_sb->sizeHint().height();
    m_sb->setGeometry(0, height() - sbH, width(), sbH);
    // The list takes the height left over: at 6528 twips, 6528 - 2140 - 200 = 4188 less the status
    // bar. The lower bound of 0 keeps a very low window from giving a negative height.
    m_frame->setGeometry(twipsToPx(120), top, twipsToPx(4600), std::max(0, height() - top - sbH - twipsToPx(200)));
    m_lv->setGeometry(twipsToPx(30), twipsToPx(130), m_frame->width() - twipsToPx(60),
                      m_frame->height() - twipsToPx(170));
    m_lv->setColumnWidth(0, m_lv->width() - twipsToPx(50));
    // Keeps 240 twips free at the right edge. At the fixed width the buttons start at 6528 - 1455
    // = 5073, clear of the list frame, which ends at 120 + 4600 = 4720.
    m_buttons->move(width() - twipsToPx(1215 + 240), twipsToPx(800));
}

} // namespace vl
