#pragma once

#include "app/providers/card_reader_provider.h"
#include "app/services/merovin_logger.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/test_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace merovin::test {

// The reader state holder on a fake clock over a bridge on the real clock, against the real stand-in tool
// with a scenario file, its own log folder and control socket, and in-memory preferences. The derived
// fixture gives the holder's context; the holder's waits pass as the test pumps.
class ReaderToolFixture : public ::testing::Test {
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
        if (preferencesAsProcessStore_) {
            PreferencesStore::setInstance(preferences_);
        }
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

        holder_ = std::make_unique<CardReaderProvider>(&clock_, preferences_);
        holder_->setContext(readerContext());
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
        if (preferencesAsProcessStore_) {
            PreferencesStore::setInstance(nullptr);
        }
        for (const char* name : {"KESTRUNE_SCENARIO", "KESTRUNE_CONTROL_SOCKET", "KESTRUNE_CLI_LOG", "LOCALAPPDATA"}) {
            qunsetenv(name);
        }
    }

    // The account, templates and selection the holder reads; called once from SetUp.
    virtual CardReaderContext readerContext() = 0;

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

    // Presents one read to the running tool through its control socket.
    void present(const char* json)
    {
        QLocalSocket socket;
        socket.connectToServer(folder_.filePath(QStringLiteral("control.sock")));
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(QByteArray("{\"present\": ") + json + "}\n");
        ASSERT_TRUE(socket.waitForBytesWritten(2000));
        ASSERT_TRUE(socket.waitForReadyRead(2000));
    }

    // The main log in the folder, or else the first one below it; empty when there is none.
    QString mainLog() const
    {
        MerovinLogger::flush();
        QString path = folder_.filePath(QStringLiteral("merovin.log"));
        if (!QFile::exists(path)) {
            QDirIterator it(folder_.path(), {QStringLiteral("merovin.log")}, QDir::Files, QDirIterator::Subdirectories);
            if (!it.hasNext()) {
                return QString();
            }
            path = it.next();
        }
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString bridgeLog() const { return folderFile("kestrune_bridge.log"); }

    QString toolLog() const { return folderFile("kestrune_cli.log"); }

    QTemporaryDir folder_;
    FakeClock clock_;
    std::shared_ptr<MemoryPreferences> preferences_;
    // Set by a derived constructor to make the preferences the process-wide store for the test.
    bool preferencesAsProcessStore_ = false;
    std::unique_ptr<KestruneCliBridge> bridge_;
    std::unique_ptr<CardReaderProvider> holder_;

private:
    QString folderFile(const char* name) const
    {
        QFile file(folder_.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace merovin::test
