/*
 * Runs the whole start-up sequence against fakes and reads the outcome back from the log files,
 * the window calls, the exit codes and the locale handed to the root view. The fixture's
 * environment points at its fakes, so a test changes a fake or a pointer first and then calls
 * run(), which drives the fake clock until the sequence ends. Time limits therefore pass without
 * real waiting, and a step that never answers is played by awaiting Hang. Tests that start more
 * than once call restart() in between.
 */
#include "app/config/build_info.h"
#include "app/main/startup_sequence.h"
#include "app/services/cloud/firebase_bootstrap.h"
#include "app/services/cloud/firestore_cache_control.h"
#include "app/services/cloud/firestore_cache_guard.h"
#include "app/services/single_instance/fakes/fake_single_instance.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/os/fakes/fake_display_query.h"
#include "platform/os/fakes/fake_window_control.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/hang.h"
#include "tests/support/log_test_support.h"

#include <coroutine>
#include <stdexcept>

namespace merovin {
namespace {

using test::Hang;

// Counts the calls on the cache and can make clearing fail or the probe hang.
class FakeCacheControl final : public FirestoreCacheControl {
public:
    int clears = 0;
    int probes = 0;
    bool probeHangs = false;
    std::optional<std::string> clearError;

    // The count goes up before the throw, so failed clears are counted too. As this is a
    // coroutine, the exception reaches the caller when the task is awaited.
    QCoro::Task<> clearPersistence() override
    {
        ++clears;
        if (clearError) {
            throw std::runtime_error(*clearError);
        }
        co_return;
    }
    QCoro::Task<> readFromCache(const QString& path) override
    {
        EXPECT_EQ(path, QStringLiteral("desktop_cache_probe/probe"));
        // Counted before a possible hang, so this is the number of probes started, not finished.
        ++probes;
        if (probeHangs) {
            co_await Hang{};
        }
    }
    std::optional<QString> lockFile() const override { return std::nullopt; }
};

// Each try either succeeds, fails with a message, or hangs.
class FakeFirebase final : public FirebaseBootstrap {
public:
    enum class Try { succeed, fail, hang };
    std::vector<Try> tries{Try::succeed};
    int attempts = 0;
    bool up = false;
    std::shared_ptr<FakeCacheControl> cache = std::make_shared<FakeCacheControl>();

    QCoro::Task<> initializeApp() override
    {
        // Attempts beyond the end of the list succeed, so a test lists only the ones it cares
        // about. With {fail, succeed} the first call throws and the second brings the app up.
        const Try attempt = attempts < int(tries.size()) ? tries[attempts] : Try::succeed;
        // Moves on before the throw or the hang; otherwise a retry would get the same entry again.
        ++attempts;
        if (attempt == Try::fail) {
            throw std::runtime_error("no network");
        }
        if (attempt == Try::hang) {
            co_await Hang{};
        }
        // Reached only by an attempt that gets through, so after a failure hasApp() stays false.
        up = true;
    }
    void configureFirestore() override {}
    bool hasApp() const override { return up; }
    std::shared_ptr<FirestoreCacheControl> cacheControl() override { return cache; }
};

// A facility whose first-instance test never answers.
class SilentSingleInstance final : public SingleInstanceFacility {
public:
    QCoro::Task<bool> isFirstInstance() override
    {
        co_await Hang{};
        co_return true;
    }
    QCoro::Task<std::optional<QString>> focusRunningInstance() override
    {
        co_await Hang{};
        co_return std::nullopt;
    }
    void setFocusHandler(std::function<void()>) override {}
};

// Sets up a first instance whose steps all succeed; each test then changes only what it is about.
// The environment holds plain pointers to members, so fakes and environment live and die together.
class StartupSequence : public test::LogFolderTest {
protected:
    void SetUp() override
    {
        LogFolderTest::SetUp();
        // Build information is kept outside the fixture, so it is reset before and after each test
        // to keep one test from affecting the next.
        BuildInfo::resetForTesting();
        env_.arguments = {QStringLiteral("a"), QStringLiteral("b")};
        // This verdict is given to the sequence ready-made. The mutex below it is for trying again
        // after a secondInstance verdict.
        env_.verdict = SingleInstanceVerdict::firstInstance;
        env_.mutex = &mutex_;
        env_.facility = &facility_;
        env_.display = &display_;
        env_.window = &window_;
        env_.firebase = &firebase_;
        env_.clock = &clock_;
        env_.pid = 4242;
        // An empty folder, which is why the log test expects MISSING for each installed item.
        env_.installDirectory = root_.path();
        // Reads preferences_ when called, not when set up, so a test can swap in a new store
        // between runs. The closure stays in env_ while its coroutine runs, which keeps the
        // captured pointer valid.
        env_.openPreferences = [this]() -> QCoro::Task<std::shared_ptr<Preferences>> {
            co_return std::shared_ptr<Preferences>(preferences_);
        };
        env_.startVideoBackEnd = [] {};
        // Only records the code and returns, unlike a real exit, so the sequence itself has to
        // stop and report exited.
        env_.exitProcess = [this](int code) { exitCodes_.append(code); };
        env_.runRootView = [this](const StartupLocale& locale) { rootLocale_ = locale; };
    }

    // Hung steps are released and leftover timeouts run out while the fakes they refer to still
    // exist; the base class cleans up last.
    void TearDown() override
    {
        Hang::releaseAll();
        clock_.advance(60'000);
        BuildInfo::resetForTesting();
        LogFolderTest::TearDown();
    }

    // Starts the sequence and moves the fake clock until it ends (at most ten minutes of fake time).
    StartupOutcome run()
    {
        std::optional<StartupOutcome> outcome;
        std::string error;
        // An exception would otherwise stay inside the task unseen. Its text is kept and shown by
        // the expectation below when there is no outcome.
        auto sequence = [&]() -> QCoro::Task<> {
            try {
                outcome = co_await runStartupSequence(env_);
            } catch (const std::exception& e) {
                error = e.what();
            }
        };
        // A QCoro task starts at once and runs to its first real wait, so a sequence that waits
        // for nothing is finished before the loop begins.
        auto task = sequence();
        for (int i = 0; i < 600 && !outcome; ++i) {
            // Steps of one second let time limits run out one after another, each resumed step
            // setting its next timer before the clock moves on.
            clock_.advance(1000);
        }
        // Log lines must be on disk before the tests read the files.
        MerovinLogger::flush();
        EXPECT_TRUE(outcome.has_value()) << error;
        // The fallback only keeps the caller going after the failed expectation above.
        return outcome.value_or(StartupOutcome::exited);
    }

    // Leaves out the first three messages, which come before "App starting".
    QStringList startupMessages() { return messages(lines(QStringLiteral("startup.log"))).mid(3); }

    FakeClock clock_;
    // Keeps answering secondInstance, so a test with that verdict never sees the mutex become free
    // unless it installs another one.
    SingleInstanceMutex mutex_{[] { return SingleInstanceVerdict::secondInstance; }};
    FakeSingleInstance facility_;
    SilentSingleInstance silent_;
    // Roomy enough for the 1180 x 820 window that the tests expect.
    FakeDisplayQuery display_{DisplayInfo{{1920, 1080}, QSizeF(1920, 1040)}};
    FakeWindowControl window_;
    FakeFirebase firebase_;
    std::shared_ptr<MemoryPreferences> preferences_ = std::make_shared<MemoryPreferences>();
    StartupEnvironment env_;
    QList<int> exitCodes_;
    std::optional<StartupLocale> rootLocale_;
};

TEST_F(StartupSequence, LogsEveryStepInOrderToBothLogs)
{
    ASSERT_EQ(run(), StartupOutcome::rootViewRunning);
    const QString engine = engineLibraryFileName();
    // The whole log is compared, so an added, dropped or moved step fails here. The time zone line
    // depends on the machine: entry 11 is taken from the log itself and only its beginning is
    // checked afterwards.
    const QStringList expected{
        QStringLiteral("App starting, args=[a, b]"),
        QStringLiteral("UI binding initialized"),
        QStringLiteral("Video back end initialized"),
        QStringLiteral("Single-instance mutex verdict: firstInstance"),
        QStringLiteral("Install dir: ") + root_.path(),
        QStringLiteral("  ") + engine + QStringLiteral(": MISSING"),
        QStringLiteral("  ") + readerToolFileName() + QStringLiteral(": MISSING"),
        QStringLiteral("  data/: MISSING"),
        QStringLiteral("Checking single instance..."),
        QStringLiteral("Single instance check passed"),
        QStringLiteral("Initializing locale and preferences..."),
        startupMessages().value(11), // the device's zone
        QStringLiteral("Initializing window..."),
        QStringLiteral("Window shown"),
        QStringLiteral("Initializing Firebase..."),
        QStringLiteral("Firebase.initializeApp succeeded"),
        QStringLiteral("Firestore configured"),
        QStringLiteral("Firestore cache kept (previous run did not crash in Firestore)"),
        QStringLiteral("Firestore cache opened"),
        QStringLiteral("Initializing notifications and tray..."),
        QStringLiteral("Startup complete"),
    };
    EXPECT_EQ(startupMessages(), expected);
    EXPECT_TRUE(startupMessages().value(11).startsWith(QStringLiteral("Local timezone set to ")));
    QStringList tagged;
    for (const QString& line : expected) {
        tagged.append(QStringLiteral("[Startup] ") + line);
    }
    // The general log carries the same steps in the same order, each with a tag in front.
    EXPECT_EQ(messages(lines(QStringLiteral("merovin.log"))).mid(3), tagged);

    // Size and title bar are set before "show", so the window does not appear in one shape and
    // jump to another.
    EXPECT_EQ(window_.calls,
              (QStringList{"ensureInitialized", "waitUntilReadyToShow", "setMinimumSize", "setSize", "center",
                           "setTitleBarHidden", "show", "setPreventClose", "setSkipTaskbar", "setResizable"}));
    EXPECT_EQ(window_.currentSize, QSizeF(1180, 820));
    EXPECT_EQ(window_.minimumSize, QSizeF(800, 600));
    // setPreventClose is among the calls above, but without the background preference it passes
    // false.
    EXPECT_FALSE(window_.preventClose);
    EXPECT_TRUE(exitCodes_.isEmpty());
    ASSERT_TRUE(rootLocale_.has_value());
    EXPECT_TRUE(rootLocale_->followsDevice);
    // The marker exists only while the cache is being opened; a finished probe removes it.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("firestore_init_in_progress"))));
}

// Two hung attempts use up 30 and then 15 seconds of fake time, after which start-up carries on
// without Firebase.
TEST_F(StartupSequence, HangingFirebaseFailsTwiceAndStartUpGoesOn)
{
    firebase_.tries = {FakeFirebase::Try::hang, FakeFirebase::Try::hang};
    ASSERT_EQ(run(), StartupOutcome::rootViewRunning);
    const QStringList steps = startupMessages();
    const auto at = steps.indexOf(QStringLiteral("Initializing Firebase..."));
    ASSERT_GE(at, 0);
    // Four neighbouring lines are compared, which also proves that no Firestore step is logged
    // between the second failure and the tray.
    EXPECT_EQ(steps.mid(at, 4),
              (QStringList{QStringLiteral("Initializing Firebase..."),
                           QStringLiteral("Firebase init FAILED: Firebase.initializeApp hung for 30s"),
                           QStringLiteral("Firebase retry also FAILED: Firebase.initializeApp hung for 15s"),
                           QStringLiteral("Initializing notifications and tray...")}));
    EXPECT_EQ(firebase_.cache->probes, 0); // no cache guard without Firebase
    EXPECT_TRUE(rootLocale_.has_value());
}

TEST_F(StartupSequence, FirebaseRecoversOnTheRetry)
{
    firebase_.tries = {FakeFirebase::Try::fail, FakeFirebase::Try::succeed};
    run();
    const QStringList steps = startupMessages();
    EXPECT_TRUE(steps.contains(QStringLiteral("Firebase init FAILED: no network")));
    EXPECT_TRUE(steps.contains(QStringLiteral("Firebase recovered on retry")));
    // A success on the retry leads into the same cache steps as one on the first attempt.
    EXPECT_TRUE(steps.contains(QStringLiteral("Firestore cache kept (previous run did not crash in Firestore)")));
}

// The marker file is how one run tells the next that it died while opening the cache.
TEST_F(StartupSequence, MarkerLeftBehindClearsTheCacheBeforeTheProbe)
{
    // The folder is not there until a run creates it, and arm() needs it to leave the marker a
    // crashed run would have left.
    QDir().mkpath(folder());
    FirestoreCacheGuard::inDirectory(folder()).arm();
    firebase_.cache->probeHangs = true;
    // The outcome still arrives although the probe hangs, so start-up does not wait for it without
    // limit.
    run();
    const QStringList steps = startupMessages();
    EXPECT_TRUE(steps.contains(QStringLiteral("Firestore cache cleared (previous run crashed in Firestore)")));
    EXPECT_FALSE(steps.contains(QStringLiteral("Firestore cache opened")));
    EXPECT_EQ(firebase_.cache->clears, 1);
    // The probe has not come back: the marker stays for the next start to see.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("firestore_init_in_progress"))));
}

// Goes through two kinds of failure: an ordinary one, quoted with its reason, and a cache held by
// another process, which gets a message of its own.
TEST_F(StartupSequence, AFailingClearKeepsTheCacheWithItsReason)
{
    QDir().mkpath(folder());
    FirestoreCacheGuard::inDirectory(folder()).arm();
    firebase_.cache->clearError = "disk full";
    run();
    EXPECT_TRUE(startupMessages().contains(QStringLiteral(
        "Firestore cache kept (previous run crashed in Firestore; clearPersistence failed: disk full)")));
    // The exception carries text only, so the "errno 32" in the expected line is worked out from
    // the wording.
    firebase_.cache->clearError = "The process cannot access the file because it is being used by another process";
    // The first run has removed its marker, so it must be set again for the second to attempt a
    // clear.
    FirestoreCacheGuard::inDirectory(folder()).arm();
    restart();
    run();
    EXPECT_TRUE(startupMessages().contains(QStringLiteral(
        "Firestore cache kept (previous run crashed in Firestore, but the cache is in use — errno 32; will retry on the "
        "next start): The process cannot access the file because it is being used by another process")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("firestore_init_in_progress"))));
}

TEST_F(StartupSequence, FailedDisplayQueryAndWindowErrorsAreLoggedAndStartUpGoesOn)
{
    // Without a display the preferred 1180 x 820 is used as it stands.
    display_ = FakeDisplayQuery::failing("no screen");
    window_.failOn = QStringLiteral("show");
    ASSERT_EQ(run(), StartupOutcome::rootViewRunning);
    const QStringList steps = startupMessages();
    EXPECT_TRUE(steps.contains(QStringLiteral("Could not query primary display, using preferred size: no screen")));
    EXPECT_TRUE(steps.contains(QStringLiteral("Window init error: show failed")));
    EXPECT_FALSE(steps.contains(QStringLiteral("Window shown")));
    EXPECT_EQ(window_.currentSize, QSizeF(1180, 820));
    // The error at "show" skips the window calls that follow it, while the size set earlier
    // remains.
    EXPECT_FALSE(window_.calls.contains(QStringLiteral("setPreventClose")));
}

TEST_F(StartupSequence, PreventsCloseWhenRunningInTheBackground)
{
    // Has to be stored before run(), as the preference is read during start-up.
    preferences_->setNow(QStringLiteral("runInBackgroundWhenClosed"), true);
    run();
    EXPECT_TRUE(window_.preventClose);
}

TEST_F(StartupSequence, StoredLocaleFixesTheLanguage)
{
    // Only a stored language the app knows fixes the locale. "system", no entry and the unknown
    // "xx-YY" all leave the device in charge.
    struct Case {
        std::optional<QString> stored;
        bool followsDevice;
    } cases[] = {{QStringLiteral("de"), false},
                 {QStringLiteral("system"), true},
                 {std::nullopt, true},
                 {QStringLiteral("xx-YY"), true}};
    for (const auto& c : cases) {
        restart();
        // A new store per row, or the third row would still find the locale stored by the second.
        preferences_ = std::make_shared<MemoryPreferences>();
        if (c.stored) {
            preferences_->setNow(QStringLiteral("locale"), *c.stored);
        }
        // Cleared so that a run which never reaches the root view cannot pass on the previous
        // row's result.
        rootLocale_.reset();
        run();
        ASSERT_TRUE(rootLocale_.has_value());
        EXPECT_EQ(rootLocale_->followsDevice, c.followsDevice) << c.stored.value_or(QStringLiteral("-")).toStdString();
        if (!c.followsDevice) {
            EXPECT_EQ(rootLocale_->locale.language, QStringLiteral("de"));
        }
    }
}

// The mutex verdict says first, but the facility disagrees: the second check alone is enough to
// end the start.
TEST_F(StartupSequence, AnotherRegisteredInstanceEndsTheSecondCheck)
{
    facility_.firstInstance = false;
    ASSERT_EQ(run(), StartupOutcome::exited);
    EXPECT_EQ(exitCodes_, QList<int>{0});
    EXPECT_EQ(facility_.focusRequests, 1);
    EXPECT_EQ(startupMessages().last(), QStringLiteral("Another instance detected — exiting"));
    // The check comes before any window work, so the user sees no second window flash up.
    EXPECT_TRUE(window_.calls.isEmpty());
    EXPECT_FALSE(rootLocale_.has_value());
}

TEST_F(StartupSequence, SilentFacilityCountsAsFirstAfterFiveSeconds)
{
    // Neither of its calls answers, so only the time limit can move the sequence on, and it
    // decides in favour of starting.
    env_.facility = &silent_;
    ASSERT_EQ(run(), StartupOutcome::rootViewRunning);
    EXPECT_TRUE(startupMessages().contains(QStringLiteral("Single instance check timed out — proceeding as first")));
}

// Opening the log for a new run moves the old one to startup.1.log. A second instance must not do
// that to the running one, so it adds its lines to the existing file.
TEST_F(StartupSequence, SecondInstanceHandsOffAndLeavesWithoutOpeningTheLogs)
{
    StartupLog::init({});
    StartupLog::write(QStringLiteral("first instance line"));
    restart();
    env_.verdict = SingleInstanceVerdict::secondInstance;
    facility_.firstInstance = false;
    ASSERT_EQ(run(), StartupOutcome::exited);
    EXPECT_EQ(exitCodes_, QList<int>{0});
    // Skips one leading message; the first instance's line is still there, with the new lines
    // after it.
    EXPECT_EQ(messages(lines(QStringLiteral("startup.log"))).mid(1),
              (QStringList{QStringLiteral("first instance line"),
                           QStringLiteral("Single-instance mutex verdict: secondInstance (pid 4242) — activating the "
                                          "running instance"),
                           QStringLiteral("Running instance activated — exiting")}));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("startup.1.log"))));
}

TEST_F(StartupSequence, SecondInstanceWaitsForThePreviousOneToExit)
{
    env_.verdict = SingleInstanceVerdict::secondInstance;
    // One refusal is set for the hand-off; the regular check later in the same run has to pass for
    // the root view to appear.
    facility_.answers = {false};
    facility_.focusReason = QStringLiteral("closing");
    int tries = 0;
    // Answers secondInstance on tries 1 to 4 and firstInstance on the fifth, well within the ten
    // seconds allowed.
    SingleInstanceMutex freeing(
        [&] { return ++tries < 5 ? SingleInstanceVerdict::secondInstance : SingleInstanceVerdict::firstInstance; });
    env_.mutex = &freeing;
    ASSERT_EQ(run(), StartupOutcome::rootViewRunning);
    // The waiting was logged to the old file. Once this process became the first instance it
    // opened its own log, which moved those lines to startup.1.log.
    const QStringList previous = messages(lines(QStringLiteral("startup.1.log")));
    EXPECT_EQ(
        previous.mid(previous.size() - 2),
        (QStringList{QStringLiteral("Running instance did not answer (closing) — waiting up to 10 s for it to exit"),
                     QStringLiteral("Previous instance has exited — starting as firstInstance")}));
    EXPECT_TRUE(startupMessages().contains(QStringLiteral("Single-instance mutex verdict: firstInstance")));
}

// Here both the facility and the mutex stay unhelpful, so the sequence gives up without starting.
TEST_F(StartupSequence, SecondInstanceLeavesWhenThePreviousOneStaysForTenSeconds)
{
    env_.verdict = SingleInstanceVerdict::secondInstance;
    env_.facility = &silent_;
    const qint64 started = clock_.monotonicMs();
    ASSERT_EQ(run(), StartupOutcome::exited);
    EXPECT_EQ(exitCodes_, QList<int>{0});
    // Leaves 6 seconds on top of the 10-second wait for giving up on the silent facility and for
    // the one-second clock steps.
    EXPECT_LE(clock_.monotonicMs() - started, 16'000);
    const QStringList appended = messages(lines(QStringLiteral("startup.log")));
    EXPECT_EQ(appended.mid(1), (QStringList{QStringLiteral("Running instance did not answer (no running instance holds "
                                                           "the pid file) — waiting up to 10 s for it to exit"),
                                            QStringLiteral("Previous instance is still running — exiting")}));
}

// A file in use is recognised by the code, by the wording or by a number inside the text; any one
// of them is enough.
TEST(FirestoreCacheGuardRules, RecognisesFilesInUse)
{
    // 32 and 33 are the Windows codes for sharing and lock violations, and count even without a
    // message.
    EXPECT_TRUE(FirestoreCacheGuard::isFileInUseError(QString(), 32));
    EXPECT_TRUE(FirestoreCacheGuard::isFileInUseError(QString(), 33));
    EXPECT_TRUE(FirestoreCacheGuard::isFileInUseError(QStringLiteral("OS Error: Sharing violation")));
    EXPECT_TRUE(FirestoreCacheGuard::isFileInUseError(QStringLiteral("FileSystemException (OS Error, errno = 33)")));
    EXPECT_FALSE(FirestoreCacheGuard::isFileInUseError(QStringLiteral("disk full"), 28));
    // A lock file that does not exist is held by nobody.
    EXPECT_FALSE(FirestoreCacheGuard::isHeldByAnotherProcess(QStringLiteral("/nonexistent/LOCK")));
}

} // namespace
} // namespace merovin
