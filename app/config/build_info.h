#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

// What the package information reports of the running program.
struct PackageInfo {
    QString version;
    QString buildNumber;
};

// The running version and build number, and the version line that heads the logs.
class BuildInfo {
public:
    using InfoSource = std::function<QCoro::Task<PackageInfo>()>;

    // Reads version and build number once (at most 2 s); a failure leaves the defaults and a later
    // load tries again. Never fails.
    static QCoro::Task<> load();

    static QString version();
    static QString buildNumber();
    static bool loaded();

    // "Merovin <version>+<build> (<revision>) <os> <os version>"
    static QString versionLine();
    // The build time in UTC, ISO-8601 with seconds and "Z".
    static QString buildTime();
    static QString sourceRevision();

    // Tests replace the package information and start over from the defaults.
    static void setInfoSourceForTesting(InfoSource source);
    static void resetForTesting();
};

} // namespace merovin
