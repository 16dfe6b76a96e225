#pragma once

#include "platform/json/json.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace merovin {

// The sources of AI drafting; the social ones are connections of the social page client.
enum class AiDraftSource { website, instagram, facebook };

QString aiDraftSourceName(AiDraftSource source);
// The source whose name equals the provider id; none for any other id.
std::optional<AiDraftSource> aiDraftSourceNamed(const QString& provider);

// One provider's connection as the status endpoint describes it.
struct MetaConnection {
    QString provider;
    bool connected = false;
    bool configured = false;
    bool expired = false;
    std::optional<QString> accountName;
    std::optional<QString> accountId;
    std::optional<QString> username;
    std::optional<QString> pictureUrl;
    bool needsSelection = false;

    static MetaConnection fromJson(const Json& entry);
};

// Provider id to connection, in the answer's order.
using MetaConnectionMap = std::vector<std::pair<QString, MetaConnection>>;

// The status answer's `providers` entries whose `provider` is a text.
MetaConnectionMap metaConnectionsFromStatus(const Json& body);
// The connections that are connected or expired, in the map's order.
std::vector<MetaConnection> storedMetaConnections(const MetaConnectionMap& map);
// "Instagram", "Facebook", else the provider id itself.
QString metaConnectionLabel(const QString& provider);

} // namespace merovin
