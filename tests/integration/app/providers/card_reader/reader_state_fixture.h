#pragma once

#include "app/providers/card_reader_provider.h"
#include "app/services/merovin_logger.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/test_paths.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace merovin::test {

// The signed-in account as the holder reads it; tells the holder when it changes.
class AccountStub : public QObject {
    Q_OBJECT
public:
    ReaderAccountInputs inputs;
    void change() { emit changed(); }
signals:
    void changed();
};

// The reader state holder on a fake clock over a bridge on the real clock, against the real stand-in with
// a scenario file, its own log folder and control socket. The holder's waits pass as the test pumps.
class ReaderStateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        qputenv("KESTRUNE_SCENARIO", folder_.filePath(QStringLiteral("scenario.json")).toUtf8());
        qputenv("KESTRUNE_CONTROL_SOCKET", folder_.filePath(QStringLiteral("control.sock")).toUtf8());
        qputenv("KESTRUNE_CLI_LOG", folder_.filePath(QStringLiteral("kestrune_cli.log")).toUtf8());
        qputenv("LOCALAPPDATA", folder_.path().toUtf8());
        MerovinLogger::resetForTesting();
        MerovinLogger::init({});
        writeScenario(R"({"idleReadMs": 100})");
        preferences_ = std::make_shared<MemoryPreferences>();
        ACSVasService::resetForTesting();
        ACSVasService::setPreferences(preferences_);

        KestruneCliEnvironment environment;
        environment.applicationFolder = binDirectory();
        environment.developmentPaths = false;
        environment.keyEncryptionKey = QStringLiteral("00112233445566778899AABBCCDDEEFF");
        environment.wrappingIv = QStringLiteral("FFEEDDCCBBAA99887766554433221100");
        const QString logFolder = folder_.path();
        environment.log.folder = [logFolder] { return logFolder; };
        bridge_ = std::make_unique<KestruneCliBridge>(std::move(environment));
        ACSVasService::setBridge(bridge_.get());

        account_.inputs.effectiveAccountId = QStringLiteral("acct-1");
        holder_ = std::make_unique<CardReaderProvider>(&clock_, preferences_);
        CardReaderContext context;
        context.account = [this] { return std::optional<ReaderAccountInputs>(account_.inputs); };
        context.templates = [] { return std::optional<TemplateList>(TemplateList()); };
        context.userSource = &account_;
        holder_->setContext(context);
    }

    void TearDown() override
    {
        if (holder_) {
            holder_->dispose();
            pumpFor(5'000);
        }
        if (bridge_) {
            bool done = false;
            auto finish = [](KestruneCliBridge* bridge, bool* flag) -> QCoro::Task<> {
                co_await bridge->dispose();
                *flag = true;
            };
            finish(bridge_.get(), &done);
            for (int i = 0; i < 500 && !done; ++i) {
                QTest::qWait(10);
            }
        }
        holder_.reset();
        ACSVasService::setBridge(nullptr);
        ACSVasService::setPreferences(nullptr);
        ACSVasService::resetForTesting();
        MerovinLogger::resetForTesting();
        bridge_.reset();
        for (const char* name : {"KESTRUNE_SCENARIO", "KESTRUNE_CONTROL_SOCKET", "KESTRUNE_CLI_LOG", "LOCALAPPDATA"}) {
            qunsetenv(name);
        }
    }

    void writeScenario(const char* json)
    {
        QFile file(folder_.filePath(QStringLiteral("scenario.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }

    // Lets real time pass for the tool while the fake clock moves `stepMs` per turn; true once `done` holds.
    bool pumpUntil(const std::function<bool()>& done, int realLimitMs = 15'000, qint64 stepMs = 20)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done()) {
            if (elapsed.elapsed() > realLimitMs) {
                return false;
            }
            QTest::qWait(2);
            clock_.advance(stepMs);
        }
        return true;
    }

    void pumpFor(qint64 fakeMs, qint64 stepMs = 20)
    {
        for (qint64 passed = 0; passed < fakeMs; passed += stepMs) {
            QTest::qWait(1);
            clock_.advance(stepMs);
        }
    }

    QString mainLog() const
    {
        MerovinLogger::flush();
        QDirIterator it(folder_.path(), {QStringLiteral("merovin.log")}, QDir::Files, QDirIterator::Subdirectories);
        if (!it.hasNext()) {
            return QString();
        }
        QFile file(it.next());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString bridgeLog() const
    {
        QFile file(folder_.filePath(QStringLiteral("kestrune_bridge.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString toolLog() const
    {
        QFile file(folder_.filePath(QStringLiteral("kestrune_cli.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    struct Read {
        QString payload;
        std::optional<QString> walletType;
    };

    // Starts reading with a callback that records every read, and waits for the connection.
    void startAndConnect()
    {
        holder_->startReading([this](const QString& payload, const std::optional<QString>& walletType) {
            reads_.push_back({payload, walletType});
        });
        ASSERT_TRUE(pumpUntil([this] { return holder_->isConnected() && holder_->isPolling(); }))
            << mainLog().toStdString();
    }

    QTemporaryDir folder_;
    FakeClock clock_;
    std::shared_ptr<MemoryPreferences> preferences_;
    std::unique_ptr<KestruneCliBridge> bridge_;
    AccountStub account_;
    std::unique_ptr<CardReaderProvider> holder_;
    std::vector<Read> reads_;
};

} // namespace merovin::test
