#pragma once

#include "attachments/imagedocrows.h"
#include "card/ui/icardpart.h"
#include "core/irtbsavetarget.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;
class QTextEdit;

namespace vl {

class DocStore;

// The documents of a card in its Documents panel (VBARTB1 under lblCardTitle) and their commands.
// rsTempDocs is the card's list; the document editor's saves come back through Save_Doc.
class CardDocs : public QObject, public ICardPart, public IRtbSaveTarget
{
    Q_OBJECT
public:
    explicit CardDocs(ICardContext &card);
    ~CardDocs() override;

    void load(CardLoadStep step) override;
    bool runCardCommand(const CardCommandCall &call) override;
    void addToState(CardState &state) const override;

    void LoadDocs();
    void NextDoc();
    void PreviousDoc();
    void GoToDoc(qint64 cardId);
    void LoadDocList();
    void New_Doc();
    void Edit_Doc();
    void Rename_Doc();
    void Remove_Doc();
    void LoadDocsForSort();
    void Sort_Docs(const QList<qint64> &ArrSorted);
    void ExportDocToFile();

    // IRtbSaveTarget
    bool Save_Descr(const QTextDocument &text) override;
    bool Save_Doc(bool bNewDoc, const QString &sTitle, const QTextDocument &text) override;

    const ImageDocRows &rsTempDocs() const { return m_rows; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowCurrentDoc();
    // Loads the current row's file into VBARTB1, or says it is missing; then the title and position.
    void showCurrentRow();
    void tellPositions();
    void editOrNew();
    QString cardCaption() const;
    quintptr callerHandle();

    ICardContext &m_card;
    QPointer<QTextEdit> m_text;
    QPointer<QLabel> m_title;
    std::unique_ptr<DocStore> m_store;
    ImageDocRows m_rows;
    QString m_positionText;
    bool m_back = false, m_forward = false;
};

// The documents as a part of every card.
std::unique_ptr<ICardPart> makeDocsCardPart(ICardContext &card);

} // namespace vl
