/*
 * Builds a small fixed dialog that lists the CD drives, computes the disc id of the one picked and
 * hands it back through DiscId. The list is rebuilt on load, on Refresh and when the window
 * becomes active. Picking an audio drive runs ComputeDiscId, which fills the read-only box, and
 * text in that box enables OK. Only OK copies the box to m_discId, so callers get an id just when
 * it was confirmed.
 */
#include "recording/ui/frmdiscid.h"

#include "cdlookup/clsfreedb.h"
#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "core/ui/waitcursor.h"
#include "platform/devices/icdrom.h"
#include "recording/ui/reclayout.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace vl {

namespace {
// Sizes are in twips, 1440 to an inch, and the lower controls are placed from them: a height of
// 1900 puts the separator at 1230 and the buttons at 1380.
constexpr int Width = 4800;
constexpr int Height = 1900;
// Serves both as the text shown for a drive and as the mark that the selection handler looks for,
// so both uses must share this constant.
const QString NotAudio = QStringLiteral("NOT Audio");
} // namespace

frmDiscId::frmDiscId(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmDiscId"), true)
{
    makeFixed(Width, Height);
    setWindowTitle(QStringLiteral(" Disc ID calculation"));
    auto *drive = new QLabel(this);
    drive->setObjectName(QStringLiteral("imgDrive"));
    drive->setPixmap(IconRegistry::picture(ImageList::IL32, QStringLiteral("Recordings")));
    placeTw(drive, 150, 150, 480, 480);
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("cboDrives"));
    placeTw(m_drives, 780, 230, 3850, 315);
    connect(m_drives, &QComboBox::currentIndexChanged, this, [this] {
        // Rebuilding the list also changes the current index, and m_filling keeps that from
        // starting a disc read. The empty text covers the state with nothing selected.
        if (m_filling || m_drives->currentText().isEmpty() || m_drives->currentText().contains(NotAudio))
            return;
        ComputeDiscId();
    });
    captionTw(this, QStringLiteral("Label1"), QStringLiteral("Disc ID:"), 780, 720, 800);
    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("txtId"));
    m_id->setReadOnly(true);
    QPalette pal = m_id->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    m_id->setPalette(pal);
    placeTw(m_id, 1600, 720, 1800, 315);
    // m_ok is created further down. This works because the handler reads the member only when the
    // text changes, so no text may be set before the button exists.
    connect(m_id, &QLineEdit::textChanged, this, [this] { m_ok->setEnabled(!m_id->text().isEmpty()); });

    // The etched separator above the buttons.
    auto *sep0 = OnePixelLine(this, QStringLiteral("LineSep(0)"), QPalette::Mid);
    auto *sep1 = OnePixelLine(this, QStringLiteral("LineSep(1)"), QPalette::Light);
    // Converted to pixels once, so that the second line can sit exactly one pixel below the first
    // at any scale.
    const int y = twipsToPx(Height - 670);
    sep0->setGeometry(twipsToPx(60), y, twipsToPx(Width - 180), 1);
    sep1->setGeometry(twipsToPx(60), y + 1, twipsToPx(Width - 180), 1);

    auto *refresh = new QPushButton(QStringLiteral("Refresh"), this);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_ok->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    const int by = Height - 520;
    placeTw(refresh, 150, by, 1100, 360);
    placeTw(m_ok, Width - 2450, by, 1100, 360);
    placeTw(cancel, Width - 1250, by, 1100, 360);
    // Push buttons in a dialog are auto-default in Qt, so without this the Enter key could press
    // one of them.
    for (QPushButton *b : {refresh, m_ok, cancel})
        b->setAutoDefault(false);
    connect(refresh, &QPushButton::clicked, this, [this] { ListCdDrives(); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_discId = m_id->text();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_discId.clear();
        reject();
    });
    setTabOrder(cancel, m_ok);
    setTabOrder(m_ok, m_id);
    setTabOrder(m_id, m_drives);
    setTabOrder(m_drives, refresh);
}

void frmDiscId::onLoad()
{
    ListCdDrives();
    // No member holds the Cancel button, so it is found by the object name given in the
    // constructor.
    if (QWidget *c = findChild<QPushButton *>(QStringLiteral("cmdCancel")))
        c->setFocus();
}

void frmDiscId::changeEvent(QEvent *event)
{
    PlacedDialog::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; the second test
    // keeps only the gain. A disc inserted while another window was in front is thus listed on
    // return.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ListCdDrives();
}

void frmDiscId::ListCdDrives()
{
    m_filling = true;
    m_drives->clear();
    {
        WaitCursorGuard busy(*this);
        // An exception while reading the drives ends the listing without a message, and entries
        // added before it stay.
        try {
            for (const CdRomDrive &d : cdRom().drives()) {
                const QString label =
                    d.label.contains(QStringLiteral("Audio CD"), Qt::CaseInsensitive) ? d.label : NotAudio;
                // The device is kept as item data as well, because ComputeDiscId needs it without
                // the label that the visible text carries.
                m_drives->addItem(d.device + QStringLiteral(" (") + label + QLatin1Char(')'), d.device);
            }
        } catch (const std::exception &) {
        }
        // A combo box selects the first item added to it. Clearing the selection makes picking
        // that drive a real change that fires the handler, and it must happen while m_filling is
        // still set.
        m_drives->setCurrentIndex(-1);
    }
    m_filling = false;
}

void frmDiscId::ComputeDiscId()
{
    clsFreeDb db;
    const QString toc = db.GetMediaTOC(m_drives->currentData().toString());
    if (toc.isEmpty())
        return;
    // GetMediaID takes no argument and reads what this lookup left in db, so the lookup has to
    // come first.
    db.LookupMediaByToc(toc, true);
    m_id->setText(db.GetMediaID());
}

} // namespace vl
