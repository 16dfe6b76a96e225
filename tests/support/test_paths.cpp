/*
 * Finds the build's output folder and the source folder: a non-empty environment variable wins
 * over the path compiled in as the macro of the same name.
 */
#include "tests/support/test_paths.h"

namespace merovin::test {

QString binDirectory()
{
    const QString fromEnv = qEnvironmentVariable("MEROVIN_BIN_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(MEROVIN_BIN_DIR) : fromEnv;
}

QString sourceDirectory()
{
    const QString fromEnv = qEnvironmentVariable("MEROVIN_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(MEROVIN_SOURCE_DIR) : fromEnv;
}

} // namespace merovin::test
