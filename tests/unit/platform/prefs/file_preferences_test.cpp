/*
 * Exercises the preference stores against real files, with a new FilePreferences on the same path
 * standing in for a restart. The file tests cover value kinds, replacement of the file on a write,
 * its permissions, failed writes and content that cannot be read. Several look at the file
 * directly, through its inode number, mode or raw bytes, because the store's own getters answer
 * from memory. The last two tests use MemoryPreferences, for simulated write failures and as the
 * installed process-wide store.
 */
#include "platform/prefs/file_preferences.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace merovin {
namespace {

// A file that cannot be opened gives empty bytes, so a comparison with expected content fails
// instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Does not create folders, so the parent must exist already. A failed assertion here leaves this
// helper and not the calling test.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class FilePreferencesTest : public ::testing::Test {
protected:
    // The temporary folder starts without "nested", so a first write through the store has to
    // create it. Tests that write raw bytes first create it themselves.
    QString path() const { return dir_.filePath("nested/prefs.json"); }
    QTemporaryDir dir_;
};

TEST_F(FilePreferencesTest, KindsStayApartAcrossAReload)
{
    {
        // The inner scope destroys this store, so the values checked below can come from nowhere
        // but the file.
        FilePreferences prefs(path());
        prefs.setNow("flag", true);
        prefs.setNow("count", qint64(30));
        prefs.setNow("ratio", 30.0);
        prefs.setNow("big", qint64(9'007'199'254'740'993)); // not exact as a double
        prefs.setNow("name", QStringLiteral("Žiga \"quoted\""));
        prefs.setNow("numberText", QStringLiteral("30"));
        prefs.setNow("ids", QStringList{"a", "", "c"});
        prefs.setNow("empty", QStringList{});
    }
    FilePreferences prefs(path());
    EXPECT_EQ(prefs.getBool("flag"), true);
    EXPECT_EQ(prefs.getInt("count"), 30);
    // An integer 30 and a double 30.0 are equal as numbers, yet each getter answers for its own
    // kind alone, even after the file has been read back.
    EXPECT_EQ(prefs.getDouble("count"), std::nullopt);
    EXPECT_EQ(prefs.getDouble("ratio"), 30.0);
    EXPECT_EQ(prefs.getInt("ratio"), std::nullopt);
    // This is 2^53 + 1. Passing through a double would round it to 9007199254740992, so the reader
    // has to keep integers as integers.
    EXPECT_EQ(prefs.getInt("big"), 9'007'199'254'740'993);
    EXPECT_EQ(prefs.getString("name"), QStringLiteral("Žiga \"quoted\""));
    EXPECT_EQ(prefs.getString("numberText"), QStringLiteral("30"));
    EXPECT_EQ(prefs.getInt("numberText"), std::nullopt);
    EXPECT_EQ(prefs.getStringList("ids"), (QStringList{"a", "", "c"}));
    EXPECT_EQ(prefs.getString("ids"), std::nullopt);
    // A stored empty list is a value of its own, unlike a missing key, which gives nullopt.
    EXPECT_EQ(prefs.getStringList("empty"), QStringList{});
    EXPECT_EQ(prefs.getBool("missing"), std::nullopt);
    EXPECT_EQ(prefs.keys().size(), 8);
}

TEST_F(FilePreferencesTest, RemoveAndOverwriteReachTheFile)
{
    FilePreferences prefs(path());
    QCoro::waitFor(prefs.setString("k", "v"));
    QCoro::waitFor(prefs.setInt("k", 5)); // a key may change kind
    QCoro::waitFor(prefs.setBool("gone", true));
    QCoro::waitFor(prefs.remove("gone"));
    // Removing an absent key has to finish without an exception.
    QCoro::waitFor(prefs.remove("never-there"));
    EXPECT_FALSE(prefs.contains("gone"));

    // Opened while the first store is still alive, so the data must be on disk when the awaited
    // tasks finish and not when the store is destroyed.
    FilePreferences again(path());
    EXPECT_EQ(again.getInt("k"), 5);
    EXPECT_FALSE(again.contains("gone"));
}

TEST_F(FilePreferencesTest, AValueStoredAgainUnchangedLeavesTheFileAlone)
{
    // Every write replaces the file by a new one (and waits for the disk): the same value again writes nothing.
    const auto inode = [&] {
        // Inode 0 stands for a file that could not be examined. The assertion after the first
        // writes rules it out, so two failures cannot pass as an unchanged file.
        struct stat info {};
        return ::stat(QFile::encodeName(path()).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    FilePreferences prefs(path());
    prefs.setNow("locale", QStringLiteral("system"));
    prefs.setNow("count", qint64(3));
    const ino_t written = inode();
    ASSERT_NE(written, ino_t(0));
    // Held open, so that a replacement cannot take its number.
    QFile held(path());
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    prefs.setNow("locale", QStringLiteral("system"));
    prefs.setNow("count", qint64(3));
    EXPECT_EQ(inode(), written);

    // A new key, a new kind or a new value is written, even when it equals a kind's default.
    prefs.setNow("flag", false);
    EXPECT_NE(inode(), written);
    const ino_t withFlag = inode();
    // 3 and 3.0 compare equal as numbers, so the unchanged check must look at the kind as well as
    // the value.
    prefs.setNow("count", 3.0);
    EXPECT_NE(inode(), withFlag);
    FilePreferences again(path());
    EXPECT_EQ(again.getBool("flag"), false);
    EXPECT_EQ(again.getDouble("count"), 3.0);
    EXPECT_EQ(again.getString("locale"), QStringLiteral("system"));
}

TEST_F(FilePreferencesTest, TheFileIsReadableByItsOwnerOnly)
{
    // The mask drops the file type bits and keeps the permissions. A failed stat gives 0, which
    // cannot equal 0600.
    const auto mode = [&] {
        struct stat info {};
        return ::stat(QFile::encodeName(path()).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
    };
    FilePreferences prefs(path());
    prefs.setNow("a", qint64(1));
    EXPECT_EQ(mode(), 0600U);
    // A file an older version left readable by others is tightened at the next write.
    ::chmod(QFile::encodeName(path()).constData(), 0644);
    prefs.setNow("b", qint64(2));
    EXPECT_EQ(mode(), 0600U);
}

TEST_F(FilePreferencesTest, ReloadPicksUpTheFileOnDisk)
{
    FilePreferences prefs(path());
    prefs.setNow("a", qint64(1));
    FilePreferences other(path());
    // This store read "a" when it was constructed, so its write puts both keys in the file. The
    // first store goes on answering from memory until it reloads, and then still finds "a".
    other.setNow("b", QStringLiteral("x"));
    EXPECT_FALSE(prefs.contains("b"));
    QCoro::waitFor(prefs.reload());
    EXPECT_EQ(prefs.getString("b"), QStringLiteral("x"));
    EXPECT_EQ(prefs.getInt("a"), 1);
}

TEST_F(FilePreferencesTest, CrashMidWriteLeavesTheOldFile)
{
    {
        FilePreferences prefs(path());
        prefs.setNow("kept", QStringLiteral("old"));
    }
    const QByteArray before = readAll(path());

    // A writer that died mid-write: its half-written temporary file is left next to the real one.
    writeRaw(path() + ".XyZ123", QByteArray("{\"kept\": \"ne"));
    {
        // QSaveFile collects its data in a temporary file and puts it in place on commit().
        // Destroyed without a commit, it leaves the target as it was.
        QSaveFile abandoned(path());
        ASSERT_TRUE(abandoned.open(QIODevice::WriteOnly));
        abandoned.write("{\"kept\": \"half");
        // Never committed: destroyed like a process that stops here.
    }
    EXPECT_EQ(readAll(path()), before);

    FilePreferences prefs(path());
    EXPECT_EQ(prefs.getString("kept"), QStringLiteral("old"));
    // A write after the interrupted ones must work and still carry the old key. The fresh store in
    // the next line checks that on disk.
    prefs.setNow("next", true);
    EXPECT_EQ(FilePreferences(path()).getString("kept"), QStringLiteral("old"));
}

TEST_F(FilePreferencesTest, FailedWriteKeepsMemoryAndFileAsTheyWere)
{
    FilePreferences prefs(path());
    prefs.setNow("a", qint64(1));
    // JSON has no way to write NaN, so the value is refused, and the key must not stay behind in
    // memory either.
    EXPECT_THROW(prefs.setNow("nan", std::nan("")), PreferencesError);
    EXPECT_FALSE(prefs.contains("nan"));

    // The file's place taken by a folder: every write fails and memory keeps the earlier value.
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_THROW(prefs.setNow("a", qint64(2)), PreferencesError);
    EXPECT_THROW(prefs.removeNow("a"), PreferencesError);
    // Still the value from before both failed calls: neither the new 2 nor the removal may reach
    // memory when the write fails.
    EXPECT_EQ(prefs.getInt("a"), 1);
}

TEST_F(FilePreferencesTest, UnreadableFileIsKeptAsideAndUnknownKindsSkipped)
{
    QDir().mkpath(dir_.filePath("nested"));
    writeRaw(path(), "{not json");
    // Constructing the store is enough to save the broken bytes under the ".unreadable" name. It
    // then starts without keys and does not throw.
    FilePreferences broken(path());
    EXPECT_TRUE(broken.keys().isEmpty());
    EXPECT_EQ(readAll(path() + ".unreadable"), QByteArray("{not json"));

    writeRaw(path(), R"({"ok": 1, "obj": {"a": 1}, "nul": null, "mixed": ["a", 1], "huge": 18446744073709551615})");
    // One odd entry does not spoil the rest. Objects, null and lists with a non-string are
    // skipped, and so is 18446744073709551615, which is above the qint64 maximum of
    // 9223372036854775807.
    FilePreferences partial(path());
    EXPECT_EQ(partial.keys(), QStringList{"ok"});
}

// Warnings of the preferences' log area, while it lives.
class PreferencesLogCapture {
public:
    // The list is shared by all instances and cleared here, so captures must not overlap. While
    // one lives, messages of other categories are swallowed.
    PreferencesLogCapture()
    {
        messages().clear();
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            // The category pointer may be null, so it is tested before it is compared.
            if (context.category && QByteArrayView(context.category) == "merovin.prefs") {
                messages().append(text);
            }
        });
    }
    ~PreferencesLogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& messages()
    {
        // Static because a message handler is a plain function pointer: the lambda can capture
        // nothing and has to reach the list without an object.
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler previous_ = nullptr;
};

TEST_F(FilePreferencesTest, AFileThatCannotBeReadStartsWithDefaultsAndIsNeverOverwritten)
{
    QDir().mkpath(dir_.filePath("nested"));
    const QByteArray native = QFile::encodeName(path());
    struct Case {
        const char* what;
        std::function<bool()> make; // false: the case cannot be set up here
        std::function<bool()> untouched;
    };
    const Case cases[] = {
        {"a folder", [&] { return QDir().mkpath(path()); }, [&] { return QFileInfo(path()).isDir(); }},
        {"a pipe", [&] { return ::mkfifo(native.constData(), 0600) == 0; },
         [&] {
             struct stat info {};
             return ::stat(native.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
         }},
        {"a file without read permission",
         [&] {
             // Mode 0200 allows writing but not reading. The superuser can read it all the same,
             // so access() decides whether the case holds here.
             writeRaw(path(), R"({"kept": true})");
             return ::chmod(native.constData(), 0200) == 0 && ::access(native.constData(), R_OK) != 0;
         },
         [&] {
             ::chmod(native.constData(), 0600);
             // Works because the mode was restored just before. Otherwise readAll would return
             // empty bytes for an intact file.
             return readAll(path()) == R"({"kept": true})";
         }},
    };
    for (const Case& c : cases) {
        // QFile::remove clears a file or pipe but not a folder, which the next line handles.
        // Without both, what one case left would block the next.
        QFile::remove(path());
        QDir(path()).removeRecursively();
        if (!c.make()) {
            continue; // e.g. permissions do not hold for the superuser
        }
        // Has to be installed before the store is constructed, as the warning is expected during
        // construction.
        PreferencesLogCapture log;
        std::unique_ptr<FilePreferences> prefs;
        ASSERT_NO_THROW(prefs = std::make_unique<FilePreferences>(path())) << c.what;
        EXPECT_TRUE(prefs->keys().isEmpty()) << c.what;
        EXPECT_FALSE(PreferencesLogCapture::messages().isEmpty()) << c.what;
        // A store that could not read its file must refuse to write, since a write would replace
        // content it never saw.
        EXPECT_THROW(prefs->setNow("next", true), PreferencesError) << c.what;
        EXPECT_FALSE(prefs->contains("next")) << c.what;
        EXPECT_TRUE(c.untouched()) << c.what;
    }
}

TEST(MemoryPreferencesTest, FailingStoreRaisesAndKeepsValues)
{
    MemoryPreferences prefs({{"a", PreferenceValue(true)}});
    prefs.setFailWrites(true);
    EXPECT_THROW(prefs.setNow("a", false), PreferencesError);
    EXPECT_EQ(prefs.getBool("a"), true);
    prefs.setFailWrites(false);
    prefs.setNow("a", qint64(3));
    EXPECT_EQ(prefs.getBool("a"), std::nullopt);
    EXPECT_EQ(prefs.getInt("a"), 3);
    // Counts writes that succeeded: the refused one is left out, so one remains.
    EXPECT_EQ(prefs.writeCount(), 1);
}

TEST(PreferencesStoreTest, InstalledStoreIsTheProcessWideOne)
{
    auto fake = std::make_shared<MemoryPreferences>();
    PreferencesStore::setInstance(fake);
    EXPECT_EQ(QCoro::waitFor(PreferencesStore::open()).get(), fake.get());
    // Takes the fake out again, so tests that run later in this process do not get it.
    PreferencesStore::setInstance(nullptr);
    EXPECT_TRUE(PreferencesStore::defaultFilePath().endsWith("/preferences.json"));
}

} // namespace
} // namespace merovin
