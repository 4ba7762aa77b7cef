/*
 * Edits the alias and URL of one web link, or adds a new link to a card. The caller sets Id,
 * RelatedId, Tipo and Titolo before loading; a non-zero Id makes onLoad read the stored link into
 * the boxes. The texts at opening are kept, and boxChanged turns Save on when both boxes are
 * filled and something differs from them. save checks the pair, writes it through WebStore and
 * closes the dialog on success, while a failure leaves it open with the text in place.
 */
#include "attachments/ui/frmnewweb.h"

#include "attachments/webstore.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/buttonseparator.h"
#include "core/ui/headerband.h"
#include "platform/database/connection.h"
#include "platform/desktop/iinteractive.h"
#include "platform/values/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vl {

frmNewWeb::frmNewWeb(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmNewWeb"), true)
{
    makeFixed(6900, 2900);
    setHelpTopic(HelpContext::LinkEditor);
    m_band = new HeaderBand(this);

    auto *aliasLabel = new QLabel(QStringLiteral("Alias:"), this);
    aliasLabel->setObjectName(QStringLiteral("Label1"));
    aliasLabel->setGeometry(twipsToPx(120), twipsToPx(820), twipsToPx(3000), twipsToPx(240));
    auto *urlLabel = new QLabel(QStringLiteral("Url:"), this);
    urlLabel->setObjectName(QStringLiteral("Label2"));
    urlLabel->setGeometry(twipsToPx(120), twipsToPx(1420), twipsToPx(3000), twipsToPx(240));

    for (int i = 0; i < 2; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtArr(%1)").arg(i));
        connect(box, &QLineEdit::textChanged, this, [this] { boxChanged(); });
        m_boxes[size_t(i)] = box;
    }
    // The box grows past 315 twips, 21 pixels at 96 dpi, when the font asks for more height.
    const int boxH = std::max(twipsToPx(315), m_boxes[0]->sizeHint().height());
    m_boxes[0]->setGeometry(twipsToPx(120), twipsToPx(1060), twipsToPx(3600), boxH);
    m_boxes[0]->setMaxLength(WebAliasLimit);
    m_boxes[1]->setGeometry(twipsToPx(120), twipsToPx(1660), twipsToPx(6600), boxH);
    // A longer URL is refused on saving rather than cut by the box.
    m_boxes[1]->setMaxLength(32767);
    aliasLabel->setBuddy(m_boxes[0]);
    urlLabel->setBuddy(m_boxes[1]);

    const std::array<const char *, 3> captions = {"Save", "Cancel", "Help"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(captions[size_t(i)]), this);
        b->setObjectName(QStringLiteral("cmdArr(%1)").arg(i));
        b->setGeometry(twipsToPx(3120 + i * 1230), twipsToPx(2430), twipsToPx(1125), twipsToPx(345));
        m_buttons[size_t(i)] = b;
    }
    m_buttons[0]->setEnabled(false);
    m_buttons[0]->setDefault(true);
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { save(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { reject(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { sendHelpKey(); });
    m_sep = new ButtonSeparator(this);
}

frmNewWeb::~frmNewWeb()
{
    // Deleted by hand here because the header knows ButtonSeparator by name alone, and a delete
    // needs the full type.
    delete m_sep;
}

void frmNewWeb::onLoad()
{
    setWindowTitle(QLatin1Char(' ') + Titolo);
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Web")));
    // Fixed here for the dialog's life: save sets Id after adding a link, so Id cannot tell the
    // two cases apart later.
    m_editMode = Id != 0;
    m_band->setIconKey(QStringLiteral("Web"));
    m_band->setHint(QStringLiteral("Type or paste the URL and an alias (significative name)"));
    if (m_editMode) {
        m_band->setTitle(QStringLiteral("Edit a card-related web link"));
        try {
            if (Cn) {
                const WebLinkRow link = WebStore(*Cn).LoadLink(Id);
                m_boxes[0]->setText(link.alias);
                m_boxes[1]->setText(link.url);
            }
        } catch (const std::exception &) {
            // The boxes stay empty; Save stays off until both are filled.
        }
    } else {
        m_band->setTitle(QStringLiteral("Add a card-related web link"));
    }
    // Taken from the boxes rather than from the row, so an alias the box had to cut to its limit
    // does not count as an edit.
    for (int i = 0; i < 2; ++i)
        m_opening[size_t(i)] = m_boxes[size_t(i)]->text();
    // Set after the boxes are filled; until then the textChanged signals from loading are ignored
    // by boxChanged.
    m_armed = true;
    m_sep->place();
}

void frmNewWeb::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    m_sep->place();
}

void frmNewWeb::boxChanged()
{
    if (!m_armed)
        return;
    // Both boxes must hold more than blanks, and either of them must differ from what it held at opening.
    const bool filled = !m_boxes[0]->text().trimmed().isEmpty() && !m_boxes[1]->text().trimmed().isEmpty();
    // Compared untrimmed: adding a blank to the alias counts as a change, and typing the old text
    // back turns Save off again.
    const bool changed = m_boxes[0]->text() != m_opening[0] || m_boxes[1]->text() != m_opening[1];
    m_buttons[0]->setEnabled(filled && changed);
}

void frmNewWeb::save()
{
    const QString alias = m_boxes[0]->text();
    const QString url = m_boxes[1]->text();
    const WebLinkProblem problem = checkWebLink(alias, url);
    if (problem != WebLinkProblem::Ok) {
        msgBox(webLinkProblemText(problem), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    try {
        // Thrown to reach the handler below, which shows the reason and keeps the dialog open; an
        // update for which UpdateLink returns false takes the same way.
        if (!Cn)
            throw std::runtime_error("no catalogue is open");
        WebStore store(*Cn);
        if (m_editMode) {
            if (!store.UpdateLink(Id, alias, url))
                throw std::runtime_error("the link is no longer in the catalogue");
        } else {
            Id = store.InsertLink(RelatedId, Tipo, alias, url);
        }
    } catch (const std::exception &e) {
        msgBox(QStringLiteral("The web link could not be saved: %1").arg(QString::fromUtf8(e.what())), MsgButtons::Ok,
               MsgIcon::Critical);
        return;
    }
    accept();
}

} // namespace vl
