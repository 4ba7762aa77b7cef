#pragma once

#include "card/cardheader.h"
#include "card/cardkind.h"
#include "card/cardlists.h"
#include "card/ui/icardpart.h"
#include "core/cardcommands.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QStackedWidget;
class QTextBrowser;
class QTextDocument;
class QWidget;

namespace vl {

class CardLabel;
class CardListView;
class CardRecordingView;
class frmItem;

// The card's panels: the stack of hosts ("picArr(i)") with their frames, captions, lists and the recording
// split view, the gestures on those lists, and the parts that fill them. It keeps the Status, the key of
// the panel in front.
class CardPanelHosts : public QObject
{
    Q_OBJECT
public:
    CardPanelHosts(frmItem &card, qint32 id, std::optional<CardKind> kind);
    ~CardPanelHosts() override;

    QStackedWidget *stack() const { return m_hosts; }
    // The panel's host, numbered by panel (not by host index).
    QWidget *panelHost(CardPanel panel) const;
    // A host's caption, by host index; none for the split view.
    QLabel *caption(int host) const { return m_hostCaption[std::size_t(host)]; }
    CardListView *list(CardList which) const { return m_lists[std::size_t(which)]; }
    CardRecordingView &recording() const { return *m_recording; }
    QString Status() const { return m_status; }

    void SetListColumns();
    void setColors(const CardColors &c);
    // Keeps the hosts behind the one in front as large as the stack.
    void resizeHosts();
    // Brings the panel's host forward and makes its key the Status.
    void showPanel(CardPanel panel);
    // Fills a panel from a part, the card's own loader or nothing (its empty columns), then shows it.
    void loadPanel(CardPanel panel);
    void GoToRelationCard();

    // The parts come after the card's header, whose captions they copy.
    void makeParts();
    void loadParts(CardLoadStep step);
    void LoadCompositions();
    bool runPartCommand(const CardCommandCall &call);
    void addToState(CardState &state) const;
    void sidePanelResized();
    void closing();
    bool Save_Doc(bool bNewDoc, const QString &sTitle, const QTextDocument &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutHost(int host);
    void listKey(CardList list, int key);
    void listDoubleClick(CardList list);
    void listRightButton(CardList list);

    frmItem &m_card;
    qint32 m_id;
    std::optional<CardKind> m_kind;
    QString m_status;

    QStackedWidget *m_hosts = nullptr;
    std::array<QWidget *, CardPanelCount> m_picArr{};
    std::array<QLabel *, CardPanelCount> m_shapeArr{};
    std::array<QLabel *, CardPanelCount> m_hostCaption{}; // by host index; none for the split view
    CardLabel *m_lblCardTitle = nullptr;
    QTextBrowser *m_vbartb1 = nullptr;
    CardRecordingView *m_recording = nullptr;
    std::array<CardListView *, CardListCount> m_lists{};

    std::vector<std::unique_ptr<ICardPart>> m_parts;
};

} // namespace vl
