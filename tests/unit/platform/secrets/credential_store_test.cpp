/*
 * Runs the credential stores against temporary files, the system keychain and an in-memory fake.
 * The file store is checked for what survives a reopening, for the mode of its file, for how it
 * fails on damaged content and for the order of changes that overlap. The provider tests share one
 * process-wide instance, so they set it to null to keep one test's store from reaching the next.
 */
#include "platform/secrets/credential_store_provider.h"
#include "platform/secrets/fakes/memory_credential_store.h"
#include "platform/secrets/file_credential_store.h"
#include "platform/secrets/keychain_credential_store.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace merovin {
namespace {

// Gives the permission bits alone, since st_mode also carries the file type: 0100600 becomes 0600.
// A failed stat gives -1, which no mode can equal, so a missing file fails the comparison.
int fileMode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

TEST(FileCredentialStoreTest, RoundTripsWithOwnerOnlyMode)
{
    QTemporaryDir dir;
    // Nothing here creates the config folder, so the first write has to.
    const QString path = dir.filePath("config/credentials.json");
    FileCredentialStore store(path);
    EXPECT_EQ(QCoro::waitFor(store.read("refreshToken")), std::nullopt);

    QCoro::waitFor(store.write("refreshToken", "s3cr3t \"ž\""));
    QCoro::waitFor(store.write("other", "x"));
    EXPECT_EQ(fileMode(path), 0600);

    // A second store on the same path can know the value only from the file. The removal made
    // through it must then show in the first store, which therefore may not answer from an old
    // copy.
    FileCredentialStore reopened(path);
    EXPECT_EQ(QCoro::waitFor(reopened.read("refreshToken")), QStringLiteral("s3cr3t \"ž\""));
    QCoro::waitFor(reopened.remove("refreshToken"));
    // Removing a name that was never stored must pass without an error.
    QCoro::waitFor(reopened.remove("never-stored"));
    EXPECT_EQ(QCoro::waitFor(store.read("refreshToken")), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(store.read("other")), QStringLiteral("x"));
    EXPECT_EQ(fileMode(path), 0600); // still owner-only after a rewrite
}

TEST(FileCredentialStoreTest, LooseModeOfAnOlderFileIsTightened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("credentials.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{}");
    file.close();
    ASSERT_TRUE(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    FileCredentialStore(path).writeNow("k", "v");
    EXPECT_EQ(fileMode(path), 0600);
}

TEST(FileCredentialStoreTest, DamagedFileFailsWithoutShowingItsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("credentials.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The JSON breaks off inside the string, so parsing fails with the secret in the input; the
    // error text must not quote it.
    file.write("{\"token\": \"leaked-secret");
    file.close();
    FileCredentialStore store(path);
    try {
        store.readNow("token");
        FAIL() << "expected a CredentialError";
    } catch (const CredentialError& error) {
        EXPECT_EQ(std::string(error.what()).find("leaked-secret"), std::string::npos);
    }
    EXPECT_THROW(store.writeNow("token", "new"), CredentialError); // the damaged file is not overwritten
    // The awaited calls fail on the store's worker and throw where they are awaited.
    EXPECT_THROW(test::runTask(store.write("token", "new")), CredentialError);
    EXPECT_THROW(test::runTask(store.read("token")), CredentialError);
}

TEST(FileCredentialStoreTest, ChangesAskedWithoutWaitingApplyInTheirOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("credentials.json");
    FileCredentialStore store(path);
    // A QCoro task starts when it is called, so these four changes are under way in this order
    // before any is awaited. Were the removal to run last, the token would be gone.
    QCoro::Task<> first = store.write("token", "first");
    QCoro::Task<> removal = store.remove("token");
    QCoro::Task<> last = store.write("token", "last");
    QCoro::Task<> other = store.write("other", "kept");
    EXPECT_EQ(store.readNow("token"), QStringLiteral("last")); // waits for what was asked before it
    test::runTask(std::move(first));
    test::runTask(std::move(removal));
    test::runTask(std::move(last));
    test::runTask(std::move(other));
    EXPECT_EQ(test::runTask(store.read("token")), QStringLiteral("last"));
    EXPECT_EQ(FileCredentialStore(path).readNow("other"), QStringLiteral("kept"));
}

TEST(KeychainCredentialStoreTest, ProbeAnswersWithinItsLimit)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The answer depends on the machine's keychain and is dropped; only the time counts. The bound
    // of 5 s leaves slack above the 1.5 s limit for a slow machine.
    QCoro::waitFor(KeychainCredentialStore::answers("merovin-test-probe", 1'500));
    EXPECT_LT(elapsed.elapsed(), 5'000);
}

TEST(CredentialStoreProviderTest, InstalledFakeIsUsed)
{
    auto fake = std::make_shared<MemoryCredentialStore>();
    CredentialStoreProvider::setInstance(fake);
    auto store = QCoro::waitFor(CredentialStoreProvider::open());
    EXPECT_EQ(store.get(), fake.get());
    QCoro::waitFor(store->write("k", "v"));
    EXPECT_EQ(fake->secrets.value("k"), "v");
    // Takes the fake out again, or later tests in this process would be handed it.
    CredentialStoreProvider::setInstance(nullptr);
    EXPECT_TRUE(CredentialStoreProvider::fallbackFilePath().endsWith("/credentials.json"));
}

TEST(CredentialStoreProviderTest, TheStoreChosenAtTheFirstOpeningIsKeptForTheNext)
{
    // Starts with no instance installed, so the first opening has to choose a store itself.
    CredentialStoreProvider::setInstance(nullptr);
    const std::shared_ptr<CredentialStore> first = QCoro::waitFor(CredentialStoreProvider::open());
    const std::shared_ptr<CredentialStore> second = QCoro::waitFor(CredentialStoreProvider::open());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    CredentialStoreProvider::setInstance(nullptr);
}

} // namespace
} // namespace merovin
