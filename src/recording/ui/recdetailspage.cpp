/*
 * Shows and edits the recording's own row. loadTab reads the row into m_fields, fills the widgets
 * from it and keeps the shown values as tags; the page counts as changed when a widget differs
 * from its tag. The ids of support, source and label exist only in m_fields, and boxes 1 to 3
 * merely show their names. applyTab overlays a copy of m_fields with the widgets and saves that
 * copy. The change tests compare against the tags, so they depend on an earlier loadTab.
 */
#include "recording/ui/recdetailspage.h"

#include "core/globals.h"
#include "core/ui/headerband.h"
#include "platform/database/connection.h"
#include "platform/ui/focuskeeper.h"
#include "recording/recrowdata.h"
#include "recording/ui/frmrec.h"
#include "recording/ui/recchooser.h"
#include "recording/ui/reclayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

namespace vl {

namespace {

// Box index, caption, width of its column.
struct BoxDef
{
    int index;
    const char *caption;
    // Counted in characters, not twips: it becomes the box's maximum length.
    int length;
};

// The text itself is stored and compared, not its index, so rewording an entry makes rows that
// hold the old wording fall back to entry 0 in loadTab.
const QStringList ratings = {QStringLiteral("N/A"),  QStringLiteral("Poor"),      QStringLiteral("Fair"),
                             QStringLiteral("Good"), QStringLiteral("Very good"), QStringLiteral("Excellent")};
const QStringList spars = {QStringLiteral("N/A"), QStringLiteral("AAA"), QStringLiteral("ADA"), QStringLiteral("AAD"),
                           QStringLiteral("ADD"), QStringLiteral("DDD"), QStringLiteral("DAD"), QStringLiteral("DDA"),
                           QStringLiteral("DAA"), QStringLiteral("A?A"), QStringLiteral("A?D"), QStringLiteral("D?A"),
                           QStringLiteral("??A"), QStringLiteral("??D"), QStringLiteral("???")};

// The stored date and time as the desktop shows dates; a text that is no date shows as it stands.
QString dateText(const QString &stored)
{
    // The whole text has to match this pattern; anything else, an empty text included, gives an
    // invalid date and is returned unchanged.
    const QDateTime dt = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt.isValid() ? QLocale().toString(dt, QLocale::ShortFormat) : stored;
}

// Twips from one row to the next, so rowY(2) is 100 + 360 * 2 = 820.
constexpr int Row = 360;
constexpr int Top = 100;
int rowY(int row)
{
    return Top + Row * row;
}

} // namespace

RecSpecsPage::RecSpecsPage(frmRec &editor, QWidget *parent) : RecTabPage(editor, 1, parent)
{
    // The index is the box's identity throughout the class: m_txt, m_tags, the place table and the
    // text list in loadTab all use it, so renumbering a box means changing them together.
    const std::array<BoxDef, 12> boxes = {{{0, "Title:", 200},
                                           {1, "Support:", 200},
                                           {2, "Source:", 200},
                                           {3, "Label:", 200},
                                           {4, "Prod. #:", 20},
                                           {5, "Notes:", 50},
                                           {6, "Sub Title:", 250},
                                           {7, "Barcode:", 20},
                                           {8, "Locat. #:", 20},
                                           {9, "Units:", 3},
                                           {10, "Rel. date:", 20},
                                           {11, "Price:", 10}}};
    // Row, left of the caption, left and width of the box.
    struct Place
    {
        // The row is a grid line for rowY and the other three are twips. Box 9 on row 5 therefore
        // starts at 100 + 360 * 5 = 1900 twips from the top.
        int row, captionLeft, boxLeft, boxWidth;
    };
    const std::array<Place, 12> places = {{{0, 60, 1000, 6200},
                                           {3, 3300, 4050, 2420},
                                           {4, 3300, 4050, 2420},
                                           {2, 3300, 4050, 2420},
                                           {2, 60, 1000, 2100},
                                           {8, 60, 1000, 6200},
                                           {1, 60, 1000, 6200},
                                           {3, 60, 1000, 2100},
                                           {4, 60, 1000, 2100},
                                           {5, 60, 1000, 450},
                                           {7, 60, 1000, 2100},
                                           {5, 4800, 5450, 1750}}};
    for (const BoxDef &b : boxes) {
        const Place &p = places[size_t(b.index)];
        auto *l = captionTw(this, QStringLiteral("lbl1Arr(%1)").arg(b.index), QString::fromLatin1(b.caption),
                            p.captionLeft, rowY(p.row), 900);
        (void)l;
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txt1Arr(%1)").arg(b.index));
        box->setMaxLength(b.length);
        placeTw(box, p.boxLeft, rowY(p.row), p.boxWidth, 300);
        // textChanged also fires when code sets the text, which is why loadTab raises the loading
        // flag before it fills the boxes.
        connect(box, &QLineEdit::textChanged, this, [this] { onEdit(); });
        m_txt[size_t(b.index)] = box;
    }
    // Label, support and source are picked, never typed.
    const std::array<std::pair<int, const char *>, 3> picked = {{{1, "support"}, {2, "source"}, {3, "label"}}};
    const std::array<const char *, 3> kinds = {"Support", "Source", "Label"};
    for (const auto &[i, what] : picked) {
        QLineEdit *box = m_txt[size_t(i)];
        // Read-only stops typing only; takeChosen and the "-" button still change the text from
        // code, and that still reaches onEdit.
        box->setReadOnly(true);
        box->setBackgroundRole(QPalette::Button);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        box->setPalette(pal);
        const int y = rowY(places[size_t(i)].row);
        auto *add = new QPushButton(QStringLiteral("..."), this);
        add->setObjectName(QStringLiteral("cmd1Add(%1)").arg(i));
        add->setToolTip(QStringLiteral("Add/Change the %1").arg(QString::fromLatin1(what)));
        // In a dialog, an auto-default button could be pressed by Enter in a text box.
        add->setAutoDefault(false);
        placeTw(add, 6500, y, 330, 300);
        auto *rem = new QPushButton(QStringLiteral("-"), this);
        rem->setObjectName(QStringLiteral("cmd1Rem(%1)").arg(i));
        rem->setToolTip(QStringLiteral("Clear the %1").arg(QString::fromLatin1(what)));
        rem->setAutoDefault(false);
        placeTw(rem, 6860, y, 330, 300);
        // The picked boxes run from 1 to 3 and this array from 0 to 2, so box 2 takes kinds[1],
        // "Source".
        const QString kind = QString::fromLatin1(kinds[size_t(i - 1)]);
        connect(add, &QPushButton::clicked, this, [this, kind] { this->editor().chooser().openFor(kind); });
        // A copy: clang 14 cannot capture a structured binding.
        connect(rem, &QPushButton::clicked, this, [this, row = i] {
            (row == 1 ? m_fields.SupportID : row == 2 ? m_fields.SourceID : m_fields.LabelID) = 0;
            // Clearing comes after the id is set to 0, because it raises onEdit and listeners
            // should already find the new id.
            m_txt[size_t(row)]->clear();
        });
    }

    auto *upDown = new QWidget(this);
    upDown->setObjectName(QStringLiteral("UpDown"));
    // The units box ends at 1000 + 450 = 1450 twips, so the arrows start 10 twips to its right on
    // the same row.
    placeTw(upDown, 1460, rowY(5), 240, 300);
    for (int k = 0; k < 2; ++k) {
        auto *b = new QToolButton(upDown);
        b->setObjectName(k == 0 ? QStringLiteral("UpDownUp") : QStringLiteral("UpDownDown"));
        b->setArrowType(k == 0 ? Qt::UpArrow : Qt::DownArrow);
        // Holding an arrow down repeats the click, so the count keeps running until stepUnits
        // stops it at a limit.
        b->setAutoRepeat(true);
        b->setGeometry(0, k * twipsToPx(150), twipsToPx(240), twipsToPx(150));
        connect(b, &QToolButton::clicked, this, [this, k] { stepUnits(k == 0 ? 1 : -1); });
    }
    connect(m_txt[9], &QLineEdit::editingFinished, this, [this] { showUnitsValidity(); });
    // Against Tab, Shift+Tab, a click or a mnemonic on another control; the control clicked still acts, so Cancel
    // and Close end the edit.
    new FocusKeeper(m_txt[9], [this] { return unitsValid(); });

    captionTw(this, QStringLiteral("lblSpars"), QStringLiteral("Spars:"), 1950, rowY(5), 600);
    m_spars = new QComboBox(this);
    m_spars->setObjectName(QStringLiteral("cboSpars"));
    m_spars->addItems(spars);
    placeTw(m_spars, 2550, rowY(5), 1050, 300);
    captionTw(this, QStringLiteral("lblRating"), QStringLiteral("Rating:"), 60, rowY(6), 900);
    m_rating = new QComboBox(this);
    m_rating->setObjectName(QStringLiteral("cboRating"));
    m_rating->addItems(ratings);
    placeTw(m_rating, 1000, rowY(6), 2100, 300);
    for (QComboBox *c : {m_spars, m_rating}) {
        // No entry is chosen until loadTab or the user picks one. The activated signal below comes
        // from user choices only, so setting the index from code never reports an edit.
        c->setCurrentIndex(-1);
        connect(c, &QComboBox::activated, this, [this] { onEdit(); });
    }
    m_ref = new QCheckBox(QStringLiteral("Reference recording"), this);
    m_ref->setObjectName(QStringLiteral("CheckRef"));
    placeTw(m_ref, 3300, rowY(6), 2500, 300);
    // Uses clicked rather than toggled, so that setChecked in loadTab raises nothing.
    connect(m_ref, &QCheckBox::clicked, this, [this] { onEdit(); });

    // The two dates, each in a flat frame of the theme colour.
    const std::array<std::pair<const char *, const char *>, 2> dates = {
        {{"Added:", "LabAddDate"}, {"Modified:", "LabModDate"}}};
    for (int k = 0; k < 2; ++k) {
        auto *shape = new QFrame(this);
        shape->setObjectName(QStringLiteral("Shape%1").arg(k + 1));
        shape->setFrameShape(QFrame::Box);
        // The rule is tied to the object name because QLabel is a QFrame too: a plain QFrame rule
        // would also draw borders around the two labels inside.
        shape->setStyleSheet(QStringLiteral("QFrame#Shape%1 { border: 1px solid rgb(181, 181, 181); }").arg(k + 1));
        placeTw(shape, 60 + 3600 * k, rowY(9), 3500, 320);
        auto *cap = new QLabel(QString::fromLatin1(dates[size_t(k)].first), shape);
        auto *value = new QLabel(shape);
        value->setObjectName(QString::fromLatin1(dates[size_t(k)].second));
        // The frame's style sheet would give them the desktop's font, not the window's.
        cap->setFont(dialogFont());
        value->setFont(dialogFont());
        placeTw(cap, 60, 40, 800, 240);
        placeTw(value, 900, 40, 2500, 240);
        // Has to follow the setFont calls, since the extra width is worked out from the caption's
        // size hint.
        fitCaptionsBeside({{cap, value}});
        (k == 0 ? m_addDate : m_modDate) = value;
    }
    auto *check1 = new QCheckBox(QStringLiteral("Show Card when saved"), this);
    check1->setObjectName(QStringLiteral("Check1"));
    placeTw(check1, 60, rowY(10), 3000, 300);

    // Tab follows the rows on the screen rather than the box indexes: 0, 6, 4, 7, 8, 9, Spars, 11,
    // Rating, Reference, 10, 5. Each call starts from the widget placed by the call before it, so
    // the calls form a chain and their order matters.
    setTabOrder(m_txt[0], m_txt[6]);
    setTabOrder(m_txt[6], m_txt[4]);
    setTabOrder(m_txt[4], m_txt[7]);
    setTabOrder(m_txt[7], m_txt[8]);
    setTabOrder(m_txt[8], m_txt[9]);
    setTabOrder(m_txt[9], m_spars);
    setTabOrder(m_spars, m_txt[11]);
    setTabOrder(m_txt[11], m_rating);
    setTabOrder(m_rating, m_ref);
    setTabOrder(m_ref, m_txt[10]);
    setTabOrder(m_txt[10], m_txt[5]);
}

// Common handler of all the inputs. The units colour follows every change, even during a load,
// while the edited signal is held back until loading is over.
void RecSpecsPage::onEdit()
{
    showUnitsValidity();
    if (!editor().isLoading())
        emit edited();
}

void RecSpecsPage::loadTab()
{
    // The old flag is put back at the end instead of being cleared, so a call made while the
    // window itself is loading does not end the window's loading state early.
    const bool wasLoading = editor().isLoading();
    editor().setLoading(true);
    // Needed for a new recording, where only the units box is written afterwards and the other
    // boxes would keep the previous texts.
    for (QLineEdit *b : m_txt)
        b->clear();
    std::optional<StoredRec> stored;
    if (editor().Id != 0)
        stored = RecRowData::Load(*Cn, editor().Id);
    if (editor().Id != 0) {
        // When no row is found the fields are blank and the count is set to 0, so the box shows
        // "0" and storedUnits returns 0.
        m_fields = stored ? stored->fields : RecFields{};
        if (!stored)
            m_fields.UnitsNbr = 0;
        const RecFields &f = m_fields;
        // Listed in box index order. The names of support, source and label come from the loaded
        // row, not from the ids in m_fields. A missing unit count shows as an empty box, a stored
        // 0 as "0".
        const std::array<QString, 12> texts = {f.RecTitle,
                                               stored ? stored->supportType : QString(),
                                               stored ? stored->sourceType : QString(),
                                               stored ? stored->labelName : QString(),
                                               f.ProdNbr,
                                               f.Notes,
                                               f.RecSubTitle,
                                               f.Barcode,
                                               f.LocationCode,
                                               f.UnitsNbr ? QString::number(*f.UnitsNbr) : QString(),
                                               f.RelDate,
                                               f.Price};
        for (size_t i = 0; i < texts.size(); ++i)
            m_txt[i]->setText(texts[i]);
        // A stored value missing from its list shows as "N/A"; the save keeps it unless the list is changed.
        m_rating->setCurrentIndex(std::max<qsizetype>(0, ratings.indexOf(f.Rating)));
        m_spars->setCurrentIndex(std::max<qsizetype>(0, spars.indexOf(f.Spars)));
        m_ref->setChecked(f.RefRec);
        m_addDate->setText(dateText(f.AddDate));
        m_modDate->setText(dateText(f.ModDate));
    } else {
        // A new recording starts again from nothing picked, also after Cancel.
        m_fields.LabelID = m_fields.SourceID = m_fields.SupportID = 0;
        m_fields.UnitsNbr = 1;
        // Starts a new recording with a count that already passes the units check, leaving the
        // title as the one value that must be typed.
        m_txt[9]->setText(QStringLiteral("1"));
    }
    // Taken from the widgets and not from the row, so a text that the box cut at its maximum
    // length is compared in its cut form.
    for (size_t i = 0; i < m_txt.size(); ++i)
        m_tags[i] = m_txt[i]->text();
    m_ratingTag = m_rating->currentText();
    m_sparsTag = m_spars->currentText();
    m_refTag = m_ref->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    showUnitsValidity();
    editor().setLoading(wasLoading);
}

// Works from m_fields and not from the box, so typing does not move the count until the row is
// loaded again.
qint32 RecSpecsPage::storedUnits() const
{
    const qint64 n = m_fields.UnitsNbr.value_or(0);
    // The limit is applied in 64 bits before narrowing: NULL, 0 and -2 give 0, 3 gives 3, and 1500
    // gives 999.
    return n < 1 ? 0 : qint32(std::min<qint64>(n, 999));
}

void RecSpecsPage::focusTitle()
{
    m_txt[0]->setFocus();
}

// The boxes are trimmed before comparing, as applyTab trims before saving, so a blank typed after
// "Requiem" is not a change. Picked boxes are compared by the name they show.
bool RecSpecsPage::RecTextsChanged() const
{
    for (size_t i = 0; i < m_txt.size(); ++i)
        if (m_txt[i]->text().trimmed() != m_tags[i])
            return true;
    return false;
}

bool RecSpecsPage::RecFieldsChanged() const
{
    return RecTextsChanged() || m_spars->currentText() != m_sparsTag || m_rating->currentText() != m_ratingTag
        || (m_ref->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) != m_refTag;
}

bool RecSpecsPage::unitsValid() const
{
    return RecRowData::UnitsValid(m_txt[9]->text());
}

void RecSpecsPage::showUnitsValidity()
{
    // An empty style sheet gives the box its normal look back.
    m_txt[9]->setStyleSheet(unitsValid() ? QString() : QStringLiteral("QLineEdit { background: rgb(255, 255, 0); }"));
}

void RecSpecsPage::stepUnits(int delta)
{
    // An invalid text restarts at 1 whichever arrow was pressed. The clamp then holds the range:
    // 999 + 1 = 1000 goes back to 999, and 1 - 1 = 0 goes back to 1.
    const int n = unitsValid() ? m_txt[9]->text().trimmed().toInt() + delta : 1;
    m_txt[9]->setText(QString::number(std::clamp(n, 1, 999)));
}

bool RecSpecsPage::tabChanged() const
{
    return RecFieldsChanged();
}

// A stored recording also needs a change, whereas a new one can be saved as soon as its title and
// unit count are valid.
bool RecSpecsPage::canApply() const
{
    if (m_txt[0]->text().trimmed().isEmpty() || !unitsValid())
        return false;
    return editor().Id == 0 || RecFieldsChanged();
}

// Tests the same two conditions as canApply, title first, so an empty answer means that no value
// stands in the way of saving.
QString RecSpecsPage::refusal() const
{
    if (m_txt[0]->text().trimmed().isEmpty())
        return QStringLiteral("At least you must insert the recording title.");
    if (!unitsValid())
        return QStringLiteral("The number of units must be a whole number from 1 to 999.");
    return {};
}

void RecSpecsPage::applyTab(Connection &cn, qint32 &recId)
{
    // Starting from m_fields carries over the picked ids and the fields that have no input here.
    // Working on a copy leaves m_fields untouched if the save throws.
    RecFields f = m_fields;
    f.RecTitle = m_txt[0]->text().trimmed();
    f.RecSubTitle = m_txt[6]->text().trimmed();
    f.ProdNbr = m_txt[4]->text().trimmed();
    f.Notes = m_txt[5]->text().trimmed();
    f.Barcode = m_txt[7]->text().trimmed();
    f.LocationCode = m_txt[8]->text().trimmed();
    // toInt gives 0 for a text that is no number, so unitsValid must have held before this is
    // called.
    f.UnitsNbr = m_txt[9]->text().trimmed().toInt();
    f.RelDate = m_txt[10]->text().trimmed();
    f.Price = m_txt[11]->text().trimmed();
    f.RefRec = m_ref->isChecked();
    // A stored rating "Superb", which is not in the list, shows as "N/A" with the tag "N/A". Left
    // alone, both are equal and "Superb" stays in f. A new recording has nothing to preserve, so
    // the list's text is taken as it is.
    if (recId == 0 || m_rating->currentText() != m_ratingTag)
        f.Rating = m_rating->currentText();
    if (recId == 0 || m_spars->currentText() != m_sparsTag)
        f.Spars = m_spars->currentText();
    // For a new recording recId arrives as 0 and leaves as the id Save returns, which the caller
    // receives through the reference.
    recId = RecRowData::Save(cn, recId, f);
}

void RecSpecsPage::cancelTab()
{
    // Rereads the row instead of restoring the tags, because the picked ids in m_fields have to go
    // back as well.
    loadTab();
}

void RecSpecsPage::takeChosen(const QString &kind, qint32 id, const QString &text)
{
    // Every kind other than "Support" and "Source" lands on the label, so callers must pass only
    // the three kinds of this page.
    const int i = kind == QLatin1String("Support") ? 1 : kind == QLatin1String("Source") ? 2 : 3;
    (i == 1 ? m_fields.SupportID : i == 2 ? m_fields.SourceID : m_fields.LabelID) = id;
    // Set after the id, because the change of text raises onEdit at once.
    m_txt[size_t(i)]->setText(text);
}

} // namespace vl
