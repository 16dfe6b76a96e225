/*
 * Checks the records around a location: reader serials, opening hours, cameras and door terminals.
 * The reading tests turn Firestore maps into Location, CameraConfig and Terminal, where a location
 * refuses values of the wrong kind but cameras and terminals skip or replace them. The writing
 * tests cover the other direction, the body for a new location and the field map for an edit, and
 * the rules of the hours editor and the company choice that feed them. The rows of the locations
 * list are built from locations and terminals together.
 */
#include "app/models/camera_config.h"
#include "app/models/location.h"
#include "app/models/location_company_choice.h"
#include "app/models/location_writes.h"
#include "app/models/locations_list.h"
#include "app/models/terminal.h"
#include "app/models/work_hours_rules.h"
#include "platform/json/json.h"
#include "tests/support/malformed_documents.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Array;
using firestore::Map;
using firestore::Timestamp;
using firestore::Value;

namespace {

// Location::fromFirestore is given no domain, so the camera cases rely on this being the one it
// accepts.
const QString kDomain = QStringLiteral("gateway.merovin.app");

Map withCameras(const QString& gateway, Array streams)
{
    return Map{{"name", "Gym"}, {"cameras", Map{{"gateway", gateway.toStdString()}, {"streams", std::move(streams)}}}};
}

// With cameras set, the location gets one stream, which is enough to be listed without a door.
Location located(const QString& id, const QString& name, bool cameras = false)
{
    Location location;
    location.id = id;
    location.name = name;
    if (cameras) {
        location.cameras = CameraConfig{QStringLiteral("https://cams-a.") + kDomain, {{"cam1", "Door", {}, true}}};
    }
    return location;
}

Terminal doorAt(const QString& locationId)
{
    Terminal terminal;
    terminal.id = QStringLiteral("t-") + locationId;
    terminal.locationId = locationId;
    return terminal;
}

// Writes each row as id=name, so the row for unknown locations, whose id is empty, reads =Unknown.
QStringList names(const std::vector<Location>& rows)
{
    QStringList list;
    for (const Location& row : rows) {
        list.append(row.id + QLatin1Char('=') + row.name);
    }
    return list;
}

} // namespace

TEST(LocationSerials, ReadingTrimsAndFallsBackWithoutRemovingDuplicates)
{
    struct Case {
        const char* name;
        Map data;
        QStringList expected;
    };
    // The list wins as soon as it holds one usable entry; if it has only blanks and nulls, the
    // single serial is taken. Numbers become decimal text. Repeated serials stay, because removing
    // them is the task of normalizeReaderSerials.
    const std::vector<Case> cases = {
        {"single serial only", Map{{"readerSerialNumber", "  A1 "}}, {"A1"}},
        {"blank list falls back",
         Map{{"readerSerialNumbers", Array{" ", nullptr}}, {"readerSerialNumber", "B2"}},
         {"B2"}},
        {"duplicates kept", Map{{"readerSerialNumbers", Array{"A1", "A1"}}}, {"A1", "A1"}},
        {"numbers as decimal text", Map{{"readerSerialNumbers", Array{12345, " R7 "}}}, {"12345", "R7"}},
        {"numeric single serial", Map{{"readerSerialNumber", 42}}, {"42"}},
        {"list wins over single", Map{{"readerSerialNumbers", Array{"X"}}, {"readerSerialNumber", "Y"}}, {"X"}},
        {"nothing", Map{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Location::parseSerials(c.data), c.expected) << c.name;
    }
}

TEST(LocationSerials, NormalisingTrimsDropsBlanksAndKeepsFirstOccurrences)
{
    // Duplicates are found after trimming, so " A1" and "A1 " become one entry. Case matters,
    // which keeps a1 as a second serial.
    EXPECT_EQ(normalizeReaderSerials({QString(" A1"), QString("A1 "), QString(""), std::nullopt, QString("a1")}),
              QStringList({"A1", "a1"}));
    EXPECT_EQ(normalizeReaderSerials(QStringList{" R1 ", "R1", "R2"}), QStringList({"R1", "R2"}));
    EXPECT_TRUE(normalizeReaderSerials(QStringList{" ", ""}).isEmpty());
}

TEST(LocationRecord, ReadsEveryFieldAndHalfSetDays)
{
    // Monday has no end and reads as an empty text instead of failing. The name of a day is not
    // checked, so funday is kept like the others.
    const Map data{
        {"name", "Front desk"},
        {"userId", "owner"},
        {"created", 1700000000000},
        {"address", "Ilica 1"},
        {"businessLocationLabel", "PP1"},
        {"cashRegisterLabel", "2"},
        {"timezone", "Europe/Zagreb"},
        {"companyId", "c1"},
        {"workHours", Map{{"monday", Map{{"start", "08:00"}}}, {"funday", Map{{"start", "1"}, {"end", "2"}}}}}};
    const Location location = Location::fromFirestore(data, QStringLiteral("loc1"));
    EXPECT_EQ(location.id, "loc1");
    EXPECT_EQ(location.name, "Front desk");
    EXPECT_EQ(location.address, "Ilica 1");
    EXPECT_EQ(location.businessLocationLabel, "PP1");
    EXPECT_EQ(location.cashRegisterLabel, "2");
    EXPECT_EQ(location.timezone, "Europe/Zagreb");
    EXPECT_EQ(location.companyId, "c1");
    ASSERT_TRUE(location.workHours);
    EXPECT_EQ(location.workHours->at("monday"), (DayHours{"08:00", ""}));
    EXPECT_EQ(location.workHours->at("funday"), (DayHours{"1", "2"}));
    EXPECT_FALSE(location.hasReader());
    EXPECT_FALSE(location.hasCameras());
}

TEST(LocationRecord, AValueOfTheWrongKindFailsTheWholeReadNamingTheField)
{
    // One wrong value fails the whole document, so no half-read location reaches the caller.
    // created takes whole milliseconds and refuses both a fraction and a Timestamp. Errors within
    // the hours name the full path, down to workHours.monday.start.
    test::expectMalformed("locations",
                          {
                              {"created", Map{{"name", "A"}, {"created", 1700000000000.5}}},
                              {"created", Map{{"name", "A"}, {"created", Timestamp{1700000000, 0}}}},
                              {"name", Map{{"name", 7}}},
                              {"userId", Map{{"name", "A"}, {"userId", 3}}},
                              {"address", Map{{"address", 12}}},
                              {"workHours.monday", Map{{"workHours", Map{{"monday", "08:00"}}}}},
                              {"workHours", Map{{"workHours", Array{}}}},
                              {"workHours.monday.start", Map{{"workHours", Map{{"monday", Map{{"start", 8}}}}}}},
                          },
                          [](const Map& data) { Location::fromFirestore(data, QStringLiteral("x")); });
    // A stored null counts as a missing key, not as a value of the wrong kind.
    EXPECT_NO_THROW(Location::fromFirestore(Map{{"name", nullptr}, {"created", nullptr}}, QStringLiteral("x")));
}

TEST(LocationRecord, CamerasNeedAnAllowedGatewayAndAStream)
{
    // The trailing slash must be gone from the gateway that is kept.
    const QString gateway = QStringLiteral("https://cams-front1.") + kDomain + QLatin1Char('/');
    // Streams are read leniently. For cam1 the id is trimmed, the blank label falls back to the
    // id, the blank hd is left out, and the text "true" does not count as a boolean. The entry
    // with a blank id and the loose text are skipped without failing the read.
    const Location withStream = Location::fromFirestore(
        withCameras(gateway, Array{Map{{"id", " cam1 "}, {"label", ""}, {"hd", " "}, {"coversEntryDoor", "true"}},
                                   Map{{"id", "  "}}, "loose",
                                   Map{{"id", "cam2"}, {"hd", "cam2-hd"}, {"coversEntryDoor", true}}}),
        QStringLiteral("x"));
    ASSERT_TRUE(withStream.cameras);
    EXPECT_EQ(withStream.cameras->gateway, QStringLiteral("https://cams-front1.") + kDomain);
    EXPECT_EQ(withStream.cameras->streams,
              (std::vector<CameraStream>{{"cam1", "cam1", std::nullopt, false}, {"cam2", "cam2", "cam2-hd", true}}));
    EXPECT_EQ(withStream.cameras->streams[1].hdOrId(), "cam2-hd");
    // Only cam2 has a real true for coversEntryDoor.
    EXPECT_EQ(withStream.cameras->entryDoorCameras().size(), 1U);
    EXPECT_TRUE(withStream.hasCameras());

    // An accepted gateway without streams keeps its configuration, so cameras is set while
    // hasCameras() is false. Code that wants to show pictures has to ask hasCameras().
    const Location noStreams = Location::fromFirestore(withCameras(gateway, Array{}), QStringLiteral("x"));
    EXPECT_TRUE(noStreams.cameras);
    EXPECT_FALSE(noStreams.hasCameras());

    const Location badGateway = Location::fromFirestore(
        withCameras(QStringLiteral("http://cams-a.") + kDomain, Array{Map{{"id", "c"}}}), QStringLiteral("x"));
    // A gateway that is not accepted drops the whole configuration, streams included.
    EXPECT_FALSE(badGateway.cameras);
}

TEST(CameraGatewayOrigin, OnlyHttpsCamsHostsOfTheGatewayDomain)
{
    const QString d = kDomain;
    // The result is the bare origin: lower case, without blanks, final slash or the default port
    // 443. After cams- there must be a name whose hyphens stand singly and between other
    // characters, directly below the domain. Another port, a user part, a path, a query or a
    // fragment is refused, not cut off.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {"https://cams-a-b." + d, "https://cams-a-b." + d},
        {"https://CAMS-A." + d, "https://cams-a." + d},
        {" https://cams-front1." + d + "/ ", "https://cams-front1." + d},
        {"https://cams-front1." + d + ":443", "https://cams-front1." + d},
        {"https://cams-." + d, std::nullopt},
        {"https://cams-a--b." + d, std::nullopt},
        {"https://cams-a-." + d, std::nullopt},
        {"https://xcams-a." + d, std::nullopt},
        {"https://cams-a.b." + d, std::nullopt},
        {"https://cams-a.example.com", std::nullopt},
        {"https://cams-a." + d + ":8443", std::nullopt},
        {"http://cams-a." + d, std::nullopt},
        {"https://user@cams-a." + d, std::nullopt},
        {"https://cams-a." + d + "/api", std::nullopt},
        {"https://cams-a." + d + "/?q=1", std::nullopt},
        {"https://cams-a." + d + "/#top", std::nullopt},
        {"not a url", std::nullopt},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(cameraGatewayOrigin(Value(input.toStdString()), d), expected) << input.toStdString();
    }
    // A value that is not text gives no origin and raises no error.
    EXPECT_EQ(cameraGatewayOrigin(Value(12), d), std::nullopt);
}

TEST(TerminalRecord, ReadsLenientlyWithDefaults)
{
    // The kind is compared exactly, so the upper-case text reads as unknown. The door number is a
    // text, not a number, and falls back to 1, while the numeric serial becomes text.
    const Map data{{"kind", "ZKTECO"},
                   {"doorNumber", "3"},
                   {"serialNumber", 991},
                   {"readers", Array{Map{{"index", 2}, {"model", "KR"}}, "plain", Map{{"model", "no index"}},
                                     Map{{"index", 1.7}, {"direction", "in"}}}}};
    const Terminal terminal = Terminal::fromFirestore(QStringLiteral("t1"), data);
    EXPECT_EQ(terminal.kind, TerminalKind::unknown);
    EXPECT_EQ(terminal.doorNumber, 1);
    EXPECT_EQ(terminal.serialNumber, "991");
    // Entries that are no map or have no index are dropped, the index 1.7 is cut to 1, and the
    // list is sorted by index.
    EXPECT_EQ(terminal.readers, (std::vector<TerminalReader>{{1, "in", std::nullopt}, {2, std::nullopt, "KR"}}));
    EXPECT_EQ(terminal.deviceKey(), "unknown:991");
    const Terminal door = Terminal::fromFirestore(QStringLiteral("t2"),
                                                  Map{{"kind", "zkteco"}, {"serialNumber", "C1"}, {"doorNumber", 4.9}});
    EXPECT_EQ(door.doorNumber, 4);
    // The key joins kind and serial; the door number, cut from 4.9 to 4, is not part of it.
    EXPECT_EQ(door.deviceKey(), "zkteco:C1");
    EXPECT_TRUE(door.hasLiveStatus());
}

TEST(TerminalRecord, OnlineOnlyForControllersSeenWithinNinetySeconds)
{
    const qint64 now = 1'700'000'100'000;
    const auto terminal = [](TerminalKind kind, std::optional<qint64> seen) {
        Terminal t;
        t.kind = kind;
        t.lastSeenAt = seen;
        return t;
    };
    // The limit itself is outside: 89,999 ms ago is online, 90,000 is not. No value means that the
    // state is not known, which a caller must not show as offline; it comes back for a controller
    // that was never seen and for a kind without live status.
    EXPECT_EQ(terminal(TerminalKind::zkteco, now - 89'999).isOnline(now), true);
    EXPECT_EQ(terminal(TerminalKind::zkteco, now - 90'000).isOnline(now), false);
    EXPECT_EQ(terminal(TerminalKind::zkteco, std::nullopt).isOnline(now), std::nullopt);
    EXPECT_EQ(terminal(TerminalKind::vtap, now).isOnline(now), std::nullopt);
}

TEST(TerminalRecord, DoorsOfUnknownLocationsBelongToTheEmptyId)
{
    // The empty id collects the doors without a location and those whose location is not in the
    // set. A door of a known location must not show up there, or it would be listed twice.
    const QSet<QString> known{"A", "B"};
    EXPECT_TRUE(isDoorAt(doorAt("C"), QString(), known));
    EXPECT_TRUE(isDoorAt(doorAt(""), QString(), known));
    EXPECT_FALSE(isDoorAt(doorAt("A"), QString(), known));
    EXPECT_TRUE(isDoorAt(doorAt("A"), QStringLiteral("A"), known));
    EXPECT_FALSE(isDoorAt(doorAt("A"), QStringLiteral("B"), known));
}

TEST(LocationsToList, ListsLocationsWithDoorsOrCamerasByNameThenTheUnknownRow)
{
    const std::vector<Location> locations = {located("1", "zeta", true), located("2", "Alpha"), located("3", "bare"),
                                             located("4", "beta")};
    // The order goes by name, not by id. The location bare has neither door nor camera and is left
    // out, while zeta is listed for its camera alone. The door at gone belongs to no location and
    // brings in the last row.
    EXPECT_EQ(names(locationsToList(locations, {doorAt("2"), doorAt("4"), doorAt("gone")}, "Unknown")),
              QStringList({"2=Alpha", "4=beta", "1=zeta", "=Unknown"}));
    // Without a stray door there is no row for unknown locations.
    EXPECT_EQ(names(locationsToList(locations, {doorAt("4")}, "Unknown")), QStringList({"4=beta", "1=zeta"}));
    EXPECT_TRUE(locationsToList({located("3", "bare")}, {}, "Unknown").empty());
}

TEST(LocationWrites, AddBodyCarriesOnlyWhatIsSet)
{
    // Empty texts for address and company are left out of the body, so a new location has no empty
    // keys. The comparison is made on the JSON text, which makes the order of the keys part of the
    // check.
    LocationInput bare;
    bare.name = QStringLiteral("Shop");
    bare.timezone = QStringLiteral("Europe/Zagreb");
    bare.address = QString();
    bare.companyId = QString();
    EXPECT_EQ(toText(addLocationBody(bare, "owner", 1000)),
              R"({"name":"Shop","userId":"owner","created":1000,"timezone":"Europe/Zagreb"})");

    LocationInput full = bare;
    full.address = QStringLiteral("Ilica 1");
    // The serials are normalised before writing, and the first one also goes into
    // readerSerialNumber, the key that parseSerials falls back to.
    full.readerSerialNumbers = {" R1 ", "R1", "R2"};
    full.workHours = WorkHours{{"tuesday", {"10:00", "12:00"}}, {"monday", {"08:00", "16:00"}}};
    full.companyId = QStringLiteral("c1");
    EXPECT_EQ(toText(addLocationBody(full, "owner", 1000)),
              R"({"name":"Shop","userId":"owner","created":1000,"address":"Ilica 1",)"
              R"("readerSerialNumbers":["R1","R2"],"readerSerialNumber":"R1",)"
              R"("workHours":{"monday":{"start":"08:00","end":"16:00"},"tuesday":{"start":"10:00","end":"12:00"}},)"
              R"("timezone":"Europe/Zagreb","companyId":"c1"})");
}

TEST(LocationWrites, EditSetsOrDeletesEveryOptionalKey)
{
    LocationInput input;
    input.name = QStringLiteral("Shop");
    input.timezone = QStringLiteral("Europe/Zagreb");
    // Hours that are present but hold no day count as no hours, so their key is deleted as well.
    input.workHours = WorkHours{};
    // An update leaves keys it does not mention as they are. A cleared field therefore has to be
    // sent as deleteField(), or the old value would stay.
    const Map off = locationUpdateFields(input, "owner", 5);
    for (const char* key : {"address", "businessLocationLabel", "cashRegisterLabel", "readerSerialNumbers",
                            "readerSerialNumber", "workHours"}) {
        ASSERT_TRUE(off.find(key)) << key;
        EXPECT_EQ(*off.find(key), Value::deleteField()) << key;
    }
    EXPECT_EQ(*off.find("timezone"), Value("Europe/Zagreb"));
    EXPECT_EQ(*off.find("updated"), Value(5));
    // The company has three states in an edit: no value leaves the stored one alone, an empty text
    // deletes it, and an id replaces it.
    EXPECT_FALSE(off.contains("companyId"));

    input.companyId = QString();
    EXPECT_EQ(*locationUpdateFields(input, "owner", 5).find("companyId"), Value::deleteField());
    input.companyId = QStringLiteral("c2");
    // Both spellings trim to R2, so a single serial is written.
    input.readerSerialNumbers = {"R2", " R2"};
    const Map on = locationUpdateFields(input, "owner", 5);
    EXPECT_EQ(*on.find("companyId"), Value("c2"));
    EXPECT_EQ(*on.find("readerSerialNumbers"), Value(Array{"R2"}));
    EXPECT_EQ(*on.find("readerSerialNumber"), Value("R2"));
}

TEST(WorkHoursRules, TheEditorReadsTicksAndReportsOnlyCompleteOpenDays)
{
    // The week starts with Monday at index 0, so index 2 is Wednesday and 4 is Friday.
    EditedWeek week = editedWeekOf(WorkHours{{"monday", {"08:00", "12:00"}}});
    EXPECT_TRUE(week[0].open);
    EXPECT_FALSE(week[1].open);
    setDayOpen(week[0], false);
    // Closing the one open day leaves nothing to report, and the result is no value, not an empty
    // map.
    EXPECT_EQ(reportedWorkHours(week), std::nullopt);

    EditedWeek empty = editedWeekOf(std::nullopt);
    // A day without stored hours opens with 09:00 to 17:00.
    setDayOpen(empty[2], true);
    EXPECT_EQ(reportedWorkHours(empty), (WorkHours{{"wednesday", {"09:00", "17:00"}}}));

    // A day with only a start shows as open but is not reported until its end is set. This way a
    // half-filled day is not stored as if it were complete.
    EditedWeek halfSet = editedWeekOf(WorkHours{{"friday", {"08:00", ""}}});
    EXPECT_TRUE(halfSet[4].open);
    EXPECT_EQ(reportedWorkHours(halfSet), std::nullopt);
    halfSet[4].hours.end = storedTime(QTime(16, 5));
    EXPECT_EQ(reportedWorkHours(halfSet), (WorkHours{{"friday", {"08:00", "16:05"}}}));
}

TEST(WorkHoursRules, StoredTimesShowWithTheirFallbacks)
{
    // Hour and minute fall back separately: an unreadable hour becomes 9 and an unreadable minute
    // 0, so x:15 shows 09:15 and 10:y shows 10:00. A text without a colon is not split at all,
    // which is why "8" shows 09:00 and not 08:00.
    const std::vector<std::pair<QString, QTime>> cases = {
        {"08:30", QTime(8, 30)}, {"8:5", QTime(8, 5)},   {"", QTime(9, 0)},
        {"8", QTime(9, 0)},      {"x:15", QTime(9, 15)}, {"10:y", QTime(10, 0)},
    };
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(shownTime(stored), shown) << stored.toStdString();
    }
    // Writing pads both parts, so a time stored as 8:5 is written back as 08:05.
    EXPECT_EQ(storedTime(QTime(8, 5)), "08:05");
}

TEST(WorkHoursRules, ZonesShowTheirFixedLabelsAndOthersTheirName)
{
    EXPECT_EQ(zoneChoices().size(), 30U);
    // The offset is part of a fixed label and does not follow summer time. A zone outside the
    // choices, such as Africa/Lagos, shows its identifier.
    EXPECT_EQ(zoneLabel("Europe/Zagreb"), "Zagreb (GMT+1)");
    EXPECT_EQ(zoneLabel("America/Sao_Paulo"), QString::fromUtf8("S\u00e3o Paulo (GMT-3)"));
    EXPECT_EQ(zoneLabel("Africa/Lagos"), "Africa/Lagos");
}

TEST(LocationCompanyEdit, AnUnchangedChoiceWritesNothingTheDefaultAnEmptyTextElseTheId)
{
    // No value in written means that the edit leaves the company alone, and an empty text that it
    // returns to the default. These are the states that locationUpdateFields tells apart. In the
    // third row the chosen id equals the stored one, so nothing is written, whether or not that
    // company still exists.
    const struct {
        std::optional<QString> chosen;
        std::optional<QString> stored;
        std::optional<QString> written;
    } cases[] = {{std::nullopt, std::nullopt, std::nullopt},          {QString("co-1"), QString("co-1"), std::nullopt},
                 {QString("gone"), QString("gone"), std::nullopt},    {std::nullopt, QString("co-1"), QString()},
                 {QString("co-2"), QString("co-1"), QString("co-2")}, {QString("co-2"), std::nullopt, QString("co-2")}};
    for (const auto& c : cases) {
        EXPECT_EQ(merovin::locationCompanyEdit(c.chosen, c.stored), c.written)
            << c.chosen.value_or("-").toStdString() << " over " << c.stored.value_or("-").toStdString();
    }
}
