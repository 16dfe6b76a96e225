#pragma once

#include "platform/json/json_fwd.h"

#include <QString>
#include <optional>

namespace merovin {

// The update manifest.
struct UpdateInfo {
    QString version;
    QString url;
    std::optional<QString> sha256;
    std::optional<QString> notes;
    std::optional<qint64> size;

    // Throws Error ("updates") for a missing required member, a member of the wrong type, or a version
    // that is not plain dotted digits (it becomes part of a file name).
    static UpdateInfo fromJson(const Json& json);
};

// The outcome of a check.
struct UpdateCheckResult {
    QString currentVersion;
    std::optional<UpdateInfo> latest;
    std::optional<QString> error;
    bool currentVersionUnknown = false;

    bool isNewer() const;
};

// Compares the first three dot-separated numbers (after cutting at "+" and then "-"); missing or
// non-numeric pieces count as 0. Negative, zero or positive.
int compareVersions(const QString& a, const QString& b);

// True for a version text that is safe in a file name: digits separated by single dots.
bool isPlainVersion(const QString& version);

} // namespace merovin
