#pragma once

#include "app/services/reader/kestrune_cli_bridge.h"
#include "platform/async/fakes/fake_clock.h"
#include "tests/support/run_task.h"
#include "tests/support/test_paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace merovin::test {

// Runs the bridge against the real stand-in from the build folder, with a scenario file, its own log
// folder and control socket in a temporary folder.
class ReaderBridgeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        qputenv("KESTRUNE_SCENARIO", scenarioPath().toUtf8());
        qputenv("KESTRUNE_CONTROL_SOCKET", folder_.filePath(QStringLiteral("control.sock")).toUtf8());
        qputenv("KESTRUNE_CLI_LOG", folder_.filePath(QStringLiteral("kestrune_cli.log")).toUtf8());
        writeScenario(R"({"idleReadMs": 100})");
    }

    void TearDown() override
    {
        if (bridge_) {
            runTaskOn(bridge_->dispose());
            drainFor(50);
        }
        bridge_.reset();
        qunsetenv("KESTRUNE_SCENARIO");
        qunsetenv("KESTRUNE_CONTROL_SOCKET");
        qunsetenv("KESTRUNE_CLI_LOG");
    }

    QString scenarioPath() const { return folder_.filePath(QStringLiteral("scenario.json")); }

    void writeScenario(const char* json)
    {
        QFile file(scenarioPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }

    // A bridge on the real clock, or on `clock` when given.
    KestruneCliBridge& makeBridge(Clock* clock = nullptr)
    {
        KestruneCliEnvironment environment;
        environment.clock = clock;
        environment.applicationFolder = binDirectory();
        environment.developmentPaths = false;
        const QString logFolder = folder_.path();
        environment.log.folder = [logFolder] { return logFolder; };
        fakeClock_ = clock;
        bridge_ = std::make_unique<KestruneCliBridge>(std::move(environment));
        return *bridge_;
    }

    QString bridgeLog() const
    {
        QFile file(folder_.filePath(QStringLiteral("kestrune_bridge.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    static void drainFor(int ms) { QTest::qWait(ms); }

    // Drives a task to its end. On a fake clock, time moves in small steps whenever the bridge is not
    // waiting for the tool's ready line, so real replies arrive at about the same fake time they were asked.
    template <typename T>
    T runTaskOn(QCoro::Task<T> task)
    {
        if (!fakeClock_) {
            return runTask(std::move(task));
        }
        bool done = false;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        std::exception_ptr error;
        auto wrapper = [&](QCoro::Task<T> inner) -> QCoro::Task<> {
            try {
                if constexpr (std::is_void_v<T>) {
                    co_await std::move(inner);
                    value.emplace(true);
                } else {
                    value.emplace(co_await std::move(inner));
                }
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        wrapper(std::move(task));
        auto* fake = static_cast<FakeClock*>(fakeClock_);
        for (int round = 0; !done && round < 200'000; ++round) {
            QTest::qWait(1);
            const bool awaitingReady = bridge_ && bridge_->waitingForTool() && !bridge_->commandInProgress();
            if (!done && !awaitingReady) {
                fake->advance(50);
            }
        }
        EXPECT_TRUE(done) << "the task did not finish";
        if (error) {
            std::rethrow_exception(error);
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(*value);
        }
    }

    QTemporaryDir folder_;
    FakeClock fake_;
    std::unique_ptr<KestruneCliBridge> bridge_;
    Clock* fakeClock_ = nullptr;
};

} // namespace merovin::test
