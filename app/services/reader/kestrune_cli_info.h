#pragma once

#include "platform/json/json_fwd.h"

#include <QString>
#include <optional>

namespace merovin {

// Identity of the running reader tool, from its ready line; every value is absent before the first one.
struct KestruneCliInfo {
    std::optional<QString> version;
    std::optional<QString> gitSha;
    std::optional<bool> legacyTiming;
    std::optional<qint64> readPassMaxOverrunMs;

    // Values of the wrong type count as absent; a number of milliseconds is truncated.
    static KestruneCliInfo fromReady(const Json& ready);
    // "version=v, gitSha=g, legacyTiming=l" with "?" for each absent value.
    QString toString() const;
};

} // namespace merovin
