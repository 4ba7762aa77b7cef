/*
 * Runs the dialog that adds or edits one composer or performer. The caller sets Tipo and Id first,
 * as onLoad() uses them to choose captions, load the texts and take the snapshot that later edits
 * are compared with. Save passes through saveAndClose() to SaveItem(), which either stores the
 * boxes or sets m_refused to keep the dialog open. The date note is tied to the two years through
 * m_noteYears, so it is rebuilt only when they differ. Accepting and rejecting both end in done(),
 * which stores the check box setting and may open the card.
 */
#include "items/ui/frmnewcps_pfr.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/launchers.h"
#include "core/ui/buttonseparator.h"
#include "core/ui/headerband.h"
#include "items/cpspfrdata.h"
#include "items/savefailure.h"
#include "items/ui/charmapbutton.h"
#include "items/ui/frmsearchcps_pfr.h"
#include "platform/database/dberror.h"
#include "platform/desktop/iinteractive.h"
#include "platform/ui/focuskeeper.h"
#include "platform/values/twips.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace vl {

namespace {

// One row per text box. The row number is also the index into m_boxes, m_labels and m_loadTexts
// and the order of the text arrays in onLoad() and ImportFromList(), so a new or moved row has to
// be followed in all of them.
struct Field
{
    const char *caption;
    int maxLength;
    int width; // twips
};
constexpr std::array<Field, 6> kFields = {{{"Last name:", 50, 4900},
                                           {"First name:", 50, 4900},
                                           {"Born:", 4, 700},
                                           {"Dead:", 4, 700},
                                           {"Date note:", 20, 2000},
                                           {"Catalog acronym:", 10, 2000}}};

// True unless the text is a year of exactly four digits.
bool IsNotYear(const QString &text)
{
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    return !year.match(text).hasMatch();
}

// Changes a copy of the box's palette and sets it back, so the other colour roles keep their
// values.
void setTextColour(QLineEdit *box, const QColor &colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, colour);
    box->setPalette(p);
}

} // namespace

frmNewCps_Pfr::frmNewCps_Pfr(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmNewCps_Pfr"), true)
{
    makeFixed(6990, 4410);

    m_band = new HeaderBand(this);
    auto *chars = new CharMapButton(this);
    chars->setGeometry(twipsToPx(4900), twipsToPx(760), twipsToPx(1950), twipsToPx(300));

    for (int i = 0; i < 6; ++i) {
        const int y = twipsToPx(1100 + 370 * i);
        m_labels[size_t(i)] = new QLabel(QString::fromLatin1(kFields[size_t(i)].caption), this);
        m_labels[size_t(i)]->setObjectName(QStringLiteral("lblArr(%1)").arg(i));
        m_labels[size_t(i)]->setGeometry(twipsToPx(240), y, twipsToPx(1500), twipsToPx(315));
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtArr(%1)").arg(i));
        box->setMaxLength(kFields[size_t(i)].maxLength);
        box->setGeometry(twipsToPx(1800), y, twipsToPx(kFields[size_t(i)].width), twipsToPx(315));
        // textChanged also fires for setText(), so loading and list import run through
        // boxChanged() too. m_tracking keeps Save out of it until onLoad() has finished.
        connect(box, &QLineEdit::textChanged, this, [this, i] { boxChanged(i); });
        m_boxes[size_t(i)] = box;
    }
    // A note the user types stands for the years as they are now.
    connect(m_boxes[4], &QLineEdit::textEdited, this, [this] { m_noteYears = years(); });
    // A year refused keeps the focus, red; one that is allowed gives the date note as the focus moves on.
    for (int i : {2, 3})
        new FocusKeeper(
            m_boxes[size_t(i)], [this, i] { return isYearOrEmpty(i); }, [this] { BuildDateNote(); },
            [this, i] { validateYear(i); });

    m_check = new QCheckBox(QStringLiteral("Show Card when saved "), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    m_check->setGeometry(twipsToPx(1800), twipsToPx(3330), twipsToPx(3000), twipsToPx(255));

    auto button = [this](int index, const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QStringLiteral("cmdArr(%1)").arg(index));
        b->setGeometry(twipsToPx(x), twipsToPx(3840), twipsToPx(index == 0 ? 1400 : 1125), twipsToPx(375));
        // With auto-default off, Enter on a focused button goes to the dialog's default button,
        // Save, and not to the focused one.
        b->setAutoDefault(false);
        return b;
    };
    m_list = button(0, QStringLiteral("Internal list"), 120);
    m_save = button(1, QStringLiteral("Save"), 3345);
    auto *cancel = button(2, QStringLiteral("Cancel"), 4545);
    auto *help = button(3, QStringLiteral("Help"), 5745);
    m_save->setDefault(true);
    connect(m_list, &QPushButton::clicked, this, [this] { ImportFromList(); });
    connect(m_save, &QPushButton::clicked, this, [this] { saveAndClose(); });
    connect(cancel, &QPushButton::clicked, this, &frmNewCps_Pfr::reject);
    connect(help, &QPushButton::clicked, this, [this] { sendHelpKey(); });

    m_sep = new ButtonSeparator(this);
}

frmNewCps_Pfr::~frmNewCps_Pfr()
{
    // Runs before the base classes destroy the child widgets, so the dialog is still whole when
    // the separator goes.
    delete m_sep;
}

// Does the work that depends on the caller's inputs, which the constructor can't see yet. The
// order matters: fill the boxes, take the snapshot, disable Save, and only then start tracking.
void frmNewCps_Pfr::onLoad()
{
    const QString prefix = Id != 0 ? QStringLiteral(" Edit") : QStringLiteral(" New");
    const QString caption = prefix + (composer() ? QStringLiteral(" composer") : QStringLiteral(" performer"));
    setWindowTitle(caption);
    m_band->setTitle(caption);
    if (composer()) {
        m_band->setHint(QStringLiteral("Click on Internal List button to fully import a composer"));
        m_band->setIconKey(QStringLiteral("c"));
        m_list->setToolTip(QStringLiteral("Import composer from internal list"));
        setHelpTopic(HelpContext::Composer);
        m_check->setChecked(RuntimeSettings.ShowCps != 0);
    } else {
        m_band->setHint(QStringLiteral("In case of single name (e.a. orchestra) use only the Last Name field"));
        m_band->setIconKey(QStringLiteral("p"));
        m_list->setToolTip(QStringLiteral("Import performer from internal list"));
        setHelpTopic(HelpContext::Performer);
        m_check->setChecked(RuntimeSettings.ShowPfr != 0);
        // Boxes 4 and 5 are only hidden for a performer. They are still filled on load, and
        // SaveItem() still reads them.
        for (int i : {4, 5}) {
            m_boxes[size_t(i)]->hide();
            m_labels[size_t(i)]->hide();
        }
    }
    if (Id != 0) {
        try {
            const auto v = composer() ? CpsPfrData::LoadComposer(*Cn, Id) : CpsPfrData::LoadPerformer(*Cn, Id);
            if (v) {
                // Same order as kFields; an empty result leaves the boxes blank.
                const std::array<QString, 6> texts = {v->lastName, v->firstName, v->born,
                                                      v->dead,     v->dateNote,  v->catAcr};
                for (size_t i = 0; i < 6; ++i)
                    m_boxes[i]->setText(texts[i]);
            }
        } catch (const DbError &) {
            // The boxes stay as far as they were filled.
        }
    }
    m_check->setVisible(ShowCheck);
    // The snapshot comes from the boxes and not from the loaded values, because setText() cuts a
    // text at maxLength. A stored note of 25 characters shows as 20, and it is those 20 that an
    // edit must differ from.
    for (size_t i = 0; i < 6; ++i)
        m_loadTexts[i] = m_boxes[i]->text();
    m_noteYears = years();
    m_save->setEnabled(false);
    // The separator of this window stands higher than the standard one.
    m_sep->dark()->setGeometry(twipsToPx(100), twipsToPx(3660), width() - 2 * twipsToPx(100), 1);
    // The 1 is added in pixels, after the conversion, so the light line lies directly under the
    // dark one at any scaling.
    m_sep->light()->setGeometry(twipsToPx(100), twipsToPx(3660) + 1, width() - 2 * twipsToPx(100), 1);
    m_tracking = true;
}

void frmNewCps_Pfr::boxChanged(int index)
{
    QLineEdit *box = m_boxes[size_t(index)];
    // Takes back the red that validateYear() may have given; the next check colours the box again
    // if it still fails.
    setTextColour(box, palette().color(QPalette::Text));
    if (m_tracking)
        m_save->setEnabled(box->text() != m_loadTexts[size_t(index)] && !m_boxes[0]->text().isEmpty());
}

bool frmNewCps_Pfr::isYearOrEmpty(int index) const
{
    // Trimming makes a box of blanks count as empty. "1985" passes, "198" does not.
    const QString t = m_boxes[size_t(index)]->text().trimmed();
    return t.isEmpty() || !IsNotYear(t);
}

bool frmNewCps_Pfr::validateYear(int index)
{
    if (isYearOrEmpty(index))
        return true;
    setTextColour(m_boxes[size_t(index)], QColor(255, 0, 0));
    return false;
}

// Joins the years as they stand, with "?" for a missing one: born 1810 and no death year give
// "1810-?".
void frmNewCps_Pfr::BuildDateNote()
{
    QString b = m_boxes[2]->text();
    QString d = m_boxes[3]->text();
    if (b.isEmpty())
        b = QStringLiteral("?");
    if (d.isEmpty())
        d = QStringLiteral("?");
    m_boxes[4]->setText(b + QLatin1Char('-') + d);
    // setText() does not emit textEdited, so the handler that records the years for a typed note
    // does not run here.
    m_noteYears = years();
}

std::array<QString, 2> frmNewCps_Pfr::years() const
{
    return {m_boxes[2]->text(), m_boxes[3]->text()};
}

void frmNewCps_Pfr::ImportFromList()
{
    frmSearchCps_Pfr search(this);
    search.Tipo = Tipo;
    search.runModal();
    if (!search.RetBool)
        return;
    const std::array<QString, 6> texts = {search.Cognome, search.Nome,     search.Born,
                                          search.Dead,    search.DateNote, search.CatAcr};
    // The texts overwrite all six boxes, the note included. Recording the years afterwards keeps
    // SaveItem() from replacing the list's note with a built one.
    for (size_t i = 0; i < 6; ++i)
        m_boxes[i]->setText(texts[i]);
    // Goes to the database with the next save; it stays 0 while nothing was taken from the list.
    m_listId = search.IntId;
    m_noteYears = years();
    // A taken entry is a change even where its texts equal those shown: its list id is new.
    m_save->setEnabled(!m_boxes[0]->text().isEmpty());
}

// Stores the boxes as a new item or over the existing one. It returns nothing: a bad year, a
// duplicate or a database error is told to saveAndClose() through m_refused.
void frmNewCps_Pfr::SaveItem()
{
    // A year that is not four digits is never stored, however the focus left its box.
    for (int i : {2, 3}) {
        // Checks Born before Dead and stops at the first bad one, which turns red and gets the
        // focus.
        if (!validateYear(i)) {
            m_boxes[size_t(i)]->setFocus();
            m_refused = true;
            return;
        }
    }
    // The note follows the years as they are saved, also when their box was never left (Enter from Dead); a
    // note typed, loaded or taken from the list for these very years is kept.
    if (years() != m_noteYears)
        BuildDateNote();
    // Filled by position, and six of the values are strings, so a swapped pair would compile and
    // store texts in the wrong fields.
    const CpsPfrValues v{m_boxes[0]->text(),
                         m_boxes[1]->text(),
                         m_boxes[2]->text(),
                         m_boxes[3]->text(),
                         m_boxes[4]->text(),
                         m_boxes[5]->text(),
                         m_listId};
    try {
        if (Id == 0) {
            const qint32 id = composer() ? CpsPfrData::InsertComposer(*Cn, v) : CpsPfrData::InsertPerformer(*Cn, v);
            // An insert answers 0 for a duplicate. Id then stays 0, so the next Save tries an
            // insert again.
            if (id == 0) {
                msgBox(CpsPfrData::DuplicateMessage(v), MsgButtons::Ok, MsgIcon::Exclamation);
                m_refused = true;
                return;
            }
            // Gives the caller the new id and lets done() open the card of an item that had none
            // before.
            Id = id;
        } else {
            MustRefresh = composer() ? CpsPfrData::UpdateComposer(*Cn, Id, v) : CpsPfrData::UpdatePerformer(*Cn, Id, v);
        }
    } catch (const DbError &e) {
        ReportSaveFailure(e);
        m_refused = true;
    }
}

void frmNewCps_Pfr::saveAndClose()
{
    // Cleared on every try; left over from a refused save, it would keep the dialog open after a
    // good one.
    m_refused = false;
    SaveItem();
    if (!m_refused)
        accept();
}

void frmNewCps_Pfr::reject()
{
    // Set before the base call, because rejecting ends in done(), which reads it.
    m_cancelled = true;
    PlacedDialog::reject();
}

void frmNewCps_Pfr::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return; // no button answers Esc
    QDialog::keyPressEvent(event);
}

void frmNewCps_Pfr::done(int result)
{
    // The setting is stored on Cancel too. While the box is hidden it still holds the state
    // onLoad() gave it, so the choice is kept.
    const qint16 state = m_check->isChecked() ? 1 : 0;
    (composer() ? RuntimeSettings.ShowCps : RuntimeSettings.ShowPfr) = state;
    // Needs a saved item: Id is still 0 when a new one was never stored.
    if (!m_cancelled && ShowCheck && state && Id > 0)
        OpenCard(Id, Tipo);
    PlacedDialog::done(result);
}

} // namespace vl
