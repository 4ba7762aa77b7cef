#pragma once

#include "attachments/imagedocrows.h"
#include "card/ui/icardpart.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;

namespace vl {

class ImageStore;

// The pictures of a card in its side panel (ImageBar, lblImageName in PicBar) and their commands.
// rsTempImages is the card's list; picImage the full-size picture shown, a preview while one is added.
class CardImages : public QObject, public ICardPart
{
    Q_OBJECT
public:
    explicit CardImages(ICardContext &card);
    ~CardImages() override;

    void load(CardLoadStep step) override;
    bool runCardCommand(const CardCommandCall &call) override;
    void addToState(CardState &state) const override;
    void sidePanelResized() override { RefreshImageBar(); }

    void LoadImages();
    void Manage_Images();
    void NextImage();
    void PreviousImage();
    void ImagesAllToPic();
    void ExportImageToFile();
    void PasteImageFromClipboard(bool replace);
    void ImportImageFromFile(bool replace);
    void Replace_Image(const QString &title);
    void Rename_Image();
    void Remove_Image();
    void LoadImagesForSort();
    void Sort_Images(const QList<qint64> &ArrSorted);

    const ImageDocRows &rsTempImages() const { return m_rows; }
    const QImage &picImage() const { return m_picImage; }
    // The tooltip the image bar shows for the current picture.
    QString imageBarTip() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage LoadImageOrMissed(const QString &path);
    void SetImageBarFrame(bool hasPicture);
    void RefreshImageBar();
    void OpenImageViewer();
    void Save_Image(const QString &title);
    void showCurrentRow();
    void undoPreview();
    void askTitleAndStore(bool replace);
    void tellPositions();
    void popup();
    QString cardCaption() const;

    ICardContext &m_card;
    QPointer<QLabel> m_imageBar;
    QPointer<QLabel> m_lblImageName;
    QPointer<QWidget> m_picBar;
    std::unique_ptr<ImageStore> m_store;
    ImageDocRows m_rows;
    QImage m_picImage;
    bool m_missed = false;
    QString m_missedWhy;
    QString m_positionText;
    bool m_back = false, m_forward = false;
};

// The pictures as a part of every card.
std::unique_ptr<ICardPart> makeImagesCardPart(ICardContext &card);

} // namespace vl
