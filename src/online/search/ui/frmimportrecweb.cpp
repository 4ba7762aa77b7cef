/*
 * Builds the import dialog and collects its answers in m_result. The constructor creates and
 * connects the controls, and onLoad fills them from the caller's values and from those stored at
 * the last import. The options for an existing recording write its title and disc total into the
 * same boxes and its RecID into m_titleTag. Changes to the title and disc boxes run ValidateInput,
 * which enables or disables OK. cmdOk_Click then moves everything into m_result, which
 * openImportRecWeb hands to its caller.
 */
#include "online/search/ui/frmimportrecweb.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/launchers.h"
#include "core/ui/headerband.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/values/twips.h"
#include "platform/values/vbhelpers.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <limits>

namespace vl {

namespace {
const QString kLastValues = QStringLiteral("LastValues");
} // namespace

frmImportRecWeb::frmImportRecWeb(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmImportRecWeb"), true)
{
    makeFixed(5400, 3960);
    setWindowTitle(QStringLiteral(" Import recording"));
    setHelpTopic(HelpContext::ImportRecording);

    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    m_band->setGeometry(0, 0, width(), twipsToPx(900));

    auto *group = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("Save as new recording"), QStringLiteral("Update existing recording"),
                               QStringLiteral("Update existing recording (last inserted)")};
    for (int i = 0; i < 3; ++i) {
        m_opt[i] = new QRadioButton(captions[i], this);
        m_opt[i]->setObjectName(QStringLiteral("OptArr(%1)").arg(i));
        m_opt[i]->setGeometry(twipsToPx(240), twipsToPx(1020 + i * 300), twipsToPx(4800), twipsToPx(285));
        // The button's ID in the group equals its array index, and OptArr_Click receives it as its
        // argument.
        group->addButton(m_opt[i], i);
    }
    m_opt[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { OptArr_Click(id); });

    auto *lblTitle = new QLabel(QStringLiteral("Title:"), this);
    lblTitle->setGeometry(twipsToPx(240), twipsToPx(2040), twipsToPx(900), twipsToPx(285));
    m_txtTitle = new QLineEdit(this);
    m_txtTitle->setObjectName(QStringLiteral("txtTitle"));
    m_txtTitle->setMaxLength(250);
    m_txtTitle->setGeometry(twipsToPx(1140), twipsToPx(2010), twipsToPx(4020), twipsToPx(315));
    // textChanged also fires for setText, so a title filled in by the code is checked like a typed
    // one.
    connect(m_txtTitle, &QLineEdit::textChanged, this, [this] { ValidateInput(); });

    // Parent of the disc boxes and their labels, so that onLoad can show or hide them all at once.
    m_picHidden = new QWidget(this);
    m_picHidden->setObjectName(QStringLiteral("picHidden"));
    m_picHidden->setGeometry(twipsToPx(240), twipsToPx(2430), twipsToPx(4920), twipsToPx(360));
    auto *lblDisc = new QLabel(QStringLiteral("Import as disc:"), m_picHidden);
    lblDisc->setGeometry(0, twipsToPx(30), twipsToPx(1500), twipsToPx(285));
    auto *lblOf = new QLabel(QStringLiteral("of:"), m_picHidden);
    lblOf->setGeometry(twipsToPx(2220), twipsToPx(30), twipsToPx(400), twipsToPx(285));
    for (int i = 0; i < 2; ++i) {
        m_txtDisc[i] = new QLineEdit(m_picHidden);
        m_txtDisc[i]->setObjectName(QStringLiteral("txtDisc(%1)").arg(i));
        m_txtDisc[i]->setMaxLength(3);
        m_txtDisc[i]->setGeometry(twipsToPx(i == 0 ? 1500 : 2640), 0, twipsToPx(600), twipsToPx(315));
        connect(m_txtDisc[i], &QLineEdit::textChanged, this, [this, i] { txtDisc_Change(i); });
    }

    m_cmdOk = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdOk->setDefault(true);
    m_cmdOk->setEnabled(false);
    m_cmdOk->setGeometry(twipsToPx(2760), twipsToPx(3390), twipsToPx(1140), twipsToPx(375));
    connect(m_cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(twipsToPx(4020), twipsToPx(3390), twipsToPx(1140), twipsToPx(375));
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] {
        m_result.RetBool = false;
        reject();
    });
}

qint32 frmImportRecWeb::BoxNumber(const QString &text)
{
    // nearbyint follows the current rounding mode, by default halves to even: "2.5" gives 2 and
    // "3.5" gives 4.
    const double v = std::nearbyint(vb::Val(text.trimmed()));
    // Tested before the cast, because converting a double that is not finite or does not fit into
    // qint32 is undefined behaviour.
    if (!std::isfinite(v) || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return 0;
    return qint32(v);
}

void frmImportRecWeb::onLoad()
{
    m_band->setIconKey(QStringLiteral("Save"));
    m_band->setTitle(QStringLiteral("Import recording"));
    m_band->setHint(QStringLiteral("Please choose the action you want to perform."));

    // BoxNumber turns a missing or unreadable number into 0, and a last ID of 0 keeps the third
    // option disabled. cmdOk_Click stores the title and the disc total but not the ID.
    m_lastTitle = ReadIni(kLastValues, QStringLiteral("WebImportLastTitle"), ConfigFile);
    m_lastSet = BoxNumber(ReadIni(kLastValues, QStringLiteral("WebImportLastSet"), ConfigFile));
    m_lastId = BoxNumber(ReadIni(kLastValues, QStringLiteral("WebImportLastId"), ConfigFile));

    m_picHidden->setVisible(m_discSet);
    // Offered only while the recording is still there: an update of a deleted one would write orphan rows.
    m_opt[2]->setEnabled(m_lastId != 0 && RecordingExists(m_lastId));
    m_txtTitle->setText(m_title);
    // setText sends no signal when the text stays the same, as with an empty title, so the check
    // is also called directly.
    ValidateInput();
}

void frmImportRecWeb::OptArr_Click(int index)
{
    // The total belongs to the option chosen before. For a disc set, clearing it also disables OK
    // until a total is entered again.
    m_txtDisc[1]->clear();
    if (index == 1) {
        ChooseRecording();
    } else if (index == 2) {
        m_txtTitle->setText(m_lastTitle);
        m_titleTag = QString::number(m_lastId);
        m_txtDisc[1]->setText(QString::number(m_lastSet));
    }
}

void frmImportRecWeb::ChooseRecording()
{
    const ChooseItemResult chosen = OpenNewFormChooseItem(QStringLiteral("Rec"), 0, true);
    if (chosen.Id == 0) {
        m_opt[0]->setChecked(true);
        // setChecked does not send idClicked, so the handler for the first option has to be called
        // here.
        OptArr_Click(0);
        return;
    }
    m_txtTitle->setText(chosen.RetValue1);
    m_titleTag = QString::number(chosen.Id);
    LoadRecUnits(chosen.Id);
}

void frmImportRecWeb::LoadRecUnits(qint32 recId)
{
    if (!Cn)
        return;
    try {
        // An invalid value leaves the total empty, as OptArr_Click cleared it just before, and in
        // a disc set the user then has to type it.
        const QVariant units = Cn->scalar(QStringLiteral("SELECT UnitsNbr FROM Rec WHERE RecID = ?"), {recId});
        if (units.isValid())
            m_txtDisc[1]->setText(units.toString());
    } catch (const DbError &) {
        // The disc total stays as it was.
    }
}

// Without a connection, or when the query fails, the recording counts as gone, so updating it is
// offered only once it has been found.
bool frmImportRecWeb::RecordingExists(qint32 recId)
{
    if (!Cn)
        return false;
    try {
        return Cn->scalar(QStringLiteral("SELECT COUNT(*) FROM Rec WHERE RecID = ?"), {recId}).toLongLong() > 0;
    } catch (const DbError &) {
        return false;
    }
}

void frmImportRecWeb::txtDisc_Change(int index)
{
    // The only disc of a set of one is disc 1. Setting box 0 brings this method back with index 0,
    // which skips the branch, so it does not go round in circles.
    if (index == 1 && m_txtDisc[1]->text() == QStringLiteral("1"))
        m_txtDisc[0]->setText(QStringLiteral("1"));
    ValidateInput();
}

void frmImportRecWeb::ValidateInput()
{
    // Outside a disc set the hidden boxes are not judged. Within one, disc 2 of 3 passes, while 4
    // of 3, 0 of 3 and an empty total, which reads as 0, do not.
    bool discsValid = true;
    if (m_discSet) {
        const qint32 n = BoxNumber(m_txtDisc[0]->text());
        const qint32 t = BoxNumber(m_txtDisc[1]->text());
        discsValid = n >= 1 && t >= 1 && n <= t;
    }
    m_cmdOk->setEnabled(discsValid && !m_txtTitle->text().trimmed().isEmpty());
}

void frmImportRecWeb::cmdOk_Click()
{
    m_result.Title = m_txtTitle->text().trimmed();
    // Without a chosen recording, RetId keeps its initial value.
    if (!m_titleTag.isEmpty())
        m_result.RetId = BoxNumber(m_titleTag);
    // The boxes are read even when they are hidden; empty ones give 0.
    m_result.DiscNbr = BoxNumber(m_txtDisc[0]->text());
    m_result.DiscTot = BoxNumber(m_txtDisc[1]->text());
    // Both update options give action 1; RetId tells which recording is meant.
    m_result.Action = m_opt[0]->isChecked() ? 0 : 1;
    m_result.RetBool = true;
    // Stored on OK only, so a cancelled dialog leaves the values of the last import for the third
    // option as they were.
    WriteIni(kLastValues, QStringLiteral("WebImportLastTitle"), m_result.Title, ConfigFile);
    WriteIni(kLastValues, QStringLiteral("WebImportLastSet"), QString::number(m_result.DiscTot), ConfigFile);
    accept();
}

ImportRecWebResult openImportRecWeb(QWidget *owner, bool discSet, const QString &title)
{
    frmImportRecWeb dialog(owner);
    dialog.setDiscSet(discSet);
    dialog.setTitle(title);
    dialog.runModal();
    // The answers are returned by value, so they outlive the dialog, which is destroyed at the end
    // of this function.
    return dialog.result();
}

} // namespace vl
