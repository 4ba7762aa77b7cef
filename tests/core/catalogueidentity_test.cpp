/*
 * Checks how the identity stored in a catalogue file is read, and that reading it leaves the
 * file's bytes alone. The parameterised test prepares one kind of file, from a missing one to a
 * damaged catalogue, and compares the state and cause that identityOfFile reports. The last test
 * copies a catalogue, holds the original as another program would, and checks that the two are
 * then not taken for the same one. A hold lasts as long as its ExclusiveHolder object lives, so
 * the scope of the holders matters.
 */
#include "core/catalogueidentity.h"

#include "core/catalogueschema.h"
#include "core/datafolderowner.h"
#include "platform/database/connection.h"
#include "support/exclusiveholder.h"
#include "support/programfoldertest.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vl::test {
namespace {

using State = DataFolderOwner::FileIdentity::State;
using Cause = DataFolderOwner::FileIdentity::Cause;

class CatalogueIdentityTest : public ProgramFolderTest
{
protected:
    QString catalogue(const QString &name, bool withIdentity) const
    {
        QString path = programFile(name);
        CatalogueSchema::createCatalogue(path, programFile(QStringLiteral("WKeys.dat")));
        if (withIdentity) {
            // Passing true is what gives the new catalogue its identity; the plain readers in
            // these tests pass false. The connection ends with this block, before the path is
            // handed back.
            Connection cn;
            cn.open(path);
            EXPECT_FALSE(DataFolderOwner::catalogueId(cn, true).isEmpty());
        }
        return path;
    }
    static QString idOf(const QString &path)
    {
        Connection cn;
        cn.open(path);
        return DataFolderOwner::catalogueId(cn, false);
    }
    // A file that cannot be opened gives an empty array, which is also how a missing file compares
    // equal before and after.
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

struct FileCase
{
    const char *name;
    State state;
    // The cases that can be read leave this default, so the test expects Other for them too.
    Cause cause = Cause::Other; // why an unreadable file could not be read
};

// GoogleTest finds this function by its name and parameter type and prints the case name in place
// of raw bytes.
void PrintTo(const FileCase &c, std::ostream *os)
{
    *os << c.name;
}

class IdentityOfFileTest : public CatalogueIdentityTest, public ::testing::WithParamInterface<FileCase>
{
protected:
    // The file of the case at its path; the holder, for a file another program holds.
    std::unique_ptr<ExclusiveHolder> make(const QString &name, const QString &path)
    {
        // The case name selects the preparation, so a name changed in the list below has to be
        // changed here too.
        if (name == QLatin1String("text")) {
            writeFile(QStringLiteral("Velloran.vlb"), "a file of the user's\n");
        } else if (name == QLatin1String("empty")) {
            writeFile(QStringLiteral("Velloran.vlb"), {});
        } else if (name == QLatin1String("foreign database")) {
            Connection other;
            other.create(path);
            other.exec(QStringLiteral("CREATE TABLE Notes (Note TEXT)"));
        } else if (name != QLatin1String("missing")) {
            // The remaining names start from a real catalogue. Held, being written and damaged
            // ones do have an identity, so what hinders the reading is the hold or the damage, not
            // a missing id.
            catalogue(QStringLiteral("Velloran.vlb"), name != QLatin1String("without identity"));
        }
        if (name == QLatin1String("damaged")) {
            // The table list cut through: SQLite reads a damaged schema.
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            // The first 100 bytes are SQLite's file header. They stay intact and bytes 100 to 3999
            // are overwritten, so the file still looks like a database but its schema cannot be
            // read.
            f.seek(100);
            f.write(QByteArray(3900, '\x5a'));
        }
        if (name == QLatin1String("held by another program"))
            return std::make_unique<ExclusiveHolder>(path);
        if (name == QLatin1String("being written by another program"))
            return std::make_unique<ExclusiveHolder>(path, true);
        return nullptr;
    }
};

TEST_P(IdentityOfFileTest, IsReadWithoutChangingTheFile)
{
    const QString path = programFile(QStringLiteral("Velloran.vlb"));
    // The holder is kept in a variable until the test ends; a discarded result would release the
    // file before it is read.
    const auto holder = make(QString::fromLatin1(GetParam().name), path);
    if (holder) {
        // If the hold failed, the reading below would test an ordinary catalogue.
        ASSERT_TRUE(holder->holding());
    }
    const QByteArray before = bytes(path);
    const DataFolderOwner::FileIdentity read = DataFolderOwner::identityOfFile(path);
    EXPECT_EQ(read.state, GetParam().state);
    EXPECT_EQ(read.cause, GetParam().cause);
    // An id comes with the state Id and with no other, so an unreadable file must not return a
    // partial one.
    EXPECT_EQ(read.id.isEmpty(), GetParam().state != State::Id) << read.id.toStdString();
    EXPECT_EQ(bytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(Files, IdentityOfFileTest,
                         ::testing::Values(FileCase{"missing", State::None}, FileCase{"text", State::None},
                                           FileCase{"empty", State::None}, FileCase{"foreign database", State::None},
                                           FileCase{"without identity", State::None},
                                           FileCase{"with identity", State::Id},
                                           // It may be any catalogue: never one without an identity.
                                           FileCase{"held by another program", State::Unreadable, Cause::Held},
                                           FileCase{"being written by another program", State::Unreadable, Cause::Held},
                                           FileCase{"damaged", State::Unreadable, Cause::Damaged}),
                         [](const auto &testInfo) {
                             // GoogleTest does not accept spaces in test names, so "held by
                             // another program" becomes held_by_another_program.
                             std::string name = testInfo.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// The other readers of an identity give the same answer for a catalogue held by another program: it is no
// proof of being one catalogue, and a copy started beside it parts ways.
TEST_F(CatalogueIdentityTest, ACatalogueAnotherProgramHoldsIsNeverTakenForAnother)
{
    const QString original = catalogue(QStringLiteral("Velloran.vlb"), true);
    const QString copy = programFile(QStringLiteral("Copy.vlb"));
    ASSERT_TRUE(QFile::copy(original, copy));
    const QString id = idOf(original);
    // The starting point: a plain file copy carries the same identity, so the two count as one
    // catalogue while both can be read.
    EXPECT_TRUE(SameCatalogue(original, copy));
    {
        // The inner block limits the hold, so that the original can be opened again after it.
        ExclusiveHolder holder(original);
        ASSERT_TRUE(holder.holding());
        // Tried in both orders, since the held file may be either argument.
        EXPECT_FALSE(SameCatalogue(original, copy));
        EXPECT_FALSE(SameCatalogue(copy, original));
        const QByteArray held = bytes(original);
        Connection cn;
        cn.open(copy);
        // The copy cannot confirm the original's identity while that file is held, so it takes a
        // new one and the result is true.
        EXPECT_TRUE(DataFolderOwner::settleIdentity(cn, {}));
        EXPECT_NE(DataFolderOwner::catalogueId(cn, false), id);
        EXPECT_EQ(bytes(original), held);
    }
    // The original keeps its identity; the change was made in the copy alone.
    EXPECT_EQ(idOf(original), id);
}

} // namespace
} // namespace vl::test
