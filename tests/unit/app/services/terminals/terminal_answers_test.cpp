/*
 * Checks how terminal API answers are turned into values or exceptions, and how request bodies are
 * written. decodeTerminalAnswer handles status and body first: a refused status becomes a
 * TerminalApiException, a success becomes a JSON object. The readers for controller statuses and
 * discovered devices then take such an object and skip list entries that are not objects.
 */
#include "app/services/terminals/terminal_answers.h"
#include "app/services/terminals/terminal_api_exception.h"
#include "app/services/terminals/terminal_service.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

struct RefusalCase {
    const char* name;
    int status;
    QByteArray body;
    QString error;
    std::optional<QString> code;
};

TEST(TerminalAnswers, RefusedAnswersCarryTheServersTextAndCode)
{
    // The text is the error member if there is one, otherwise the body as it came, so JSON without
    // an error is shown raw. A number is turned into text, 42 into "42".
    const RefusalCase cases[] = {
        {"json with error and code", 403, R"({"error":"Not your door","code":"door-forbidden"})", "Not your door",
         QStringLiteral("door-forbidden")},
        {"plain text", 500, "Internal Server Error", "Internal Server Error", std::nullopt},
        {"json without error", 400, R"({"message":"bad"})", R"({"message":"bad"})", std::nullopt},
        {"numeric error", 409, R"({"error":42})", "42", std::nullopt},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decodeTerminalAnswer(c.status, c.body);
            // Reached only if the decoder accepts a refused status; without it such a case would
            // pass unnoticed.
            ADD_FAILURE() << "no refusal";
        } catch (const TerminalApiException& refused) {
            EXPECT_EQ(refused.status(), c.status);
            EXPECT_EQ(refused.error(), c.error);
            EXPECT_EQ(refused.code(), c.code);
            // The first case reads "TerminalApiException(403): Not your door".
            EXPECT_EQ(QString::fromUtf8(refused.what()),
                      QStringLiteral("TerminalApiException(%1): %2").arg(c.status).arg(c.error));
        }
    }
}

TEST(TerminalAnswers, SuccessAnswersGiveAnObjectOrFail)
{
    // An empty body and a JSON array both become an empty object, so callers can look up members
    // at once. A successful status with text that is not JSON still throws.
    EXPECT_EQ(decodeTerminalAnswer(204, {}), Json::object());
    EXPECT_EQ(decodeTerminalAnswer(200, "[1,2]"), Json::object());
    EXPECT_EQ(decodeTerminalAnswer(201, R"({"id":"t1"})").value("id", ""), "t1");
    EXPECT_THROW(decodeTerminalAnswer(200, "<html>"), Error);
}

TEST(TerminalAnswers, StatusesKeepOnlyObjectMembersReadLeniently)
{
    // ZK-3 is dropped because 7 is not an object. The string "true" does not count as true, so
    // ZK-2 is offline, and the fraction of lastSeenAt is cut off, not rounded up.
    const Json answer = parseJson(std::string_view(R"({"controllers":{
        "ZK-1":{"online":true,"lastSeenAt":1700000000123.9,"model":"C3-400","readerCount":4},
        "ZK-2":{"online":"true"},
        "ZK-3":7}})"))
                            .value();
    const ControllerStatuses statuses = controllerStatusesFrom(answer);
    ASSERT_EQ(statuses.size(), 2);
    EXPECT_EQ(statuses.value("ZK-1"), (ControllerStatus{true, 1700000000123, QStringLiteral("C3-400"), 4}));
    EXPECT_FALSE(statuses.value("ZK-2").online);
    // Controllers are keyed by serial number, so a list in their place gives no statuses.
    EXPECT_TRUE(
        controllerStatusesFrom(parseJson(std::string_view(R"({"controllers":[{"online":true}]})")).value()).isEmpty());
}

TEST(TerminalAnswers, DiscoveredDevicesInAnswerOrder)
{
    EXPECT_TRUE(discoveredDevicesFrom(Json::object()).empty());
    const Json answer =
        parseJson(std::string_view(R"({"devices":[{"serialNumber":"ZK-9","model":"inBio"},"x",{"serialNumber":5}]})"))
            .value();
    const std::vector<DiscoveredDevice> devices = discoveredDevicesFrom(answer);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0], (DiscoveredDevice{QStringLiteral("ZK-9"), QStringLiteral("inBio")}));
    // The bare "x" between the two devices was skipped. The numeric serial 5 is read as text, and
    // the absent model stays empty.
    EXPECT_EQ(devices[1], (DiscoveredDevice{QStringLiteral("5"), std::nullopt}));
    // A missing devices member means that none were found, but one that is not a list throws.
    EXPECT_THROW(discoveredDevicesFrom(parseJson(std::string_view(R"({"devices":{}})")).value()), Error);
}

TEST(TerminalAnswers, BodiesAreWrittenInKeyOrder)
{
    // The caller passes no duration; openDoorBody adds the 5 seconds itself.
    EXPECT_EQ(TerminalService::openDoorBody(QStringLiteral("loc-1"), QStringLiteral("ZK-7"), 3).dump(),
              R"({"locationId":"loc-1","serialNumber":"ZK-7","doorId":3,"seconds":5})");
    EXPECT_EQ(TerminalService::createBody(TerminalKind::zkteco, QStringLiteral("ZK-7"), QStringLiteral("loc-1"),
                                          QStringLiteral("Back"), 2)
                  .dump(),
              R"({"kind":"zkteco","serialNumber":"ZK-7","locationId":"loc-1","label":"Back","doorNumber":2})");
}

} // namespace
