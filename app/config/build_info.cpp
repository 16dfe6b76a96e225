/*
 * Keeps one process-wide record of version and build number and formats it for the logs. load()
 * fills the record from a package information source, by default the compiled-in values, and the
 * getters return whatever it holds at that moment without waiting. Code that needs the real
 * version therefore awaits load() first; before that version() gives "unknown".
 */
#include "app/config/build_info.h"

#include "merovin_version.h"
#include "platform/async/scope_link.h"
#include "platform/async/with_timeout.h"

#include <QSysInfo>

namespace merovin {

namespace {

#ifdef MEROVIN_SOURCE_REVISION
constexpr const char* kSourceRevision = MEROVIN_SOURCE_REVISION;
#else
constexpr const char* kSourceRevision = "0000000000";
#endif
#ifdef MEROVIN_BUILD_TIME
constexpr const char* kBuildTime = MEROVIN_BUILD_TIME;
#else
// buildTime() returns this word when the build sets no time, so a caller that parses a timestamp
// must accept it too.
constexpr const char* kBuildTime = "unknown";
#endif
constexpr qint64 kLoadLimitMs = 2000;

struct State {
    QString version = QStringLiteral("unknown");
    QString buildNumber = QStringLiteral(MEROVIN_BUILD_NUMBER);
    bool loaded = false;
    BuildInfo::InfoSource source;
};

State& state()
{
    static State s;
    return s;
}

// The version and build number compiled into the program (the executable's version resource on Windows
// carries the same values).
QCoro::Task<PackageInfo> compiledPackageInfo()
{
    co_return PackageInfo{QStringLiteral(MEROVIN_VERSION), QStringLiteral(MEROVIN_BUILD_NUMBER)};
}

QString operatingSystemName()
{
#ifdef _WIN32
    return QStringLiteral("windows");
#else
    return QSysInfo::kernelType(); // "linux"
#endif
}

} // namespace

QCoro::Task<> BuildInfo::load()
{
    State& s = state();
    if (s.loaded) {
        co_return;
    }
    try {
        // The copy stays in the coroutine frame during the wait, so a source with captures
        // outlives the task it returned even if a test swaps it meanwhile.
        auto source = s.source ? s.source : BuildInfo::InfoSource(compiledPackageInfo);
        const PackageInfo info = co_await withTimeout(source(), kLoadLimitMs);
        // A blank field keeps what was there: version "2" with an empty build number changes the
        // version alone. The record counts as loaded even if both are blank.
        if (!info.version.isEmpty()) {
            s.version = info.version;
        }
        if (!info.buildNumber.isEmpty()) {
            s.buildNumber = info.buildNumber;
        }
        s.loaded = true;
    } catch (...) {
        // Cancellation must reach the awaiting caller; any other exception ends here.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        // The defaults stay; a later load tries again.
    }
}

QString BuildInfo::version()
{
    return state().version;
}

QString BuildInfo::buildNumber()
{
    return state().buildNumber;
}

bool BuildInfo::loaded()
{
    return state().loaded;
}

QString BuildInfo::versionLine()
{
    return QStringLiteral("Merovin ") + version() + QLatin1Char('+') + buildNumber() + QStringLiteral(" (") +
           sourceRevision() + QStringLiteral(") ") + operatingSystemName() + QLatin1Char(' ') +
           QSysInfo::prettyProductName();
}

QString BuildInfo::buildTime()
{
    return QString::fromLatin1(kBuildTime);
}

QString BuildInfo::sourceRevision()
{
    return QString::fromLatin1(kSourceRevision);
}

// load() returns early once it has succeeded, and resetForTesting() also drops the source. So
// reset first, then set the source, then load.
void BuildInfo::setInfoSourceForTesting(InfoSource source)
{
    state().source = std::move(source);
}

void BuildInfo::resetForTesting()
{
    State& s = state();
    s = State{};
}

} // namespace merovin
