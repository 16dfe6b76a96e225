#include "app/services/locations/geocoding_service.h"

#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace merovin;

TEST(GeocodingAnswers, LabelsJoinTheAddressPartsThatArePresent)
{
    const std::vector<std::pair<Json, QString>> cases = {
        {{{"street", "S"}, {"housenumber", "12"}, {"postcode", "10000"}, {"city", "C"}, {"country", "K"}},
         "S 12, 10000 C, K"},
        {{{"name", "N"}, {"country", "K"}}, "N, K"},
        {{{"street", " S "}, {"name", "ignored"}}, "S"},
        {{{"housenumber", 7}, {"city", "C"}}, "7, C"},
        {Json::object(), ""},
    };
    for (const auto& [properties, label] : cases) {
        EXPECT_EQ(placeLabel(properties), label) << properties.dump();
    }
}

TEST(GeocodingAnswers, FeaturesWithoutCoordinatesOrLabelAreSkippedAndWrongKindsSpoilTheAnswer)
{
    const auto places = parsePlaces(
        R"({"features":[{"geometry":{"coordinates":[15.9,45.8]},"properties":{"name":"N","country":"K"}},
                        {"geometry":{"coordinates":[1]},"properties":{"name":"short"}},
                        {"geometry":{"coordinates":[1,2]}}]})");
    ASSERT_TRUE(places);
    ASSERT_EQ(places->size(), 1U);
    EXPECT_EQ((*places)[0], (PlaceSuggestion{"N, K", 45.8, 15.9}));
    EXPECT_EQ(parsePlaces(R"({})")->size(), 0U);
    for (const char* spoiled : {R"([])", R"(not json)", R"({"features":[1]})", R"({"features":[{"geometry":[]}]})",
                                R"({"features":[{"geometry":{"coordinates":["a","b"]},"properties":{"name":"N"}}]})",
                                R"({"features":[{"properties":"x"}]})"}) {
        EXPECT_FALSE(parsePlaces(spoiled)) << spoiled;
    }
}

TEST(GeocodingAnswers, CoordinatesUseTheShortestRoundTripForm)
{
    EXPECT_EQ(shortestDecimal(45.8131), "45.8131");
    EXPECT_EQ(shortestDecimal(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(shortestDecimal(-73.0), "-73");
}
