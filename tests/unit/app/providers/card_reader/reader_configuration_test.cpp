#include "app/providers/card_reader/card_reader_configuration.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "platform/async/fakes/fake_clock.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin::test {

// The signed-in account as the configuration reads it; tells it when it changes.
class ReaderInputsStub : public QObject {
    Q_OBJECT
public:
    ReaderAccountInputs inputs;
    void change() { emit changed(); }
signals:
    void changed();
};

namespace {

// The configuration over a bridge whose tool cannot be found, an account without reader keys (so nothing
// is sent to the tool) and links the test sets; every reconfiguration reads the reader's info once.
class ReaderConfiguration : public ::testing::Test {
protected:
    void SetUp() override
    {
        KestruneCliEnvironment environment;
        environment.applicationFolder = folder_.path();
        environment.currentFolder = folder_.path();
        environment.developmentPaths = false;
        environment.clock = &clock_;
        const QString logs = folder_.path();
        environment.log.folder = [logs] { return logs; };
        bridge_ = std::make_unique<KestruneCliBridge>(std::move(environment));
        ACSVasService::setBridge(bridge_.get());

        account_.inputs.effectiveAccountId = QStringLiteral("acct-1");
        link_.connected = true;
        CardReaderConfiguration::Links links;
        links.isPolling = [this] { return polling_; };
        links.isRestarting = [] { return false; };
        links.isProcessingScan = [] { return false; };
        links.readReaderInfo = [this]() -> QCoro::Task<std::optional<Json>> {
            ++configurations_;
            co_return std::nullopt;
        };
        configuration_ = std::make_unique<CardReaderConfiguration>(clock_, link_, std::move(links));
        CardReaderContext context;
        context.account = [this] { return std::optional<ReaderAccountInputs>(account_.inputs); };
        context.templates = [] { return std::optional<TemplateList>(TemplateList()); };
        context.userSource = &account_;
        context.templatesSource = &templates_;
        configuration_->setContext(std::move(context));
    }

    void TearDown() override
    {
        configuration_->dispose();
        configuration_.reset();
        ACSVasService::setBridge(nullptr);
        ACSVasService::resetForTesting();
        bridge_.reset();
    }

    QTemporaryDir folder_;
    FakeClock clock_;
    std::unique_ptr<KestruneCliBridge> bridge_;
    CardReaderLink link_;
    ReaderInputsStub account_;
    ReaderInputsStub templates_;
    bool polling_ = false;
    int configurations_ = 0;
    std::unique_ptr<CardReaderConfiguration> configuration_;
};

// A changed input is applied once it settled for three seconds: held for the read loop while it polls,
// configured in place while it does not; an input that did not move, or a change while no reader is
// connected, configures nothing.
TEST_F(ReaderConfiguration, AMovedInputReconfiguresOnceSettledOrWaitsForThePollingLoop)
{
    struct Case {
        const char* name;
        bool moveInput;
        bool polling;
        bool connected;
        bool expectPending;
        bool expectReconfigured;
    };
    const Case cases[] = {
        {"moved while idle", true, false, true, false, true},
        {"moved while polling", true, true, true, true, false},
        {"unchanged", false, false, true, false, false},
        {"moved with no reader", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account_.inputs.effectiveAccountId = QStringLiteral("acct-1");
        link_.connected = true;
        polling_ = false;
        configuration_->clearReconfigurePending();
        ASSERT_TRUE(runTask(configuration_->configure()));
        const int before = configurations_;

        link_.connected = c.connected;
        polling_ = c.polling;
        if (c.moveInput) {
            account_.inputs.effectiveAccountId = QStringLiteral("acct-2");
        }
        account_.change();
        clock_.advance(2'000);
        account_.change(); // a second change within the window restarts it
        clock_.advance(2'999);
        EXPECT_EQ(configurations_, before);
        EXPECT_FALSE(configuration_->reconfigurePending());
        clock_.advance(1);
        EXPECT_EQ(configuration_->reconfigurePending(), c.expectPending);
        EXPECT_EQ(configurations_, before + (c.expectReconfigured ? 1 : 0));
        EXPECT_FALSE(configuration_->isConfiguring());
    }
}

} // namespace
} // namespace merovin::test

#include "reader_configuration_test.moc"
