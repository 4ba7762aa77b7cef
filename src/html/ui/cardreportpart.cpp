/*
 * Answers a card's MakeReport command by collecting what the card shows and passing it to
 * CardReport. Texts, pictures and list models are found by object name among the card widget's
 * children, so renaming one there leaves its part of the report empty. The card's status decides
 * which lists are read: documents from the database, the four recording lists, or a single panel
 * list.
 */
#include "html/ui/cardreportpart.h"

#include "core/globals.h"
#include "attachments/docstore.h"
#include "html/carddocuments.h"
#include "html/cardreport.h"
#include "platform/database/dberror.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QWidget>

namespace vl {

namespace {

QString labelText(QWidget *card, const char *name)
{
    auto *l = card->findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QString();
}

QImage labelPicture(QWidget *card, const char *name)
{
    auto *l = card->findChild<QLabel *>(QString::fromLatin1(name));
    if (!l)
        return {};
    const QPixmap p = l->pixmap();
    return p.isNull() ? QImage() : p.toImage();
}

// The model is only borrowed from the view, and is null when the view is not found.
const QAbstractItemModel *listModel(QWidget *card, const QString &name)
{
    auto *v = card->findChild<QAbstractItemView *>(name);
    return v ? v->model() : nullptr;
}

class CardReportPart final : public ICardPart
{
public:
    explicit CardReportPart(ICardContext &card) : m_card(card) {}

    // Returns true for MakeReport even when that gave up without a report.
    bool runCardCommand(const CardCommandCall &call) override
    {
        if (call.command != CardCommand::MakeReport)
            return false;
        MakeReport();
        return true;
    }

private:
    void MakeReport()
    {
        QWidget *w = m_card.cardWidget();
        // The widget must also implement ICardCommandTarget, which supplies the status; a null
        // widget simply casts to null.
        auto *target = dynamic_cast<ICardCommandTarget *>(w);
        if (!w || !target)
            return;
        const CardState state = target->cardState();
        CardReportInput in;
        in.Status = state.Status;
        in.title = labelText(w, "LabelUp");
        in.subTitle = labelText(w, "LabelRecSubTitle");
        in.classLine = labelText(w, "LabelClass");
        in.picture = labelPicture(w, "ImageBar");
        if (!in.picture.isNull())
            in.pictureTitle = labelText(w, "lblImageName");
        if (in.Status == QLatin1String("Docs")) {
            try {
                if (Cn) {
                    // The card's own order, so that a position counts as it does on the card.
                    for (const ImageDocRow &r : DocumentRows(*Cn, m_card.cardId(), m_card.cardKind()))
                        in.docs.append(CardDocument{qint32(r.ID), r.Title, qint32(r.OrderNbr)});
                }
            } catch (const DbError &) {
                // A failed read gives no report at all, rather than one with documents left out.
                return;
            }
            // The document shown, by its position on the card.
            const qint32 pos = state.docPosition;
            // Tested before narrowing to 16 bits: 40000 would not fit and becomes 1, as do 0 and
            // negative positions.
            in.currentDoc = qint16(pos > 0 && pos <= 32767 ? pos : 1);
            in.documentsFolder = DataFolders.Documents;
        } else if (in.Status == QLatin1String("RecContents")) {
            in.labelLogo = labelPicture(w, "imgLabel");
            if (!in.labelLogo.isNull() && Cn) {
                try {
                    in.labelId = RecordingLabelId(*Cn, m_card.cardId());
                } catch (const DbError &) {
                    // The label picture is dropped along with its id, and the report goes on.
                    in.labelLogo = QImage();
                }
            }
            for (int i = 0; i < 4; ++i)
                in.recLists[size_t(i)] = listModel(w, QStringLiteral("LvRec(%1)").arg(i));
        } else {
            // A status found neither here nor in the branches above leaves panelList untouched.
            static const struct
            {
                const char *status;
                const char *list;
            } lists[] = {{"Comp", "LV1"}, {"Rec", "LV3"}, {"Media", "LV5"}, {"Web", "LV6"}, {"Rel", "LV7"}};
            for (const auto &l : lists)
                if (in.Status == QLatin1String(l.status))
                    in.panelList = listModel(w, QString::fromLatin1(l.list));
        }
        CardReport(in);
    }

    ICardContext &m_card;
};

} // namespace

std::unique_ptr<ICardPart> makeCardReportPart(ICardContext &card)
{
    if (!card.cardWidget())
        return nullptr;
    return std::make_unique<CardReportPart>(card);
}

} // namespace vl
