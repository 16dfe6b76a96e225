/*
 * Checks how an account's locations become the entries offered by the entry log: which are kept,
 * how their names are cleaned up and whether they offer footage.
 */
#include "app/screens/activity/entry_log_locations.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

Location locationOf(const QString& id, const QString& name)
{
    Location location;
    location.id = id;
    location.name = name;
    return location;
}

TEST(EntryLogLocations, KeepsTheAccountsOrderAndLeavesOutLocationsWithoutAnId)
{
    // Only a missing id removes a location. The name "  " is trimmed to an empty one and kept, and
    // " Ilica 12 " loses its outer spaces.
    const std::vector<Location> locations{locationOf("savska", "Savska"), locationOf("blank", "  "),
                                          locationOf("", "No id"), locationOf("ilica", " Ilica 12 ")};
    const QList<EntryLogLocation> expected{
        {"savska", "Savska", false}, {"blank", "", false}, {"ilica", "Ilica 12", false}};
    EXPECT_EQ(entryLogLocationsOf(locations), expected);
    EXPECT_TRUE(entryLogLocationsOf({}).isEmpty());
}

TEST(EntryLogLocations, OnlyALocationWithAnEntryDoorCameraOffersFootage)
{
    Location door = locationOf("door", "Door");
    // One camera flagged true is enough: this location also has a hall camera with false, while
    // the second location has nothing else.
    door.cameras = CameraConfig{"https://cams-door.example",
                                {{"hall", "Hall", std::nullopt, false}, {"entrance", "Entrance", std::nullopt, true}}};
    Location hall = locationOf("hall", "Hall");
    hall.cameras = CameraConfig{"https://cams-hall.example", {{"hall", "Hall", std::nullopt, false}}};
    const QList<EntryLogLocation> expected{{"door", "Door", true}, {"hall", "Hall", false}};
    EXPECT_EQ(entryLogLocationsOf({door, hall}), expected);
}

} // namespace
