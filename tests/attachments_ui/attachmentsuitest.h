#pragma once

#include "cardwindowtest.h"

#include <QDir>
#include <QImage>

namespace vl::test {

// Opens cards in a child area with the images and documents parts, answers input boxes from a queue, records
// the viewers asked for and runs the real document editor.
class AttachmentsWindowFactory : public CardAreaFactory
{
public:
    using CardAreaFactory::CardAreaFactory;
    QString inputBox(const InputBoxArgs &args) override
    {
        inputs << args;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    void pic(const PicArgs &args) override { pics << args; }
    void rtb(const RtbArgs &args) override;

    QStringList answers;
    QList<InputBoxArgs> inputs;
    QList<PicArgs> pics;
    QList<RtbArgs> rtbs;
};

class AttachmentsUiTest : public CardWindowTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    qint32 addImage(qint32 owner, const QString &kind, const QString &title, qint32 order, QColor color,
                    QSize size = {40, 30});
    qint32 addDoc(qint32 owner, const QString &kind, const QString &title, qint32 order, const QString &text);
    qint32 imageFiles() const { return qint32(QDir(folders().images).entryList(QDir::Files).size()); }
    qint32 docFiles() const { return qint32(QDir(folders().documents).entryList(QDir::Files).size()); }
    // The position the card last gave the main window ("2 of 5" or "-1").
    static CardNavigation nav(frmItem &card) { return card.navigation(); }
    bool run(frmItem &card, CardCommand command, bool replace = false)
    {
        CardCommandCall call{command};
        call.replace = replace;
        return card.runCardCommand(call);
    }
    void failOn(const QString &event, const QString &table)
    {
        cn.exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(event, table));
    }

    std::unique_ptr<AttachmentsWindowFactory> windows;
};

} // namespace vl::test
