#pragma once

#include "platform/errors/error.h"
#include "platform/json/json_fwd.h"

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

// A Facebook page the account can draft from.
struct MetaPage {
    QString id;
    QString name;
    std::optional<QString> category;
    std::optional<QString> pictureUrl;

    // Throws MetaFormatError when a member is not a text; a missing name takes `untitledName`.
    static MetaPage fromJson(const Json& entry, const QString& untitledName);
};

// A member of a social connection answer of the wrong JSON type.
class MetaFormatError : public Error {
public:
    explicit MetaFormatError(const std::string& message) : Error({"meta_connection", "format"}, message) {}
};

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
    std::vector<MetaPage> pages;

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
