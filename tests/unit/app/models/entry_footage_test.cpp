/*
 * Checks how a scan event is matched to a camera recording: the event's location is looked up, its
 * first entry-door camera is taken and playback starts five seconds before the scan. If a step
 * finds nothing, or the scan is too old, there is no footage.
 */
#include "app/models/entry_footage.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

constexpr qint64 kDay = 24LL * 60 * 60 * 1000;
// The current time is passed in, so a fixed value lets the age limit be tested to the second.
const qint64 kNow = QDateTime(QDate(2025, 3, 7), QTime(14, 0), Qt::UTC).toMSecsSinceEpoch();

Location gym(std::vector<CameraStream> streams)
{
    Location location;
    location.id = QStringLiteral("gym");
    location.name = QStringLiteral("Gym");
    location.cameras = CameraConfig{QStringLiteral("https://cams-gym.gateway.merovin.app"), std::move(streams)};
    return location;
}

// The default location matches gym(), so a case changes only what it is about.
ScanEvent scanAt(qint64 time, std::optional<QString> locationId = QStringLiteral("gym"))
{
    ScanEvent event;
    event.id = QStringLiteral("e1");
    event.scanTime = time;
    event.locationId = std::move(locationId);
    return event;
}

// The last field tells whether the camera covers an entry door.
const CameraStream kFloor{QStringLiteral("floor"), QStringLiteral("Floor"), std::nullopt, false};
const CameraStream kDoor{QStringLiteral("door"), QStringLiteral("Door"), std::nullopt, true};
const CameraStream kSideDoor{QStringLiteral("side"), QStringLiteral("Side"), std::nullopt, true};

} // namespace

TEST(EntryFootage, PlaysTheFirstEntryDoorCameraFromFiveSecondsBefore)
{
    // The floor camera stands first, so index 1 shows that the index counts all streams of the
    // location, not just the door cameras.
    const std::vector<Location> locations{gym({kFloor, kDoor, kSideDoor})};
    const auto footage = EntryFootage::of(scanAt(kNow - kDay), locations, kNow);
    ASSERT_TRUE(footage);
    EXPECT_EQ(footage->cameraIndex, 1);
    EXPECT_EQ(footage->startMs, kNow - kDay - 5000);
    EXPECT_EQ(footage->location.id, QStringLiteral("gym"));
}

TEST(EntryFootage, IsNoneWithoutAnEntryDoorCameraALocationOrRecentEnoughFootage)
{
    const std::vector<Location> withDoor{gym({kDoor})};
    struct Case {
        const char* name;
        ScanEvent event;
        std::vector<Location> locations;
        bool footage;
    };
    // A scan exactly 30 days old still has footage, one second more is too old. An empty location
    // id is treated like a missing one.
    const Case cases[] = {
        {"30 days", scanAt(kNow - 30 * kDay), withDoor, true},
        {"30 days and 1 s", scanAt(kNow - 30 * kDay - 1000), withDoor, false},
        {"no entry-door camera", scanAt(kNow), {gym({kFloor})}, false},
        {"no streams", scanAt(kNow), {gym({})}, false},
        {"no location id", scanAt(kNow, std::nullopt), withDoor, false},
        {"empty location id", scanAt(kNow, QString()), withDoor, false},
        {"unknown location", scanAt(kNow, QStringLiteral("other")), withDoor, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntryFootage::of(c.event, c.locations, kNow).has_value(), c.footage) << c.name;
    }
}
