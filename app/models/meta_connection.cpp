/*
 * Turns the JSON answer about social connections into typed values and filters or names them for
 * callers. metaConnectionsFromStatus walks the answer's entries, hands each to
 * MetaConnection::fromJson, and that in turn builds the pages through MetaPage::fromJson. Reading
 * is lenient for connections, where a mistyped member counts as missing, but strict for pages,
 * where it throws. Nothing here catches that exception, so it reaches whoever asked for the map.
 */
#include "app/models/meta_connection.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/meta_texts.h"
#include "platform/json/json.h"

namespace merovin {

namespace {

// The type is tested before the read, so a missing, null or mistyped member gives none rather than
// a JSON exception.
std::optional<QString> textAt(const Json& object, const char* key)
{
    if (object.is_object() && object.contains(key) && object[key].is_string()) {
        return QString::fromStdString(object[key].get<std::string>());
    }
    return std::nullopt;
}

// Only a JSON true counts: 1, "true" and a missing member all read as false.
bool flagAt(const Json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object[key].is_boolean() && object[key].get<bool>();
}

} // namespace

QString aiDraftSourceName(AiDraftSource source)
{
    switch (source) {
    case AiDraftSource::website:
        return QStringLiteral("website");
    case AiDraftSource::instagram:
        return QStringLiteral("instagram");
    case AiDraftSource::facebook:
        return QStringLiteral("facebook");
    }
    return {};
}

std::optional<AiDraftSource> aiDraftSourceNamed(const QString& provider)
{
    // Goes through aiDraftSourceName so that both directions share one spelling; a new source must
    // join this list as well as the switch. The match is case-sensitive.
    for (AiDraftSource source : {AiDraftSource::website, AiDraftSource::instagram, AiDraftSource::facebook}) {
        if (aiDraftSourceName(source) == provider) {
            return source;
        }
    }
    return std::nullopt;
}

MetaPage MetaPage::fromJson(const Json& entry, const QString& untitledName)
{
    const auto text = [&entry](const char* key) -> std::optional<QString> {
        // Null counts as missing. An empty text does not, so a page named "" keeps that name
        // instead of taking untitledName.
        if (!entry.is_object() || !entry.contains(key) || entry[key].is_null()) {
            return std::nullopt;
        }
        if (!entry[key].is_string()) {
            throw MetaFormatError(std::string("page ") + key + " is not a text");
        }
        return QString::fromStdString(entry[key].get<std::string>());
    };
    MetaPage page;
    page.id = text("id").value_or(QString());
    page.name = text("name").value_or(untitledName);
    page.category = text("category");
    page.pictureUrl = text("pictureUrl");
    return page;
}

MetaConnection MetaConnection::fromJson(const Json& entry)
{
    MetaConnection connection;
    connection.provider = textAt(entry, "provider").value_or(QString());
    connection.connected = flagAt(entry, "connected");
    connection.configured = flagAt(entry, "configured");
    connection.expired = flagAt(entry, "expired");
    connection.needsSelection = flagAt(entry, "needsSelection");
    // The contains test must come first, because a const JSON object may not be indexed by a key
    // it lacks. An account that is not an object leaves the four account members empty, since
    // textAt checks for that.
    const Json account = entry.is_object() && entry.contains("account") ? entry["account"] : Json::object();
    connection.accountName = textAt(account, "name");
    connection.accountId = textAt(account, "id");
    connection.username = textAt(account, "username");
    connection.pictureUrl = textAt(account, "pictureUrl");
    if (entry.is_object() && entry.contains("pages") && entry["pages"].is_array()) {
        for (const Json& page : entry["pages"]) {
            // Entries that are not objects are skipped, while an object with a mistyped member,
            // such as a numeric id, ends the whole read with MetaFormatError.
            if (page.is_object()) {
                connection.pages.push_back(MetaPage::fromJson(page, texts::metaUntitledPage(*ScreenTexts(nullptr))));
            }
        }
    }
    return connection;
}

MetaConnectionMap metaConnectionsFromStatus(const Json& body)
{
    MetaConnectionMap map;
    if (!body.is_object() || !body.contains("providers") || !body["providers"].is_array()) {
        return map;
    }
    for (const Json& entry : body["providers"]) {
        const auto provider = textAt(entry, "provider");
        if (!provider) {
            continue;
        }
        MetaConnection connection = MetaConnection::fromJson(entry);
        bool replaced = false;
        // A provider listed twice keeps its first position but takes the later entry's data:
        // instagram, facebook, instagram gives two entries, instagram first. Ids therefore stay
        // unique in the map.
        for (auto& [id, held] : map) {
            if (id == *provider) {
                held = connection;
                replaced = true;
            }
        }
        if (!replaced) {
            map.emplace_back(*provider, std::move(connection));
        }
    }
    return map;
}

std::vector<MetaConnection> storedMetaConnections(const MetaConnectionMap& map)
{
    std::vector<MetaConnection> stored;
    for (const auto& [id, connection] : map) {
        // An expired connection is kept even when its connected flag is false.
        if (connection.connected || connection.expired) {
            stored.push_back(connection);
        }
    }
    return stored;
}

QString metaConnectionLabel(const QString& provider)
{
    if (provider == QLatin1String("instagram")) {
        return QStringLiteral("Instagram");
    }
    if (provider == QLatin1String("facebook")) {
        return QStringLiteral("Facebook");
    }
    return provider;
}

} // namespace merovin
