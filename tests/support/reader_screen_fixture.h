#pragma once

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/providers/card_reader_provider.h"
#include "app/screens/reader/reader_screen_services.h"
#include "app/services/merovin_logger.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/json/document_value.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"
#include "tests/support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace merovin::test {

inline TemplateRecord templateRecord(const char* id, const char* name, const char* type = "generic")
{
    TemplateRecord r;
    r.set("id", firestore::Value(std::string(id)));
    r.set("name", firestore::Value(std::string(name)));
    r.set("type", firestore::Value(std::string(type)));
    return r;
}

// A reader screen in a shown desktop window over the real reader state holder (fake clock) and the real
// stand-in tool (real clock), with a scenario file, its own logs and control socket, and in-memory
// preferences as the process-wide store.
class ReaderScreenFixture : public ::testing::Test {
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
        PreferencesStore::setInstance(preferences_);
        ACSVasService::resetForTesting();
        ACSVasService::setPreferences(preferences_);
        setMerovinToastTiming({0});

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
        CardReaderContext context;
        context.account = [this] {
            ReaderAccountInputs inputs;
            inputs.effectiveAccountId = QStringLiteral("acct-1");
            inputs.templateReaderOrder = readerOrder_;
            return std::optional<ReaderAccountInputs>(inputs);
        };
        context.templates = [this] { return std::optional<TemplateList>(templates_); };
        context.selectedTemplateIds = [this] { return std::optional<QStringList>(activeIds_); };
        holder_->setContext(context);

        window_ = std::make_unique<QWidget>();
        window_->resize(1000, 900);
        window_->setAutoFillBackground(true);
        QPalette colours = window_->palette();
        colours.setColor(QPalette::Window, palette::color(palette::kPage));
        window_->setPalette(colours);
        scope_ = new MerovinDesktopScope(new QWidget, window_.get());
        scope_->setGeometry(window_->rect());
        window_->show();
        drainEvents(1);
    }

    void TearDown() override
    {
        window_.reset();
        drainEvents(2);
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
        PreferencesStore::setInstance(nullptr);
        setMerovinToastTiming({});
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

    // Starts reading with a callback standing for the shell's, and waits for the connection.
    void startAndConnect()
    {
        holder_->startReading([this](const QString& payload, const std::optional<QString>&) {
            shellReads_.append(payload);
            holder_->markCardProcessingComplete();
        });
        ASSERT_TRUE(pumpUntil([this] { return holder_->isConnected() && holder_->isPolling(); }))
            << mainLog().toStdString();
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

    ReaderScreenServices services()
    {
        ReaderScreenServices s;
        s.reader = holder_.get();
        s.isEmployee = [this] { return employee_; };
        s.readerOrder = [this] { return readerOrder_; };
        s.saveReaderOrder = [this](QStringList ids) -> QCoro::Task<> {
            if (saveFails_) {
                throw std::runtime_error("Permission denied");
            }
            readerOrder_ = ids;
            savedOrders_.append(ids);
            co_return;
        };
        s.templates = [this] { return templates_; };
        s.selectedTemplateIds = [this] { return std::optional<QStringList>(activeIds_); };
        s.preferences = preferences_;
        s.navigate = [this](const QString& location) { locations_.append(location); };
        return s;
    }

    // Places `widget` as the window's page.
    template <typename T>
    T* show(T* widget)
    {
        scope_->setChild(widget);
        drainEvents();
        return widget;
    }

    QString toastText() const
    {
        auto* toast = window_->findChild<MerovinToastView*>(QStringLiteral("merovin-toast"));
        return toast != nullptr && !toast->dismissed() ? toast->accessibleDescription() : QString();
    }

    MerovinButton* buttonLabelled(const QString& label) const
    {
        for (MerovinButton* button : window_->findChildren<MerovinButton*>()) {
            if (button->label() == label && button->isVisible()) {
                return button;
            }
        }
        return nullptr;
    }

    void render(const QString& file)
    {
        drainEvents();
        const QString folder = QStringLiteral(MEROVIN_BIN_DIR) + QStringLiteral("/reader_png");
        QDir().mkpath(folder);
        window_->grab().save(folder + QLatin1Char('/') + file);
    }

    QString mainLog() const
    {
        MerovinLogger::flush();
        QFile file(folder_.filePath(QStringLiteral("merovin.log")));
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

    QTemporaryDir folder_;
    FakeClock clock_;
    std::shared_ptr<MemoryPreferences> preferences_;
    std::unique_ptr<KestruneCliBridge> bridge_;
    std::unique_ptr<CardReaderProvider> holder_;
    std::unique_ptr<QWidget> window_;
    MerovinDesktopScope* scope_ = nullptr;
    TemplateList templates_;
    QStringList activeIds_;
    QStringList readerOrder_;
    bool employee_ = false;
    bool saveFails_ = false;
    QList<QStringList> savedOrders_;
    QStringList locations_;
    QStringList shellReads_;
};

} // namespace merovin::test
