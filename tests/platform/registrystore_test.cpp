/*
 * Exercises a file-backed registry store through typed values, strings, keys and two scopes. The
 * fixture gives each test a new store on two files inside its own temporary directory, so no test
 * sees another's keys. A test writes through the store and reads back through the same object, so
 * it checks the store's answers and not the bytes in the file.
 */
#include "platform/settings/registrystore.h"

#include "support/qtprinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using vl::RegistryScope;
using vl::RegistryStore;
using vl::RegistryValue;

namespace {

class RegistryStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Has to stay declared after dir, because its initializers call dir.filePath. The user and
    // machine folders are not made here, so a first write succeeds only if the store makes them.
    RegistryStore store{dir.filePath(QStringLiteral("user/registry.ini")),
                        dir.filePath(QStringLiteral("machine/registry.ini"))};
    const RegistryScope user = RegistryScope::CurrentUser;
};

TEST_F(RegistryStoreTest, ValuesRoundTripWithTheirTypes)
{
    const QString key = QStringLiteral("SOFTWARE\\Maker\\Program");
    // The explicit lengths keep the zero bytes: without the 4, "a\0b\0" would end after "a".
    const QList<RegistryValue> values = {
        {1, QByteArray("  text with \"quotes\", = and trailing blanks  ")},
        {2, QByteArray("%TEMP%\\x")},
        {7, QByteArray("a\0b\0", 4)},
        {4, QByteArray("\x2a\x00\x00\x80", 4)},
        {3, QByteArray("\x01\x02\x03", 3)},
        {5, QByteArray("\x00\x00\x01\x00", 4)},
    };
    for (int i = 0; i < values.size(); ++i)
        ASSERT_TRUE(store.setTypedValue(user, key, QStringLiteral("v%1").arg(i), values.at(i)));
    for (int i = 0; i < values.size(); ++i) {
        // Written as "v0" and read as "V0" under a lower-cased key, so both lookups must ignore
        // case.
        const auto back = store.typedValue(user, key.toLower(), QStringLiteral("V%1").arg(i));
        ASSERT_TRUE(back.has_value()) << i;
        EXPECT_EQ(back->type, values.at(i).type) << i;
        EXPECT_EQ(back->data, values.at(i).data) << i;
    }
}

TEST_F(RegistryStoreTest, NamesThatTheFileSyntaxWouldMisread)
{
    const QString key = QStringLiteral("Software\\A]B");
    const QStringList names = {
        QString(),           QStringLiteral("a=b"), QStringLiteral(";c"), QStringLiteral("[d"), QStringLiteral(" e "),
        QStringLiteral("@"), QStringLiteral("100%")};
    for (const QString &n : names)
        ASSERT_TRUE(store.setValue(user, key, n, QStringLiteral("value of ") + n));
    for (const QString &n : names)
        EXPECT_EQ(store.value(user, key, n), QStringLiteral("value of ") + n) << n;
    // The list is unsorted ("a=b" stands before ";c"), so this also demands the order of writing.
    EXPECT_EQ(store.valueNames(user, key), names);
}

TEST_F(RegistryStoreTest, KeysFormATree)
{
    // No createKey comes first: setting a value must make the key and its parents.
    ASSERT_TRUE(store.setValue(user, QStringLiteral("Software\\Maker\\One"), QStringLiteral("x"), QStringLiteral("1")));
    ASSERT_TRUE(store.createKey(user, QStringLiteral("Software\\Maker\\Two\\Deep")));
    EXPECT_TRUE(store.keyExists(user, QStringLiteral("software\\maker")));
    EXPECT_FALSE(store.keyExists(user, QStringLiteral("Software\\Other")));
    EXPECT_EQ(store.subKeys(user, QStringLiteral("Software\\Maker")),
              (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    // A key with subkeys is refused; a leaf goes, with its values.
    EXPECT_FALSE(store.deleteKey(user, QStringLiteral("Software\\Maker\\Two")));
    // Deep has to go first; only then is Two a leaf that the next call can delete.
    EXPECT_TRUE(store.deleteKey(user, QStringLiteral("Software\\Maker\\Two\\Deep")));
    EXPECT_TRUE(store.deleteKey(user, QStringLiteral("Software\\Maker\\Two")));
    EXPECT_TRUE(store.deleteValue(user, QStringLiteral("Software\\Maker\\One"), QStringLiteral("X")));
    EXPECT_FALSE(store.deleteValue(user, QStringLiteral("Software\\Maker\\One"), QStringLiteral("X")));
    EXPECT_FALSE(store.value(user, QStringLiteral("Software\\Maker\\One"), QStringLiteral("x")).has_value());
}

TEST_F(RegistryStoreTest, ScopesAreSeparateAndAnUnwritableOneFailsQuietly)
{
    ASSERT_TRUE(store.setValue(user, QStringLiteral("K"), QStringLiteral("n"), QStringLiteral("u")));
    EXPECT_FALSE(store.value(RegistryScope::LocalMachine, QStringLiteral("K"), QStringLiteral("n")).has_value());

    // A machine file in a place that cannot be written (a path through a plain file).
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    // A plain file cannot hold entries, so the path below it fails even for root, which permission
    // bits would not stop.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    RegistryStore locked(dir.filePath(QStringLiteral("u.ini")), dir.filePath(QStringLiteral("blocker/registry.ini")));
    EXPECT_FALSE(
        locked.setValue(RegistryScope::LocalMachine, QStringLiteral("K"), QStringLiteral("n"), QStringLiteral("v")));
    EXPECT_FALSE(locked.createKey(RegistryScope::LocalMachine, QStringLiteral("K")));
}

} // namespace
