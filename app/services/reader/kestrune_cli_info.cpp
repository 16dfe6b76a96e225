/*
 * Reads the tool's identity from its ready line and formats it as text, keeping absent values
 * apart from false or empty ones.
 */
#include "app/services/reader/kestrune_cli_info.h"

#include "platform/json/json.h"

namespace merovin {

KestruneCliInfo KestruneCliInfo::fromReady(const Json& ready)
{
    KestruneCliInfo info;
    if (auto version = jsonString(ready, "version")) {
        info.version = QString::fromStdString(*version);
    }
    if (auto gitSha = jsonString(ready, "gitSha")) {
        info.gitSha = QString::fromStdString(*gitSha);
    }
    // Assigned as an optional, so an absent flag stays distinct from false and prints as "?".
    info.legacyTiming = jsonBool(ready, "legacyTiming");
    if (auto overrun = jsonNumber(ready, "readPassMaxOverrunMs")) {
        info.readPassMaxOverrunMs = static_cast<qint64>(*overrun);
    }
    return info;
}

// readPassMaxOverrunMs is not part of the text.
QString KestruneCliInfo::toString() const
{
    const QString unknown = QStringLiteral("?");
    const QString legacy = legacyTiming ? (*legacyTiming ? QStringLiteral("true") : QStringLiteral("false")) : unknown;
    return QStringLiteral("version=") + version.value_or(unknown) + QStringLiteral(", gitSha=") +
           gitSha.value_or(unknown) + QStringLiteral(", legacyTiming=") + legacy;
}

} // namespace merovin
