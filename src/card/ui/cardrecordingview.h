#pragma once

#include "card/cardheader.h"

#include <QObject>
#include <QPixmap>

#include <array>

class QLabel;
class QStackedWidget;
class QWidget;

namespace vl {

class CardLabel;
class CardListView;
class Connection;
class Splitter;
class TabShape;

// The recording card's split view in its panel host: the specifications, the label's logo and the artists
// above, the works and tracks tabs below. It keeps the tab the card remembers.
class CardRecordingView : public QObject
{
    Q_OBJECT
public:
    explicit CardRecordingView(QWidget *host);

    // LvRec(index), 0-3.
    CardListView *list(int index) const { return m_lists[std::size_t(index)]; }
    Splitter *splitter() const { return m_picToSplit; }
    qint16 LastStateRec() const { return m_lastStateRec; }
    void setLastStateRec(qint16 tab) { m_lastStateRec = tab; }

    // Places the visible tabs side by side.
    void PrepareTabs();
    void setColors(const CardColors &c);
    void InvertiColoriLinguetteRec(qint16 index);
    void lblShapeRec_Click(qint16 index);
    void ShowLastRecTab();
    void layoutUpperPane();

    void LoadRecSpecs(Connection &cn, qint32 recId);
    void LoadRecArtists(Connection &cn, qint32 recId);
    void LoadRecContents(Connection &cn, qint32 recId);
    void LoadRecTracks(Connection &cn, qint32 recId);
    bool CountArtists() const;
    void GoToArtistCard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutLowerPane();
    void showLabelLogo(qint32 labelId);
    void FitLabelLogo();

    Splitter *m_picToSplit = nullptr;
    QWidget *m_picUp3 = nullptr;
    QWidget *m_picBottom3 = nullptr;
    QLabel *m_imgLabel = nullptr;
    std::array<QLabel *, 2> m_lblLv{};
    QWidget *m_picLv = nullptr;
    std::array<TabShape *, 2> m_shapeRec{};
    std::array<CardLabel *, 2> m_lblShapeRec{};
    QStackedWidget *m_recLists = nullptr;
    std::array<CardListView *, 4> m_lists{};
    QPixmap m_logo;
    qint16 m_lastStateRec = 0;
};

} // namespace vl
