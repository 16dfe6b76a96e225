#pragma once

#include "platform/json/json.h"

#include <QString>

namespace merovin {

// One listed campaign: its id and the map the API sent.
struct CampaignItem {
    QString id;
    Json data = Json::object();

    bool operator==(const CampaignItem&) const = default;
};

} // namespace merovin
