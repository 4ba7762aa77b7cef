/*
 * Asks for the text that replaces one genre and hands the answer back in public fields. The caller
 * sets both old genres first, because onLoad() shows the catalog genre at once through
 * Opt_Click(). Switching the option swaps the old text shown and the length limit, and the new
 * text is typed or picked from existing genres. OK fills RetString, Id and RetBool before the
 * dialog ends; any other ending leaves RetBool false.
 */
#include "online/adapters/ui/frmallmusicreplace.h"

#include "core/helpcontexts.h"
#include "core/launchers.h"
#include "core/ui/buttonseparator.h"
#include "platform/values/twips.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace vl {

frmAllmusicReplace::~frmAllmusicReplace()
{
    delete m_lineSep; // not a widget: the window does not own it
}

frmAllmusicReplace::frmAllmusicReplace(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmAllmusicReplace"), true)
{
    makeFixed(4890, 2700);
    setWindowTitle(QStringLiteral(" Replace genre"));
    setHelpTopic(HelpContext::ReplaceGenre);

    auto *label1 = new QLabel(QStringLiteral("Replace:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(twipsToPx(120), twipsToPx(150), twipsToPx(1200), twipsToPx(255));
    m_txtGenre = new QLineEdit(this);
    m_txtGenre->setObjectName(QStringLiteral("txtGenre"));
    m_txtGenre->setReadOnly(true);
    // The old genre is for display only, so the field takes no focus.
    m_txtGenre->setFocusPolicy(Qt::NoFocus);
    m_txtGenre->setBackgroundRole(QPalette::Button);
    m_txtGenre->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    m_txtGenre->setGeometry(twipsToPx(120), twipsToPx(420), twipsToPx(4620), twipsToPx(315));

    auto *group = new QButtonGroup(this);
    const QString captions[2] = {QStringLiteral("Catalog genre"), QStringLiteral("Global genre")};
    for (int i = 0; i < 2; ++i) {
        m_opt[i] = new QRadioButton(captions[i], this);
        m_opt[i]->setObjectName(QStringLiteral("Opt(%1)").arg(i));
        m_opt[i]->setGeometry(twipsToPx(120 + i * 2100), twipsToPx(840), twipsToPx(1900), twipsToPx(285));
        // The group's ids 0 and 1 equal the indexes of m_opt, and are also the values OK returns
        // in Id.
        group->addButton(m_opt[i], i);
    }
    // idClicked comes from user clicks, not from setChecked(), so code that checks a button has to
    // call Opt_Click() itself.
    connect(group, &QButtonGroup::idClicked, this, [this](int i) { Opt_Click(i); });

    m_label2 = new QLabel(QStringLiteral("With:"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(twipsToPx(120), twipsToPx(1230), twipsToPx(3600), twipsToPx(255));
    m_txtReplace = new QLineEdit(this);
    m_txtReplace->setObjectName(QStringLiteral("txtReplace"));
    m_txtReplace->setGeometry(twipsToPx(120), twipsToPx(1500), twipsToPx(4140), twipsToPx(315));
    m_cmdGenre = new QPushButton(QStringLiteral("..."), this);
    m_cmdGenre->setObjectName(QStringLiteral("cmdGenre"));
    m_cmdGenre->setToolTip(QStringLiteral("Choose an existing genre"));
    m_cmdGenre->setGeometry(twipsToPx(4320), twipsToPx(1485), twipsToPx(420), twipsToPx(345));
    connect(m_cmdGenre, &QPushButton::clicked, this, [this] { PickExistingGenre(); });

    m_lineSep = new ButtonSeparator(this);
    m_cmdOk = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdOk->setDefault(true);
    m_cmdOk->setGeometry(twipsToPx(2280), twipsToPx(2190), twipsToPx(1140), twipsToPx(375));
    connect(m_cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    m_cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(twipsToPx(3600), twipsToPx(2190), twipsToPx(1140), twipsToPx(375));
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] {
        RetBool = false;
        reject();
    });
    // The replacement is typed first.
    setTabOrder(m_txtReplace, m_cmdGenre);
    // Each call puts its second control right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(m_cmdGenre, m_opt[0]);
    setTabOrder(m_opt[0], m_opt[1]);
    setTabOrder(m_opt[1], m_cmdOk);
    setTabOrder(m_cmdOk, m_cmdCancel);
}

// Checking the button does not run the handler, hence the direct call that fills the old genre and
// sets the limit.
void frmAllmusicReplace::onLoad()
{
    m_opt[0]->setChecked(true);
    Opt_Click(0);
    m_lineSep->place();
    m_txtReplace->setFocus();
}

// The separator is not a widget and has to be placed again whenever the size changes.
void frmAllmusicReplace::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    m_lineSep->place();
}

// Drops any replacement entered for the other genre. Setting the limit again also takes back an
// increase made by PickExistingGenre().
void frmAllmusicReplace::Opt_Click(int index)
{
    m_txtReplace->clear();
    if (index == 0) {
        m_txtGenre->setText(m_catalogGenre);
        m_txtReplace->setMaxLength(100);
        m_label2->setText(QStringLiteral("With:   (100 chars max)"));
    } else {
        m_txtGenre->setText(m_globalGenre);
        m_txtReplace->setMaxLength(50);
        m_label2->setText(QStringLiteral("With:   (50 chars max)"));
    }
}

void frmAllmusicReplace::PickExistingGenre()
{
    // Id still holds the caller's composer Id here, as only OK overwrites it.
    const QString tipo = m_opt[1]->isChecked() ? QStringLiteral("Genre") : QStringLiteral("CpsGenre");
    const ChooseItemResult chosen = OpenNewFormChooseItem(tipo, Id);
    if (chosen.RetValue1.isEmpty())
        return;
    // A picked name is taken whole, whatever the typing limit.
    m_txtReplace->setMaxLength(std::max(m_txtReplace->maxLength(), int(chosen.RetValue1.size())));
    // The limit is raised first because setText() cuts the text to it. With a limit of 50, a
    // picked name of 62 characters raises it to 62; a shorter name leaves it at 50.
    m_txtReplace->setText(chosen.RetValue1);
}

// The results are stored before accept(), which ends the dialog. An empty replacement is accepted
// as it is.
void frmAllmusicReplace::cmdOk_Click()
{
    RetString = m_txtReplace->text().trimmed();
    Id = m_opt[0]->isChecked() ? 0 : 1;
    RetBool = true;
    accept();
}

} // namespace vl
