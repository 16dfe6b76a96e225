#include "app/models/meta_connection.h"

#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(MetaConnectionStatus, KeepsTextProvidersInOrderAndStoresConnectedOrExpired)
{
    const Json body = Json::parse(R"({"providers":[
        {"provider":"instagram","connected":true,"account":{"username":"kava","name":"Kava"}},
        {"provider":7,"connected":true},
        {"provider":"facebook","connected":false,"expired":true},
        {"provider":"tiktok","connected":false},
        {"provider":"threads","connected":true}]})");
    const MetaConnectionMap map = metaConnectionsFromStatus(body);
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map[0].second.username, QStringLiteral("kava"));
    const auto stored = storedMetaConnections(map);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].provider, QStringLiteral("instagram"));
    EXPECT_EQ(stored[1].provider, QStringLiteral("facebook"));
    EXPECT_EQ(stored[2].provider, QStringLiteral("threads"));
    EXPECT_TRUE(metaConnectionsFromStatus(Json::array()).empty());
}

TEST(MetaConnectionStatus, LabelsAndSources)
{
    EXPECT_EQ(metaConnectionLabel("instagram"), QStringLiteral("Instagram"));
    EXPECT_EQ(metaConnectionLabel("facebook"), QStringLiteral("Facebook"));
    EXPECT_EQ(metaConnectionLabel("threads"), QStringLiteral("threads"));
    EXPECT_EQ(aiDraftSourceNamed("facebook"), AiDraftSource::facebook);
    EXPECT_FALSE(aiDraftSourceNamed("threads").has_value());
}

} // namespace
} // namespace merovin
