#include "app/config/build_info.h"
#include "app/config/package_identity.h"
#include "merovin_version.h"
#include "platform/async/fakes/fake_clock.h"
#include "tests/support/hang.h"

#include <QCoroTask>
#include <QSysInfo>
#include <coroutine>
#include <gtest/gtest.h>

namespace merovin {
namespace {

using test::Hang;

class BuildInfoTest : public ::testing::Test {
protected:
    void SetUp() override { BuildInfo::resetForTesting(); }
    void TearDown() override { BuildInfo::resetForTesting(); }
};

TEST_F(BuildInfoTest, VersionLineNamesVersionBuildRevisionAndSystem)
{
    EXPECT_EQ(BuildInfo::version(), QStringLiteral("unknown"));
    EXPECT_FALSE(BuildInfo::loaded());
    BuildInfo::setInfoSourceForTesting([]() -> QCoro::Task<PackageInfo> {
        co_return PackageInfo{QStringLiteral("1.11.15"), QStringLiteral("4164")};
    });
    QCoro::waitFor(BuildInfo::load());
    EXPECT_TRUE(BuildInfo::loaded());
    EXPECT_EQ(BuildInfo::versionLine(), QStringLiteral("Merovin 1.11.15+4164 (") + BuildInfo::sourceRevision() +
                                            QStringLiteral(") linux ") + QSysInfo::prettyProductName());
}

TEST_F(BuildInfoTest, EmptyAnswersKeepTheDefaultsButCountAsLoaded)
{
    BuildInfo::setInfoSourceForTesting([]() -> QCoro::Task<PackageInfo> { co_return PackageInfo{}; });
    QCoro::waitFor(BuildInfo::load());
    EXPECT_TRUE(BuildInfo::loaded());
    EXPECT_EQ(BuildInfo::version(), QStringLiteral("unknown"));
    EXPECT_EQ(BuildInfo::buildNumber(), QStringLiteral(MEROVIN_BUILD_NUMBER));
}

TEST_F(BuildInfoTest, ASilentSourceTimesOutAfterTwoSecondsAndALaterLoadTriesAgain)
{
    FakeClock clock;
    ScopedClockOverride override(clock);
    BuildInfo::setInfoSourceForTesting([]() -> QCoro::Task<PackageInfo> {
        co_await Hang{};
        co_return PackageInfo{};
    });
    bool done = false;
    auto load = [&]() -> QCoro::Task<> {
        co_await BuildInfo::load();
        done = true;
    };
    auto task = load();
    clock.advance(1999);
    EXPECT_FALSE(done);
    clock.advance(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(BuildInfo::loaded());

    BuildInfo::setInfoSourceForTesting([]() -> QCoro::Task<PackageInfo> {
        co_return PackageInfo{QStringLiteral("2.0.0"), QString()};
    });
    QCoro::waitFor(BuildInfo::load());
    EXPECT_EQ(BuildInfo::version(), QStringLiteral("2.0.0"));
    Hang::releaseAll();
}

TEST_F(BuildInfoTest, TheCompiledVersionIsLoadedByDefault)
{
    QCoro::waitFor(BuildInfo::load());
    EXPECT_EQ(BuildInfo::version(), QStringLiteral(MEROVIN_VERSION));
}

TEST(PackageIdentityTest, PlainInstallHasNoPackageValues)
{
    EXPECT_FALSE(PackageIdentity::isPackaged());
    EXPECT_EQ(PackageIdentity::familyName(), std::nullopt);
    EXPECT_EQ(PackageIdentity::localStatePath(), std::nullopt);
    EXPECT_EQ(PackageIdentity::storePageUri(), std::nullopt);
}

TEST(PackageIdentityTest, StoreBuildPaths)
{
    const QString family = QStringLiteral("Merovin.Desk_abc123");
    EXPECT_EQ(PackageIdentity::localStatePathFor(family, QStringLiteral("C:\\Users\\u\\AppData\\Local")),
              QStringLiteral("C:\\Users\\u\\AppData\\Local\\Packages\\Merovin.Desk_abc123\\LocalState"));
    EXPECT_EQ(PackageIdentity::localStatePathFor(family, QString()), std::nullopt);
    EXPECT_EQ(PackageIdentity::localStatePathFor(QString(), QStringLiteral("C:\\L")), std::nullopt);
    EXPECT_EQ(PackageIdentity::storePageUriFor(family),
              QStringLiteral("ms-windows-store://pdp/?PFN=Merovin.Desk_abc123"));
    EXPECT_EQ(PackageIdentity::storePageUriFor(std::nullopt), std::nullopt);
}

} // namespace
} // namespace merovin
