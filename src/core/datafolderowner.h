#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <utility>

namespace vl {

class Connection;

// Attachment files (pictures, documents, label logos) are named by their row's number, so two catalogues
// writing into one data folder would replace each other's files. Each catalogue carries an id of its own
// (made once, kept in the catalogue), and each data folder a small marker file naming the catalogue that
// owns it. A catalogue writes only into a folder that is its own or that no catalogue owns yet (which it
// then claims); and a new file never takes the place of a file that is there.
class DataFolderOwner
{
public:
    // The marker file in each data folder.
    static QString markerName() { return QStringLiteral(".velloran-catalogue"); }

    // The catalogue's id; made and stored when it has none and make is set (never inside a transaction,
    // whose rollback would take it back while a marker already names it). Empty when there is none.
    static QString catalogueId(Connection &cn, bool make);

    // Whether the catalogue may write its files into the folder. A folder no catalogue owns is claimed for
    // it. False, with why in error, when another catalogue owns the folder or its marker cannot be read.
    // A folder that is missing is left to the caller's own check.
    static bool mayWrite(Connection &cn, const QString &folder, QString *error);
    // How a message says whose the folder is: "belongs to another catalogue (<owner>)", or that it may, when
    // its marker cannot be read (owner empty).
    static QString ownerPhrase(const QString &owner);
    // Whether another catalogue owns the folder (its files are not this catalogue's to delete). Claims nothing.
    // owner: that catalogue's path (empty when the folder's marker cannot be read).
    static bool ownedByAnother(Connection &cn, const QString &folder, QString *owner = nullptr);

    // At start: claims the folders that no catalogue owns and lists those another catalogue owns, each with
    // the path of its owner (empty when its marker cannot be read).
    static QList<std::pair<QString, QString>> claimAtStart(Connection &cn, const QStringList &folders);

    // A name beside target for the new file to be written under before placeNewFile gives it its own.
    static QString temporaryBeside(const QString &target);
    // Renames the finished temporary file to its final name, never over a file that is there: false, with
    // why in error, when the name is taken.
    static bool placeNewFile(const QString &temporary, const QString &target, QString *error);
};

} // namespace vl
