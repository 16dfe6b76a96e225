#include "app/models/nfc_reader_key.h"
#include "app/services/power/power_management_service.h"
#include "app/services/power/usb_power_management_service.h"
#include "platform/json/json.h"
#include "platform/os/fakes/fake_power_request.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using test::runTask;

TEST(NfcReaderKey, FromJsonTakesNonEmptyTextsAndPositiveVersions)
{
    struct Case {
        const char* body;
        bool present;
        std::optional<int> version;
    };
    const Case cases[] = {
        {R"({"pem": "P", "keyVersion": 2})", true, 2},
        {R"({"hex": "ab", "keyVersion": 2.9})", true, 2},
        {R"({"hex": "ab", "keyVersion": "2"})", true, 2},
        {R"({"hex": "ab", "keyVersion": 0})", true, std::nullopt},
        {R"({"hex": "ab", "keyVersion": -3})", true, std::nullopt},
        {R"({"hex": "ab", "keyVersion": "two"})", true, std::nullopt},
        {R"({"pem": "", "hex": "", "keyVersion": 2})", false, std::nullopt},
        {R"({"pem": 5, "keyVersion": 2})", false, std::nullopt},
        {R"(["pem"])", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto key = NfcReaderKey::fromJson(Json::parse(c.body));
        ASSERT_EQ(key.has_value(), c.present) << c.body;
        if (key) {
            EXPECT_EQ(key->keyVersion, c.version) << c.body;
        }
    }
}

TEST(PowerManagementService, OneRequestHeldUntilSleepIsAllowed)
{
    auto fake = std::make_unique<os::FakePowerRequestApi>();
    os::FakePowerRequestApi* api = fake.get();
    PowerManagementService::setApiForTesting(std::move(fake));
    EXPECT_TRUE(runTask(PowerManagementService::allowSleep()));
    EXPECT_TRUE(api->calls.empty());
    EXPECT_TRUE(runTask(PowerManagementService::preventSleep()));
    EXPECT_TRUE(runTask(PowerManagementService::preventSleep()));
    EXPECT_EQ(api->calls,
              (std::vector<std::string>{"create:Merovin NFC card reader requires continuous operation", "set:7"}));
    EXPECT_TRUE(runTask(PowerManagementService::allowSleep()));
    EXPECT_FALSE(PowerManagementService::holdsRequest());
    EXPECT_TRUE(api->open.empty());

    api->calls.clear();
    api->failSet = true;
    EXPECT_FALSE(runTask(PowerManagementService::preventSleep()));
    EXPECT_EQ(api->calls.back(), "close:7") << "a request that could not be set is closed";
    api->nextHandle = -1;
    EXPECT_FALSE(runTask(PowerManagementService::preventSleep()));
    PowerManagementService::setApiForTesting(nullptr);
}

class UsbPower : public ::testing::Test {
protected:
    void SetUp() override
    {
        UsbPowerManagementService::setSupportedForTesting(true);
        UsbPowerManagementService::setPreferencesForTesting(preferences_);
        UsbPowerManagementService::setRunnerForTesting(
            [this](QString program, QStringList arguments) { return run(program, arguments); });
    }
    void TearDown() override
    {
        UsbPowerManagementService::setRunnerForTesting(nullptr);
        UsbPowerManagementService::setSupportedForTesting(std::nullopt);
        UsbPowerManagementService::setPreferencesForTesting(nullptr);
    }

    QCoro::Task<CommandOutcome> run(QString program, QStringList arguments)
    {
        commands_ << program + QLatin1Char(' ') + arguments.front() +
                         (arguments.size() > 4 ? QLatin1Char(' ') + arguments.last() : QString());
        if (arguments.front() == failing_) {
            co_return CommandOutcome{5, QStringLiteral(" out "), QStringLiteral(" err ")};
        }
        if (arguments.front() == QLatin1String("/query")) {
            co_return CommandOutcome{0, queryOutput_, QString()};
        }
        co_return CommandOutcome{0, QString(), QString()};
    }

    std::shared_ptr<MemoryPreferences> preferences_ = std::make_shared<MemoryPreferences>();
    QStringList commands_;
    QString failing_;
    QString queryOutput_ = QStringLiteral("Power Setting GUID: 48e6...\n  Current AC Power Setting Index: 0x00000001\n"
                                          "  Current DC Power Setting Index: 0x00000001\n");
};

TEST_F(UsbPower, DisableSavesOnceAndEnableRestores)
{
    EXPECT_EQ(UsbPowerManagementService::parseCurrentValues(queryOutput_), std::make_pair(qint64(1), qint64(1)));
    EXPECT_FALSE(UsbPowerManagementService::parseCurrentValues(QStringLiteral("Index: 0x1\n")).has_value());

    runTask(UsbPowerManagementService::enableUsbSelectiveSuspend());
    EXPECT_TRUE(commands_.isEmpty()) << "nothing saved and nothing disabled: no command";

    runTask(UsbPowerManagementService::disableUsbSelectiveSuspend());
    EXPECT_EQ(commands_, (QStringList{"powercfg /query", "powercfg /setacvalueindex 0", "powercfg /setdcvalueindex 0",
                                      "powercfg /setactive"}));
    EXPECT_EQ(preferences_->getInt(UsbPowerManagementService::kPrevAcKey), 1);
    EXPECT_TRUE(UsbPowerManagementService::disabledThisRun());

    commands_.clear();
    preferences_->setNow(UsbPowerManagementService::kPrevAcKey, qint64(3));
    runTask(UsbPowerManagementService::disableUsbSelectiveSuspend());
    EXPECT_EQ(commands_.front(), QStringLiteral("powercfg /setacvalueindex 0")) << "saved values are kept";
    commands_.clear();
    runTask(UsbPowerManagementService::enableUsbSelectiveSuspend());
    EXPECT_EQ(commands_,
              (QStringList{"powercfg /setacvalueindex 3", "powercfg /setdcvalueindex 1", "powercfg /setactive"}));
    EXPECT_FALSE(preferences_->contains(UsbPowerManagementService::kPrevAcKey));
}

TEST_F(UsbPower, FailuresLeaveTheSettingAlone)
{
    queryOutput_ = QStringLiteral("Current AC Power Setting Index: 0x00000001\n");
    runTask(UsbPowerManagementService::disableUsbSelectiveSuspend());
    EXPECT_EQ(commands_, QStringList{"powercfg /query"}) << "no values read: nothing disabled";

    queryOutput_ += QStringLiteral("Current DC Power Setting Index: 0x00000000\n");
    commands_.clear();
    runTask(UsbPowerManagementService::disableUsbSelectiveSuspend());
    commands_.clear();
    failing_ = QStringLiteral("/setdcvalueindex");
    runTask(UsbPowerManagementService::enableUsbSelectiveSuspend());
    EXPECT_EQ(commands_, (QStringList{"powercfg /setacvalueindex 1", "powercfg /setdcvalueindex 0"}));
    EXPECT_TRUE(preferences_->contains(UsbPowerManagementService::kPrevAcKey)) << "kept for a later attempt";

    // Enable without saved values after a disable of this run applies the defaults.
    failing_.clear();
    preferences_->removeNow(UsbPowerManagementService::kPrevAcKey);
    preferences_->removeNow(UsbPowerManagementService::kPrevDcKey);
    commands_.clear();
    runTask(UsbPowerManagementService::restoreOnExit());
    EXPECT_EQ(commands_.first(), QStringLiteral("powercfg /setacvalueindex 1"));
}

} // namespace
} // namespace merovin
