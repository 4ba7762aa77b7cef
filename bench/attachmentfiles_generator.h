#pragma once

#include <QImage>
#include <QString>

namespace vl {
class Connection;
}

namespace vl::bench {

// Gives the first `owners` composers, performers, recordings and custom items of a generated catalogue
// pictures and documents stored as the program stores them (rows and files together), in place of the
// rows the generator left without files. Needs a QGuiApplication (fonts, pictures).
void writeAttachmentFiles(Connection &cn, const QString &imagesFolder, const QString &documentsFolder, int owners);

// A logo for every label of the catalogue, stored under the label's id in the labels folder as the label
// editor stores it.
void writeLabelLogos(Connection &cn, const QString &labelsFolder);

// A picture of that size with a few shapes on it, the same for the same seed.
QImage samplePicture(int width, int height, unsigned seed);
// About `bytes` of formatted text in paragraphs.
QString sampleDocumentHtml(int bytes, unsigned seed);

} // namespace vl::bench
