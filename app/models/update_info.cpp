/*
 * Reads an update manifest into an UpdateInfo and decides whether its version beats the running
 * one. fromJson pulls each member through the text helpers, which throw on a bad shape, and checks
 * the version's form last. isNewer hands the accepted version and the current one to
 * compareVersions, which goes number by number over three parts.
 */
#include "app/models/update_info.h"

#include "platform/errors/error.h"
#include "platform/json/json.h"

#include <QRegularExpression>
#include <QStringList>
#include <stdexcept>

namespace merovin {

namespace {

std::optional<QString> optionalText(const Json& json, const char* key)
{
    // An explicit null counts as absent, so only a present value of another type throws.
    if (!json.contains(key) || json.at(key).is_null()) {
        return std::nullopt;
    }
    if (!json.at(key).is_string()) {
        throw Error({"updates", "malformed-manifest"},
                    std::string("type error: manifest member \"") + key + "\" is not a text");
    }
    return QString::fromStdString(json.at(key).get<std::string>());
}

QString requiredText(const Json& json, const char* key)
{
    auto value = optionalText(json, key);
    if (!value) {
        throw Error({"updates", "malformed-manifest"}, std::string("manifest member \"") + key + "\" is missing");
    }
    return *value;
}

std::array<int, 3> versionParts(const QString& version)
{
    // "1.4.0-beta+7" is cut to "1.4.0", so a pre-release compares equal to its release.
    QString core = version.section(QLatin1Char('+'), 0, 0).section(QLatin1Char('-'), 0, 0);
    const QStringList pieces = core.split(QLatin1Char('.'));
    std::array<int, 3> parts{0, 0, 0};
    // Parts not reached stay 0: "2.1" gives 2, 1, 0.
    for (int i = 0; i < 3 && i < pieces.size(); ++i) {
        bool ok = false;
        const int value = pieces[i].toInt(&ok);
        parts[static_cast<size_t>(i)] = ok ? value : 0;
    }
    return parts;
}

} // namespace

UpdateInfo UpdateInfo::fromJson(const Json& json)
{
    UpdateInfo info;
    info.version = requiredText(json, "version");
    info.url = requiredText(json, "url");
    info.sha256 = optionalText(json, "sha256");
    // The value is dropped; the call only makes a releasedAt that is not a text fail the manifest.
    optionalText(json, "releasedAt");
    info.notes = optionalText(json, "notes");
    if (json.contains("size") && !json.at("size").is_null()) {
        if (!json.at("size").is_number()) {
            throw Error({"updates", "malformed-manifest"}, "type error: manifest member \"size\" is not a number");
        }
        info.size = static_cast<qint64>(json.at("size").get<double>());
    }
    if (!isPlainVersion(info.version)) {
        throw Error({"updates", "not-plain-version"},
                    "manifest version is not a plain version: " + info.version.toStdString());
    }
    return info;
}

bool isPlainVersion(const QString& version)
{
    // Nine digits at most keep each number within an int, so toInt in versionParts cannot overflow
    // on an accepted version.
    static const QRegularExpression plain(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}$"));
    return plain.match(version).hasMatch();
}

int compareVersions(const QString& a, const QString& b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    for (size_t i = 0; i < 3; ++i) {
        // The first difference decides, as numbers and not as text: 1.10 is above 1.9.
        if (left[i] != right[i]) {
            return left[i] < right[i] ? -1 : 1;
        }
    }
    return 0;
}

bool UpdateCheckResult::isNewer() const
{
    return latest && compareVersions(latest->version, currentVersion) > 0;
}

} // namespace merovin
