#include "app/services/reader/google_smart_tap_config.h"
#include "app/services/reader/google_vas_record.h"
#include "app/services/reader/unified_vas_result.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

QString hexOf(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

TEST(SmartTapRecord, PassIdFromEachReading)
{
    const QByteArray ndef = QByteArray::fromHex("D101046E01414243");
    // An outer record of another type holding the service-number record.
    const QByteArray outer = QByteArray::fromHex("D10108") + QByteArray("U") + ndef;
    // The record wrapped in `levels` outer records of another type.
    const auto nested = [&ndef](int levels) {
        QByteArray bytes = ndef;
        for (int level = 0; level < levels; ++level) {
            bytes = QByteArray::fromHex("D101") + QByteArray(1, char(bytes.size())) + QByteArray("U") + bytes;
        }
        return bytes;
    };
    // A record with type length 0 in front breaks the walk; the short "n" record behind it is found by its
    // signature only when its payload starts with a format byte.
    const QByteArray brokenFront = QByteArray::fromHex("D1001101046E") + QByteArray("WXYZ");
    const QByteArray signed_ = QByteArray::fromHex("D1001101046E03") + QByteArray("XYZ");
    struct Case {
        const char* what;
        QString hex;
        std::optional<QString> passId;
    };
    const Case cases[] = {
        {"NDEF record with a format byte", hexOf(ndef), QStringLiteral("ABC")},
        {"nested record at depth 1", hexOf(outer), QStringLiteral("ABC")},
        {"plain printable text", hexOf("  PASS-123  "), QStringLiteral("PASS-123")},
        {"format byte then text", hexOf(QByteArray(1, '\x02') + "PASS-9"), QStringLiteral("PASS-9")},
        {"text tag of 10",
         hexOf(QByteArray::fromHex("0154") + QByteArray(1, char(12)) + QByteArray::fromHex("6E00") + "ABCDEFGHIJ" +
               QByteArray(1, '\x01')),
         QStringLiteral("ABCDEFGHIJ")},
        {"text tag of 9",
         hexOf(QByteArray::fromHex("0154") + QByteArray(1, char(11)) + QByteArray::fromHex("6E00") + "ABCDEFGHI" +
               QByteArray(1, '\x01')),
         std::nullopt},
        {"printable run of 15", hexOf(QByteArray::fromHex("011F") + "123456789012345"),
         QStringLiteral("123456789012345")},
        {"printable run of 14", hexOf(QByteArray::fromHex("0A1F") + "12345678901234" + QByteArray(1, '\x01')),
         std::nullopt},
        {"two runs of 15, the earlier wins",
         hexOf(QByteArray::fromHex("0A") + "AAAAAAAAAAAAAAA" + QByteArray(1, '\x01') + "BBBBBBBBBBBBBBB"),
         QStringLiteral("AAAAAAAAAAAAAAA")},
        {"odd length", QStringLiteral("ABC"), std::nullopt},
        {"not hexadecimal", QStringLiteral("ZZ"), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GoogleVasRecord::passIdFromHex(c.hex), c.passId) << c.what;
    }
    EXPECT_EQ(GoogleVasRecord::serviceNumberFromNdef(nested(4), 0), QStringLiteral("ABC"));
    EXPECT_EQ(GoogleVasRecord::serviceNumberFromNdef(nested(5), 0), std::nullopt) << "deeper than the walk goes";
    EXPECT_EQ(GoogleVasRecord::serviceNumberBySignature(brokenFront), std::nullopt);
    EXPECT_EQ(GoogleVasRecord::serviceNumberFromNdef(signed_, 0), std::nullopt);
    EXPECT_EQ(GoogleVasRecord::serviceNumberBySignature(signed_), QStringLiteral("XYZ"));
}

TEST(SmartTapRecord, FromMapAndTheRecordOfTheCollector)
{
    const auto record = GoogleVasRecord::fromMap(Json::parse(R"({"collectorId": 42, "issuer": 1, "items": [
        {"serviceType": "loyalty", "payload": "01"}, {"payload": "02"}, 7,
        {"serviceType": "loyalty", "payload": "D101046E01414243"}]})"));
    EXPECT_EQ(record.collectorId, 42);
    ASSERT_EQ(record.items.size(), 2u);
    EXPECT_EQ(record.items[0], std::make_pair(QStringLiteral("loyalty"), QStringLiteral("D101046E01414243")));
    EXPECT_EQ(record.items[1].first, QStringLiteral("unknown"));
    EXPECT_EQ(record.extractPassId(), QStringLiteral("ABC"));
    EXPECT_EQ(GoogleVasRecord::fromMap(Json::parse(R"({"items": {"a": "414243"}})")).items.size(), 1u);
    for (const char* bad : {R"({"collectorId": "42"})", R"({"format": 1.5})", R"({"items": {"a": 1}})"}) {
        EXPECT_THROW(GoogleVasRecord::fromMap(Json::parse(bad)), GoogleVasRecordError) << bad;
    }

    UnifiedVasResult google;
    google.success = true;
    google.platform = QStringLiteral("google");
    google.records = {GoogleVasRecord::fromMap(Json::parse(R"({"collectorId": 7, "items": [{"payload": "5858"}]})")),
                      GoogleVasRecord::fromMap(Json::parse(R"({"collectorId": 42, "items": [{"payload": "4142"}]})"))};
    EXPECT_EQ(google.getPayload(42), QStringLiteral("AB"));
    EXPECT_EQ(google.getPayload(99), QStringLiteral("XX")) << "no record of the collector: the first";
    EXPECT_EQ(google.toString(), QStringLiteral("UnifiedVasResult(success: true, platform: google)"));
    EXPECT_EQ(UnifiedVasResult::failure(QStringLiteral("BUSY"), QStringLiteral("x")).toString(),
              QStringLiteral("UnifiedVasResult(success: false, platform: unknown, error: BUSY)"));
    EXPECT_TRUE(sameUid(QStringLiteral("04:A2:B3:C4"), QStringLiteral("04a2b3c4")));
}

TEST(SmartTapKey, PkcsEightAndSecOneGiveTheSameKey)
{
    const QString sec1 = QStringLiteral("-----BEGIN EC PRIVATE KEY-----\n"
                                        "MHcCAQEEIMVn0AcmJ+kE2uWVy/POaCp/QEqXqzaZ88kzH1U0Z9tQoAoGCCqGSM49\n"
                                        "AwEHoUQDQgAEIoTg2rEqH6+o0JyZcLShn+EYnUbDqxrlk/LzMn2V6iHt/Re5n40d\n"
                                        "w0+psLU43SsvgPRihuuP8sjKHIQenZ4GUw==\n"
                                        "-----END EC PRIVATE KEY-----\n");
    const QString pkcs8 = QStringLiteral("-----BEGIN PRIVATE KEY-----\n"
                                         "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgxWfQByYn6QTa5ZXL\n"
                                         "885oKn9ASperNpnzyTMfVTRn21ChRANCAAQihODasSofr6jQnJlwtKGf4RidRsOr\n"
                                         "GuWT8vMyfZXqIe39F7mfjR3DT6mwtTjdKy+A9GKG64/yyMochB6dngZT\n"
                                         "-----END PRIVATE KEY-----\n");
    const QString expected = QStringLiteral("c567d0072627e904dae595cbf3ce682a7f404a97ab3699f3c9331f553467db50");
    EXPECT_EQ(GoogleSmartTapConfig::privateKeyPemToHex(sec1), expected);
    EXPECT_EQ(GoogleSmartTapConfig::privateKeyPemToHex(pkcs8), expected);
    try {
        GoogleSmartTapConfig::privateKeyPemToHex(QStringLiteral("-----BEGIN PRIVATE KEY-----\nAAAA\n"
                                                                "-----END PRIVATE KEY-----"));
        FAIL() << "a short key must fail";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Invalid private key format - could not extract 32-byte key");
    }
}

} // namespace
} // namespace merovin
