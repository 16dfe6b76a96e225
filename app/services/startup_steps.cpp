#include "app/services/startup_steps.h"

#include "app/config/build_info.h"
#include "app/log/log_categories.h"
#include "app/services/log_redaction.h"
#include "app/services/merovin_logger.h"
#include "app/services/startup_log.h"

namespace merovin {

void logStartupStep(const QString& text)
{
    // Step texts carry error messages of other parts, which may hold a credential.
    const QString message = redactSecrets(text);
    StartupLog::write(message);
    qCInfo(lcStartup).noquote() << message; // the debug output, and behind its tag the main log
}

QStringList logPreamble()
{
    return {BuildInfo::versionLine(), QStringLiteral("Built ") + BuildInfo::buildTime()};
}

void initLogs()
{
    const QStringList preamble = logPreamble();
    StartupLog::init(preamble);
    MerovinLogger::init(preamble);
}

} // namespace merovin
