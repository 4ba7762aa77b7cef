#include "platform/richtext/displayparagraphs.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfwriter.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

#include <gtest/gtest.h>

using vl::DisplayParagraphs;
using vl::RichText;
using vl::RtfWriter;

namespace {

// A 9,000-character paragraph with its own first-line indent and spacing, between two short ones.
QByteArray longParagraphFile()
{
    QByteArray words;
    for (int i = 0; i < 1500; ++i)
        words += QByteArray::number(100000 + i).right(5) + ' ';
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\sa120 Opening "
           "line.\\par\\pard\\fi360\\sb240\\sa120 "
         + words + "\\par\\pard\\sa120 Closing line.\\par}";
}

// A read-only view of the document in parts, in a window of its own.
class View
{
public:
    View() : m_box(new QTextEdit)
    {
        m_window.resize(700, 500);
        auto *layout = new QVBoxLayout(&m_window);
        layout->addWidget(m_box);
        m_box->setReadOnly(true);
        m_box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        RichText::load(longParagraphFile(), *m_box->document());
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_box->setFocus();
    }
    QTextDocument &doc() { return *m_box->document(); }
    QTextEdit &box() { return *m_box; }
    QWindow *window() { return m_window.windowHandle(); }

private:
    QWidget m_window;
    QTextEdit *m_box;
};

// A copy from the view that takes a part's end pastes as the paragraph the file holds, not as two.
TEST(LongParagraphCopyTest, ASelectionAcrossAPartsEndIsCopiedAsOneParagraph)
{
    View view;
    ASSERT_GE(view.doc().blockCount(), 5) << "the long paragraph is shown in three parts";
    const QTextBlock firstPart = view.doc().begin().next();
    QTextCursor c(&view.doc());
    c.setPosition(firstPart.position() + firstPart.length() - 30);
    c.setPosition(firstPart.next().position() + 30, QTextCursor::KeepAnchor);
    view.box().setTextCursor(c);
    QTest::keySequence(view.window(), QKeySequence(QKeySequence::Copy));

    const QString expected = firstPart.text().right(29) + firstPart.next().text().left(30);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    QTextEdit pasted;
    pasted.paste();
    EXPECT_EQ(pasted.document()->blockCount(), 1);
    EXPECT_EQ(pasted.toPlainText(), expected);
}

// Copies by fragment and clone keep the parts joined: the work editor shows a description from such a copy.
TEST(LongParagraphCopyTest, FragmentsAndClonesSaveOneParagraph)
{
    View view;
    const QByteArray loaded = RtfWriter::write(view.doc());
    EXPECT_EQ(loaded.count("\\par\r\n"), 3);
    QTextDocument copy;
    QTextCursor(&copy).insertFragment(QTextDocumentFragment(&view.doc()));
    EXPECT_EQ(RtfWriter::write(copy), loaded);
    const std::unique_ptr<QTextDocument> clone(view.doc().clone());
    EXPECT_EQ(RtfWriter::write(*clone), loaded);
}

} // namespace
