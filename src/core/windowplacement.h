#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace vl {

// Window placement (section Forms), splitter positions (section Splitters) and the last-used folder of
// each kind of file dialog. A window is stored under its name without the first three characters
// ("frmItem" -> "Item"); the main window "MDI" as "MDI". Placement values are left;top;width;height in
// twips (15 to a pixel).
//
// The routines take the window as a QObject and use its properties pos, size and objectName, so that
// they work for every QWidget window; the splitter is the child named "picToSplit" with the property
// SplitterPos.

// The key a window is stored under.
QString FormKey(const QObject *window);

// Restores the window from section Forms; with positionOnly the size is kept. False (the window is not
// moved) when nothing usable is stored.
bool LoadFormPlacement(QObject *window, bool positionOnly);
void SaveFormPlacement(const QObject *window);
// The same under a key of the caller's (windows that share one placement, child windows in a frame).
bool LoadFormPlacement(QObject *window, const QString &key, bool positionOnly);
void SaveFormPlacement(const QObject *window, const QString &key);
// Restores the splitter position; a stored 0 is not applied but counts as restored. False when nothing
// usable is stored.
bool LoadSplitters(QObject *window);
void SaveSplitters(const QObject *window);

// Remembers the folder of filePath for a kind of file ("Image", "Doc", "Label", "Media", "List",
// "BackImage", "Catalog", "Pers", "TextCleanup", "TempImport", "ImageEx", "WkRep", "DocEx"); a folder
// that does not exist is remembered as empty. Other kinds are ignored.
void SetLastDir(const QString &folderKind, const QString &filePath);
// The remembered folder when it still exists, else the program folder.
QString GetLastDir(const QString &folderKind);
// Every folder remembered as the last one of its kind.
QStringList LastDirs();

// Tests the images, documents and labels folders and the database file, telling the user about each
// one missing; the result is that of the database file.
bool CheckDataFolders();
// True, after telling the user, when the file (or folder) is missing, or the folder cannot be read. An empty path
// is told by the name given for it.
bool ReportMissingPath(const QString &path, bool isFile, const QString &nameWhenUnset = {});

} // namespace vl
