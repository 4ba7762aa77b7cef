/*
 * Lets the user point stored media locations at another drive or folder, for rows handed in by the
 * caller or for the whole catalogue. The caller sets SelectedItems, varTags and varPaths before
 * loading; onLoad then reads the mounts, fills both drive boxes and turns drive mode on.
 * UpdateOkButton decides whether OK is available, and pressOk picks one of four rewrites from the
 * mode and SelectedItems. Rewrites over the whole catalogue are counted and confirmed first, those
 * on selected rows run at once.
 */
#include "attachments/ui/frmmediapath.h"

#include "attachments/mediapathrewrite.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/buttonseparator.h"
#include "core/ui/headerband.h"
#include "platform/database/connection.h"
#include "platform/desktop/iinteractive.h"
#include "platform/values/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vl {

namespace {

// Stands in the From box when selected rows are rewritten by drive. pressOk does not read the From
// box in that case; the text is there to pass the non-empty test in UpdateOkButton.
const QString Any = QStringLiteral("Any");

void setBoxEnabled(QWidget *w, bool on)
{
    w->setEnabled(on);
    w->setBackgroundRole(on ? QPalette::Base : QPalette::Button);
}

} // namespace

frmMediaPath::frmMediaPath(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmMediaPath"), true)
{
    makeFixed(7200, 4300);
    setHelpTopic(HelpContext::MediaPathUpdater);
    m_band = new HeaderBand(this);

    m_options[0] = new QRadioButton(QStringLiteral("I want update only drive letters"), this);
    m_options[1] =
        new QRadioButton(QStringLiteral("I want update a more complex path  (only for experienced users)"), this);
    for (int i = 0; i < 2; ++i) {
        m_options[size_t(i)]->setObjectName(QStringLiteral("OptArr(%1)").arg(i));
        // The clicked signal answers the user and not setChecked, which is why onLoad calls
        // switchMode itself.
        connect(m_options[size_t(i)], &QRadioButton::clicked, this, [this, i] { switchMode(i); });
    }
    m_options[0]->setGeometry(twipsToPx(240), twipsToPx(900), twipsToPx(6800), twipsToPx(285));
    m_options[1]->setGeometry(twipsToPx(240), twipsToPx(1800), twipsToPx(6800), twipsToPx(285));

    const std::array<const char *, 4> labelTexts = {"From:", "To:", "From:", "To:"};
    for (int i = 0; i < 4; ++i) {
        m_labels[size_t(i)] = new QLabel(QString::fromLatin1(labelTexts[size_t(i)]), this);
        m_labels[size_t(i)]->setObjectName(QStringLiteral("lblArr(%1)").arg(i));
    }
    m_labels[0]->setGeometry(twipsToPx(600), twipsToPx(1300), twipsToPx(600), twipsToPx(285));
    m_labels[1]->setGeometry(twipsToPx(3840), twipsToPx(1300), twipsToPx(400), twipsToPx(285));
    m_labels[2]->setGeometry(twipsToPx(600), twipsToPx(2250), twipsToPx(600), twipsToPx(285));
    m_labels[3]->setGeometry(twipsToPx(600), twipsToPx(2700), twipsToPx(600), twipsToPx(285));

    for (int i = 0; i < 2; ++i) {
        m_drives[size_t(i)] = new QComboBox(this);
        m_drives[size_t(i)]->setObjectName(QStringLiteral("cboArr(%1)").arg(i));
        // Filling a box moves its current index and would run the test on a half-filled list;
        // FillingLists holds it back.
        connect(m_drives[size_t(i)], &QComboBox::currentIndexChanged, this, [this] {
            if (!FillingLists)
                UpdateOkButton();
        });
        m_paths[size_t(i)] = new QLineEdit(this);
        m_paths[size_t(i)]->setObjectName(QStringLiteral("txtArr(%1)").arg(i));
        connect(m_paths[size_t(i)], &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
    }
    m_drives[0]->setGeometry(twipsToPx(1200), twipsToPx(1260), twipsToPx(2500), twipsToPx(330));
    m_drives[1]->setGeometry(twipsToPx(4300), twipsToPx(1260), twipsToPx(2700), twipsToPx(330));
    m_paths[0]->setGeometry(twipsToPx(1200), twipsToPx(2210), twipsToPx(5800), twipsToPx(330));
    m_paths[1]->setGeometry(twipsToPx(1200), twipsToPx(2660), twipsToPx(5800), twipsToPx(330));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_help->setObjectName(QStringLiteral("cmdHelp"));
    const std::array<QPushButton *, 3> buttons = {m_ok, m_cancel, m_help};
    for (int i = 0; i < 3; ++i) {
        buttons[size_t(i)]->setGeometry(twipsToPx(3420 + i * 1230), twipsToPx(3830), twipsToPx(1125), twipsToPx(345));
        buttons[size_t(i)]->setAutoDefault(false);
    }
    connect(m_ok, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_help, &QPushButton::clicked, this, [this] { sendHelpKey(); });
    m_sep = new ButtonSeparator(this);
}

frmMediaPath::~frmMediaPath()
{
    // The header just forward-declares ButtonSeparator, so the delete has to stand here, where the
    // full type is known.
    delete m_sep;
}

void frmMediaPath::onLoad()
{
    const QString title = QStringLiteral("Media files locations update");
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Path")));
    setWindowTitle(title);
    m_band->setIconKey(QStringLiteral("Path"));
    m_band->setTitle(title);
    m_band->setHint(QStringLiteral("All the paths that meet the entered requirements will be updated"));
    m_sep->place();
    // Both lists and the drive rewrite in pressOk work from this one reading, so it must come
    // before the two fills; a drive mounted while the dialog is open does not appear.
    m_mounts = MountedFileSystems();
    FillFromDriveList();
    FillToDriveList();
    m_options[0]->setChecked(true);
    switchMode(0);
}

void frmMediaPath::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    m_sep->place();
}

// Offers the roots found in the stored folders, or the single entry Any for selected rows. If
// there is no catalogue or reading it fails, the list stays empty, which keeps OK off in drive
// mode while typed paths can still be used.
void frmMediaPath::FillFromDriveList()
{
    QComboBox *from = m_drives[0];
    from->clear();
    FillingLists = true;
    if (SelectedItems) {
        from->addItem(Any);
        from->setCurrentIndex(0);
    } else {
        QStringList roots;
        try {
            if (Cn)
                roots = storedFolderRoots(*Cn, m_mounts);
        } catch (const std::exception &) {
        }
        from->addItems(roots);
        from->setCurrentIndex(-1);
    }
    FillingLists = false;
}

void frmMediaPath::FillToDriveList()
{
    if (FillingLists)
        return;
    QComboBox *to = m_drives[1];
    FillingLists = true;
    to->clear();
    to->addItems(targetMountPoints(m_mounts));
    to->setCurrentIndex(-1);
    FillingLists = false;
}

// Turns one pair of boxes on and the other off. m_mode has to be set first, because changing the
// path boxes below raises textChanged and UpdateOkButton then reads the new mode.
void frmMediaPath::switchMode(int option)
{
    m_mode = option;
    const bool drives = option == 0;
    for (int i = 0; i < 2; ++i) {
        setBoxEnabled(m_drives[size_t(i)], drives);
        setBoxEnabled(m_paths[size_t(i)], !drives);
        m_labels[size_t(i)]->setEnabled(drives);
        m_labels[size_t(i) + 2]->setEnabled(!drives);
    }
    // Drive mode drops typed paths. Path mode with selected rows starts From with the first row's
    // path, and does so again whenever that option is clicked, replacing what was typed there.
    if (drives) {
        m_paths[0]->clear();
        m_paths[1]->clear();
    } else if (SelectedItems && !varPaths.isEmpty()) {
        m_paths[0]->setText(varPaths.first());
    }
    UpdateOkButton();
}

// OK needs two filled, different entries and a target that IsValidTargetFolder accepts. Choosing
// the same drive in both boxes, for example, leaves it off.
void frmMediaPath::UpdateOkButton()
{
    if (m_mode == 0) {
        const QString from = m_drives[0]->currentText();
        const QString to = m_drives[1]->currentText();
        m_ok->setEnabled(!from.isEmpty() && !to.isEmpty() && from != to && IsValidTargetFolder(to));
        return;
    }
    const QString from = m_paths[0]->text().trimmed();
    const QString to = m_paths[1]->text().trimmed();
    m_ok->setEnabled(!from.isEmpty() && !to.isEmpty() && from != to && IsValidTargetFolder(to));
}

// Stays silent when no row was skipped. With changed 12, notMatching 3, noDrive 0 and tooLong 1
// the message has the count of 12, a blank line and two reasons.
void frmMediaPath::reportLeftAlone(int changed, int notMatching, int noDrive, int tooLong)
{
    if (notMatching + noDrive + tooLong == 0)
        return;
    QStringList lines{QStringLiteral("%1 items were updated.").arg(changed), QString()};
    if (notMatching > 0)
        lines << QStringLiteral("%1 items were left as they were: their location is not in the From folder.")
                     .arg(notMatching);
    if (noDrive > 0)
        lines << QStringLiteral("%1 items were left as they were: their location is a network share, empty or "
                                "not a full path.")
                     .arg(noDrive);
    if (tooLong > 0)
        lines << QStringLiteral("%1 items were left as they were: the new location would be longer than 250 "
                                "characters.")
                     .arg(tooLong);
    msgBox(lines.join(QStringLiteral("\r\n")), MsgButtons::Ok, MsgIcon::Information);
}

void frmMediaPath::rewriteAll(const QString &from, const QString &to)
{
    const MediaRewriteResult preview = previewPathRewrite(*Cn, from, to);
    // Rows that would get too long are worth a report even if none can change: changed 0 with
    // tooLong 4 goes past this test, skips the question and ends in reportLeftAlone.
    if (preview.changed == 0 && preview.tooLong == 0) {
        msgBox(QStringLiteral("There are no items that match your request"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (preview.changed > 0
        && msgBox(QStringLiteral("%1 items will be updated.\r\n\r\nWished to continue?").arg(preview.changed),
                  MsgButtons::YesNo, MsgIcon::Question)
               != MsgResult::Yes)
        return;
    // After a Yes the report uses the counts of the real run; with nothing to change the preview's
    // counts serve and RewritePathAll is not called.
    const MediaRewriteResult r = preview.changed > 0 ? RewritePathAll(*Cn, from, to) : preview;
    reportLeftAlone(r.changed, r.notMatching, r.noDrive, r.tooLong);
}

void frmMediaPath::pressOk()
{
    if (!Cn)
        return;
    try {
        if (m_mode == 0) {
            const QString to = m_drives[1]->currentText();
            if (SelectedItems) {
                // The From box is not passed on: the call gets the selected rows, the new drive
                // and the mounts, and no question is asked before it.
                const MediaRewriteResult r = RewriteDriveSelected(*Cn, varTags, to, m_mounts);
                reportLeftAlone(r.changed, r.notMatching, r.noDrive, r.tooLong);
            } else {
                rewriteAll(m_drives[0]->currentText(), to);
            }
        } else {
            const QString from = normalizeRewriteFolder(m_paths[0]->text());
            const QString to = normalizeRewriteFolder(m_paths[1]->text());
            if (SelectedItems) {
                const MediaRewriteResult r = RewritePathSelected(*Cn, varTags, from, to);
                reportLeftAlone(r.changed, r.notMatching, r.noDrive, r.tooLong);
            } else {
                rewriteAll(from, to);
            }
        }
    } catch (const std::exception &e) {
        msgBox(QStringLiteral("The locations could not be updated: %1\r\nNothing was changed.")
                   .arg(QString::fromUtf8(e.what())),
               MsgButtons::Ok, MsgIcon::Critical);
    }
    // The dialog stays open for another request; OK comes back when a box or option changes and
    // UpdateOkButton runs again.
    m_ok->setEnabled(false);
    RetBool = true;
}

} // namespace vl
