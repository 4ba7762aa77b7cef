#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace vl {

// Asks for a file name ("Export Image", bitmap filter, starting in the last folder used for exported
// images) and writes the picture there as a Windows bitmap. ".bmp" is appended unless the name ends with
// exactly ".bmp", so "cover.BMP" becomes "cover.BMP.bmp". A failure asks Abort, Retry or Ignore.
void ExportPictureToFile(const QImage &picture);

// The shared steps of an export to a file the user chooses: the save dialog, the extension appended unless
// the name ends with it exactly, a question before an appended extension names another existing file, and
// Abort, Retry or Ignore when writing fails.
struct ExportFailure
{
    int number = 0;
    QString description;
};
// An export's failure as its message says it: the system's error number and the system's words for it.
ExportFailure SystemExportFailure(int systemError);
// What a failed export or file operation says: "Error nr. <n>  <words>.", then on a new line "File: " and the file.
QString ExportFailureText(const ExportFailure &failure, const QString &file, QStringView lineBreak);
struct ExportRequest
{
    QString dialogTitle; // "Export Image"
    QString filter;      // "Bitmap image (bmp)|*.bmp"
    QString folderKind;  // "ImageEx": the last folder used
    QString extension;   // ".bmp"
    QString errorTitle;  // "Export image"
    std::function<std::optional<ExportFailure>(const QString &path)> write;
};
void ExportToChosenFile(const ExportRequest &request);

// Writes the picture as a Windows bitmap through a save file, whole and on the disk before it takes the place of
// what is at path; a failure carries the system's reason.
std::optional<ExportFailure> WriteBitmapFile(const QImage &picture, const QString &path);

} // namespace vl
