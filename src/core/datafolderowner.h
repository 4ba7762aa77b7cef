#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

class Connection;

// Attachment files (pictures, documents, label logos) are named by their row's number, so two catalogues
// writing into one data folder would replace each other's files. Each catalogue carries an id of its own
// (made once, kept in the catalogue with the file's path), and each data folder a small marker file naming
// the catalogue that owns it. A catalogue writes only into a folder that is its own or that is empty and
// unmarked (which it then claims); it deletes files only in a folder that is its own; and a new file never
// takes the place of a file that is there.
class DataFolderOwner
{
public:
    // The marker file in each data folder.
    static QString markerName() { return QStringLiteral(".velloran-catalogue"); }

    // What a folder is to one catalogue.
    enum class Standing {
        Missing,        // not there (or a file in its place): never an empty folder
        NotReadable,    // there, but what it holds cannot be listed or reached: never an empty folder
        SharedPlace,    // another of the program's folders by its real path, or holding one (reason says which)
        OtherName,      // its marker was written through another data folder's name (a link or a copy of that one)
        Own,            // its marker names this catalogue
        Unclaimed,      // no marker and nothing in it: the first write claims it
        UnclaimedFiles, // no marker, but something in it: claimed only when the user says so
        Unreadable,     // a marker that cannot be read (empty, garbage, no access, not a file)
        ThisFileBefore, // a marker naming this very catalogue file under another id (a catalogue put back)
        Another,        // another catalogue's
    };
    struct Look
    {
        Standing standing = Standing::Unclaimed;
        QString ownerId;   // from a marker that could be read
        QString ownerPath; // the catalogue file that marker names
        QString reason;    // why a folder is Missing, NotReadable, SharedPlace or OtherName
    };

    // What a catalogue file says of its identity, read without changing the file.
    struct FileIdentity
    {
        enum class State {
            None,       // no file there, a file that is no database, or a catalogue without an identity
            Id,         // a catalogue of the identity id
            Unreadable, // a file that cannot be read now: another program may hold it open, so it may be
                        // any catalogue's; never taken for one without an identity
        };
        // Why an Unreadable file could not be read.
        enum class Cause {
            Other,   // its access is refused, or the disk gave an error
            Held,    // another program holds it locked at this moment
            Damaged, // a database whose content is malformed, so its identity cannot be read
        };
        State state = State::None;
        Cause cause = Cause::Other;
        QString id;
    };

    // The catalogue's id; made and stored when it has none and make is set (never inside a transaction,
    // whose rollback would take it back while a marker already names it). Empty when there is none; why then
    // gets the reason a failed read or write gave.
    static QString catalogueId(Connection &cn, bool make, QString *why = nullptr);
    // The identity of the catalogue file at path, which may be held open by another program.
    static FileIdentity identityOfFile(const QString &path);

    // At the start, before its folders are looked at: an identity made for another path whose file still holds
    // a catalogue of that identity belongs to the original, so this copy takes an identity of its own, and
    // those of the folders that came with the copy become its own (the ones still shared with the original
    // stay the original's). An identity whose file is gone (a move) follows the file. True when it parted.
    static bool settleIdentity(Connection &cn, const QStringList &folders);

    static Look look(Connection &cn, const QString &folder);
    // A data folder as set, and what it holds ("images", "documents", "labels").
    struct Kin
    {
        QString path;
        QString kind;
    };
    // What the data folder of that index holds (0 images, 1 documents, 2 labels, as in the settings).
    static QString kindOf(int index);
    // The data folders set but the one set by the name folder.
    static QList<Kin> otherDataFolders(const QString &folder);
    // Why the folder may hold no data of this catalogue whatever its marker says: it is, by its real path, one of
    // the other data folders, or is or holds the program folder, the catalogue's folder or the settings' folder.
    // Empty when it may.
    static QString sharedPlace(Connection &cn, const QString &folder, const QList<Kin> &others);
    // Whether the catalogue may write its files into the folder; an unclaimed empty one is claimed for it.
    // False, with why and the way out in error, otherwise (also for a folder that is missing or cannot be read).
    static bool mayWrite(Connection &cn, const QString &folder, QString *error);
    // Whether the folder is this catalogue's: only then are files there deleted with their rows.
    static bool isOwn(Connection &cn, const QString &folder);
    // Marks the folder as this catalogue's, in place of any marker there (only on the user's word); never a
    // folder that is missing, cannot be read or is another of the program's folders.
    static bool claim(Connection &cn, const QString &folder, QString *error);
    // What a Yes to a claim means, as a question says it.
    static QString claimTerms();
    // How a message says what the folder is when it is not this catalogue's ("belongs to another catalogue
    // (<file>)", "may belong to another catalogue: its marker ... cannot be read", ...).
    static QString phrase(const Look &look);

    // A name beside target for the new file to be written under before placeNewFile gives it its own.
    static QString temporaryBeside(const QString &target);
    // Renames the finished temporary file to its final name, never over a file that is there: false, with
    // why in error, when the name is taken.
    static bool placeNewFile(const QString &temporary, const QString &target, QString *error);

    // A new file for a row being added takes the row's number only once the row is committed: until then it is held
    // under a name of this catalogue's own, so that a kill before the commit leaves no file under the number the
    // next add takes again, and the start can tell the file for its own. The name a new file of folder is written
    // under before its row has a number.
    static QString newFileIn(Connection &cn, const QString &folder);
    // Before the commit of target's row: the finished temporary file is held for it. False, with why in error, when
    // a file has target's name already (another catalogue's), or the file cannot be held.
    static bool holdNewFile(Connection &cn, const QString &temporary, const QString &target, QString *error);
    // After the commit: the held file takes target's name, never over a file that is there.
    static bool placeHeldFile(Connection &cn, const QString &target, QString *error);
    // The name the file for target is held under.
    static QString heldName(Connection &cn, const QString &target);
    // At the start, in a folder of this catalogue's own whose files are named by `idColumn` of `table`: a held file
    // whose row was committed takes its name; one whose row never came goes, and so does one that never got a number.
    static void settleHeldFiles(Connection &cn, const QString &folder, const QString &table, const QString &idColumn);
};

} // namespace vl
