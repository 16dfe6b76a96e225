/*
 * Checks how the date formatter reads instants from numbers, texts and timestamps, and how it
 * writes them for a device's locale and zone. The formatter is static and takes its surroundings
 * from shared state: the device locale, the application's language, the local zone, ICU's default
 * locale and the clock. Tests therefore set that state first, then format, and put back what they
 * changed, by a scoped object, in TearDown or in their last lines. Expected instants are built
 * with an explicit zone, apart from the code under test.
 */
#include "app/l10n/app_l10n.h"
#include "app/l10n/date_digits.h"
#include "app/utils/date_formatter.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/local_zone.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <thread>
#include <unicode/locid.h>

namespace merovin {
namespace {

class DateFormatterTest : public ::testing::Test {
protected:
    // The device locale set by a test is static and outlives the fixture, so it is reset here, or
    // the next test would format in it.
    void TearDown() override { DateFormatter::setDeviceLocaleForTesting(QString()); }
    // Texts without an offset are read in the local zone; pinning it keeps the results the same on
    // every machine.
    ScopedLocalZone zone_{QByteArray("Europe/Zagreb")};
};

// Turns a wall-clock time in Zagreb into epoch milliseconds. Midnight on 5 March 2024 is 23:00 UTC
// on the 4th, as the zone is one hour ahead in winter and two in summer.
qint64 zagrebMs(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Zagreb")).toMSecsSinceEpoch();
}

TEST_F(DateFormatterTest, SecondsAndMillisecondsOfOneInstantAgree)
{
    // 5 March 2024, 08:00 UTC. The size of a number decides its unit: the ten-digit form is
    // multiplied by 1000, the thirteen-digit form is taken as it is, and digits in a text follow
    // the same rule.
    const qint64 ms = 1'709'625'600'000;
    EXPECT_EQ(DateFormatter::parseToMilliseconds(qint64(1'709'625'600)), ms);
    EXPECT_EQ(DateFormatter::parseToMilliseconds(ms), ms);
    EXPECT_EQ(DateFormatter::parseToMilliseconds(QStringLiteral("1709625600")), ms);
    EXPECT_EQ(DateFormatter::parseToMilliseconds(QStringLiteral("1709625600000")), ms);
    // The 999,999 nanoseconds fall just short of a millisecond and are cut off, not rounded up.
    EXPECT_EQ(DateFormatter::parseToMilliseconds(TimestampValue{1'709'625'600, 999'999}), ms);
    EXPECT_EQ(DateFormatter::parseToMilliseconds(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)), ms);
}

TEST_F(DateFormatterTest, ReadsTextsInTheirShapes)
{
    // A text with "Z" or an offset names its own instant, so 07:08:09+02:00 is 05:08:09 UTC; one
    // without is Zagreb time. Separators matter: 05/04/2024 is 4 May, but 05-04-2024 is 5 April. A
    // day that doesn't exist, such as 30 February, is refused instead of rolling into March. The
    // added 9000 is nine seconds, which zagrebMs has no argument for.
    struct Case {
        const char* text;
        std::optional<qint64> expected;
    } cases[] = {
        {"2024-03-05T07:08:09.010Z", QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 10), Qt::UTC).toMSecsSinceEpoch()},
        {"2024-03-05T07:08:09+02:00", QDateTime(QDate(2024, 3, 5), QTime(5, 8, 9), Qt::UTC).toMSecsSinceEpoch()},
        {"2024-03-05T07:08:09", zagrebMs(2024, 3, 5, 7, 8) + 9000},
        {"2024-03-05", zagrebMs(2024, 3, 5)},
        {"05/04/2024", zagrebMs(2024, 5, 4)},  // month first when both read
        {"25/04/2024", zagrebMs(2024, 4, 25)}, // day first when month first fails
        {"05-04-2024", zagrebMs(2024, 4, 5)},
        {"2024/04/05", zagrebMs(2024, 4, 5)},
        {"2024-03-05 07:08", zagrebMs(2024, 3, 5, 7, 8)},
        {"20240305 070809", zagrebMs(2024, 3, 5, 7, 8) + 9000},
        {"20240305T070809", zagrebMs(2024, 3, 5, 7, 8) + 9000}, // the compact form reads with "T" as with a blank
        {"20240305T0708", zagrebMs(2024, 3, 5, 7, 8)},
        {"20240230T070809", std::nullopt},
        {"Tuesday", std::nullopt},
        {"tomorrow", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateFormatter::parseToMilliseconds(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
    EXPECT_EQ(DateFormatter::parseToMilliseconds(DateValue()), std::nullopt);
}

TEST_F(DateFormatterTest, FormatsMissingAndUnreadableValues)
{
    // Three failures have three texts: no value, a text that can't be read, and a number that fits
    // the integer but lies beyond any date that can be shown.
    EXPECT_EQ(DateFormatter::formatFromMillis(DateValue()), QStringLiteral("Unknown"));
    EXPECT_EQ(DateFormatter::formatFromMillis(QStringLiteral("no date")), QStringLiteral("Invalid format"));
    EXPECT_EQ(DateFormatter::formatFromMillis(qint64(9'000'000'000'000'000'000)), QStringLiteral("Invalid Date"));
}

TEST_F(DateFormatterTest, RegionOrdersFieldsAndLanguageNamesThem)
{
    const qint64 ms = zagrebMs(2024, 3, 5, 14, 7);
    DateFormatter::setDeviceLocaleForTesting(QStringLiteral("en_US"));
    // The blank before PM is a narrow no-break space from the locale data, so an ordinary space
    // would not match.
    EXPECT_EQ(DateFormatter::formatDateTime(ms), QStringLiteral("3/5/2024 2:07\u202FPM"));
    EXPECT_EQ(DateFormatter::formatDateOnly(ms), QStringLiteral("Mar 5, 2024"));
    // The third argument asks for the named month; the second, in the next check, adds the
    // seconds.
    EXPECT_EQ(DateFormatter::formatDateTime(ms, false, true), QStringLiteral("Mar 5, 2024 2:07\u202FPM"));
    EXPECT_EQ(DateFormatter::formatDateTime(ms, true), QStringLiteral("3/5/2024 2:07:00\u202FPM"));

    DateFormatter::setDeviceLocaleForTesting(QStringLiteral("en_HR"));
    // The region brings the Croatian order, dots and 24-hour clock, while the month's name stays
    // English: "5. Mar 2024."
    EXPECT_EQ(DateFormatter::patternLocale(QStringLiteral("en_HR")), QStringLiteral("hr"));
    EXPECT_EQ(DateFormatter::formatDateOnly(ms), QStringLiteral("5. Mar 2024."));
    EXPECT_EQ(DateFormatter::formatDateTime(ms), QStringLiteral("05. 03. 2024. 14:07"));

    // With an unknown language, the region supplies both the pattern and the names.
    EXPECT_EQ(DateFormatter::patternLocale(QStringLiteral("xx_HR")), QStringLiteral("hr"));
    EXPECT_EQ(DateFormatter::symbolsLocale(QStringLiteral("xx_HR")), QStringLiteral("hr"));
    EXPECT_EQ(DateFormatter::symbolsLocale(QStringLiteral("en_HR")), QStringLiteral("en"));
    // The script is kept because it changes the names; the region is dropped.
    EXPECT_EQ(DateFormatter::symbolsLocale(QStringLiteral("zh_Hant_TW")), QStringLiteral("zh_Hant"));
    // "iw" is the older code for Hebrew and is turned into "he".
    EXPECT_EQ(DateFormatter::patternLocale(QStringLiteral("iw_IL")), QStringLiteral("he_IL"));
}

// The pattern a worker worked out ahead serves this thread's first date, in the same form.
TEST_F(DateFormatterTest, APatternPreparedOnAWorkerFormatsTheSameHere)
{
    const qint64 ms = zagrebMs(2024, 3, 5, 14, 7);
    DateFormatter::setDeviceLocaleForTesting(QStringLiteral("pt_BR"));
    std::thread worker([] { DateFormatter::prepare(); });
    // The worker must have finished before the first date here, otherwise the prepared pattern
    // might not be there yet.
    worker.join();
    EXPECT_EQ(DateFormatter::formatDateOnly(ms), QStringLiteral("5 de mar. de 2024"));
    // A pattern prepared for one locale must not serve the next one.
    DateFormatter::setDeviceLocaleForTesting(QStringLiteral("en_US"));
    EXPECT_EQ(DateFormatter::formatDateOnly(ms), QStringLiteral("Mar 5, 2024"));
}

// Dates follow the device's primary locale, whatever language the application shows.
TEST_F(DateFormatterTest, AChosenLanguageLeavesDatesInTheDevicesLocale)
{
    const qint64 ms = zagrebMs(2027, 1, 27, 18, 0);
    // Rows with the same device locale but another chosen language expect the same texts. The
    // month in "27. sij 2027." comes from the device's Croatian even when the application is set
    // to English.
    struct Case {
        const char* device;
        std::optional<AppLocale> chosen; // none: the application follows the device
        const char* dateOnly;
        const char* dateTime;
    } cases[] = {
        {"en_US", std::nullopt, "Jan 27, 2027", "1/27/2027 6:00\u202FPM"},
        {"en_US", AppLocale("hr"), "Jan 27, 2027", "1/27/2027 6:00\u202FPM"},
        {"hr_HR", std::nullopt, "27. sij 2027.", "27. 01. 2027. 18:00"},
        {"hr_HR", AppLocale("en"), "27. sij 2027.", "27. 01. 2027. 18:00"},
        {"en_HR", AppLocale("de"), "27. Jan 2027.", "27. 01. 2027. 18:00"},
        {"pt_PT", AppLocale("en"), "27/01/2027", "27/01/2027 18:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " / " + (c.chosen ? c.chosen->name().toStdString() : "device"));
        DateFormatter::setDeviceLocaleForTesting(QString::fromLatin1(c.device));
        if (c.chosen) {
            AppL10n::setLocale(*c.chosen);
        }
        // Without a chosen language the application follows the device; with one it must stop
        // doing so.
        AppL10n::setFollowsDevice(!c.chosen);
        EXPECT_EQ(DateFormatter::formatDateOnly(ms), QString::fromUtf8(c.dateOnly));
        EXPECT_EQ(DateFormatter::formatDateTime(ms), QString::fromUtf8(c.dateTime));
    }
    // The application's language is shared state that TearDown doesn't touch, so it is restored
    // here.
    AppL10n::setFollowsDevice(true);
    AppL10n::setLocale(AppLocale("en"));
}

// Linux names Serbian in Latin letters "sr_RS.UTF-8@latin", which ICU reads as the variant LATIN.
TEST_F(DateFormatterTest, APosixScriptModifierNamesTheDevicesScript)
{
    // No device locale is set in this test, so the formatter falls back on ICU's default, which is
    // saved here and restored at the end.
    const icu::Locale before = icu::Locale::getDefault();
    // ICU calls do nothing once the status holds a failure, so one variable serves all of them.
    UErrorCode status = U_ZERO_ERROR;
    // The variant becomes a script subtag placed before the region; names without a variant pass
    // unchanged, with no script added.
    const struct {
        const char* posix;
        const char* device;
    } cases[] = {
        {"sr_RS_LATIN", "sr_Latn_RS"}, {"sr_RS", "sr_RS"}, {"uz_UZ_CYRILLIC", "uz_Cyrl_UZ"}, {"de_DE", "de_DE"}};
    for (const auto& c : cases) {
        icu::Locale::setDefault(icu::Locale(c.posix), status);
        EXPECT_EQ(DateFormatter::deviceLocale(), QString::fromLatin1(c.device)) << c.posix;
    }
    icu::Locale::setDefault(icu::Locale("sr_RS_LATIN"), status);
    // The Latin "dec" shows that the script reaches the month names too, not only the locale's
    // name.
    EXPECT_EQ(DateFormatter::formatDateOnly(zagrebMs(2026, 12, 5, 12, 0)), QStringLiteral("5. dec 2026."));
    icu::Locale::setDefault(before, status);
}

TEST_F(DateFormatterTest, AFormatUsedBeforeFollowsAChangeOfZone)
{
    DateFormatter::setDeviceLocaleForTesting(QStringLiteral("en_HR"));
    const qint64 ms = zagrebMs(2024, 3, 5, 14, 7);
    // This first call matters: it makes the format one already used in Zagreb before the zone
    // changes.
    EXPECT_EQ(DateFormatter::formatDateTime(ms), QStringLiteral("05. 03. 2024. 14:07"));
    {
        // In March Tokyo is eight hours ahead of Zagreb, so 14:07 becomes 22:07. The old zone
        // returns at the end of the block.
        ScopedLocalZone tokyo(QByteArray("Asia/Tokyo"));
        EXPECT_EQ(DateFormatter::formatDateTime(ms), QStringLiteral("05. 03. 2024. 22:07"));
    }
    EXPECT_EQ(DateFormatter::formatDateTime(ms), QStringLiteral("05. 03. 2024. 14:07"));
}

TEST_F(DateFormatterTest, DatesUseAsciiDigitsOnceChosen)
{
    // Arabic as written in Egypt would otherwise use its own digits for the year.
    useWesternDigitsInDates();
    DateFormatter::setDeviceLocaleForTesting(QStringLiteral("ar_EG"));
    const QString text = DateFormatter::formatDateOnly(zagrebMs(2024, 3, 5, 14, 7));
    EXPECT_TRUE(text.contains(QStringLiteral("2024"))) << text.toStdString();
}

TEST_F(DateFormatterTest, TimeLeftNamesTheDayAndItsColour)
{
    FakeClock clock(zagrebMs(2024, 3, 10, 9, 30));
    // The formatter takes no clock argument, so the current time is replaced for as long as this
    // object lives.
    ScopedClockOverride override(clock);
    // Calendar days are counted, not hours: 23:00 on the 11th is over 37 hours away and still
    // tomorrow, and 01:00 today has passed but reads "Expires today". Six days left has the soon
    // colour, seven the ordinary one. 00:30+01:00 on the 11th is still the 10th in UTC, so the
    // count must use local days. A partial date such as "2024-03" is invalid, whereas no value at
    // all is merely "Not set".
    struct Case {
        DateValue expiry;
        const char* text;
        QRgb color;
    } cases[] = {
        {zagrebMs(2024, 3, 11, 23, 0), "Expires tomorrow", DateFormatter::kSoonColor},
        {zagrebMs(2024, 3, 10, 1, 0), "Expires today", DateFormatter::kExpiredColor},
        {zagrebMs(2024, 3, 16), "6 days left", DateFormatter::kSoonColor},
        {zagrebMs(2024, 3, 17), "7 days left", DateFormatter::kSecondaryTextColor},
        {zagrebMs(2024, 3, 9), "Expired yesterday", DateFormatter::kExpiredColor},
        {zagrebMs(2024, 3, 8), "Expired 2 days ago", DateFormatter::kExpiredColor},
        {QStringLiteral("2024-03-12"), "2 days left", DateFormatter::kSoonColor},
        {QStringLiteral("2024-03-11T00:30:00+01:00"), "Expires tomorrow", DateFormatter::kSoonColor},
        {QStringLiteral("20240311T003000"), "Expires tomorrow", DateFormatter::kSoonColor},
        {QStringLiteral("20240312 003000"), "2 days left", DateFormatter::kSoonColor},
        {QStringLiteral("2024T"), "Invalid Date", DateFormatter::kCriticalColor},
        {QStringLiteral("2024-03"), "Invalid Date", DateFormatter::kCriticalColor},
        {QStringLiteral("soon"), "Invalid Date", DateFormatter::kCriticalColor},
        {DateValue(), "Not set", DateFormatter::kSecondaryTextColor},
    };
    for (const auto& c : cases) {
        const TimeLeftResult result = DateFormatter::getFormattedTimeLeft(c.expiry);
        EXPECT_EQ(result.text, QString::fromLatin1(c.text));
        EXPECT_EQ(result.color, c.color) << c.text;
    }
}

TEST_F(DateFormatterTest, TimeLeftCountsCalendarDaysAcrossDaylightSaving)
{
    // 31 March 2024 has 23 hours in Zagreb: midnight to midnight is still one day.
    FakeClock clock(zagrebMs(2024, 3, 30, 12, 0));
    ScopedClockOverride override(clock);
    EXPECT_EQ(DateFormatter::getFormattedTimeLeft(zagrebMs(2024, 4, 1, 0, 30)).text, QStringLiteral("2 days left"));
    // Noon to noon is only 23 hours here, so dividing by 24 would give zero days.
    EXPECT_EQ(DateFormatter::getFormattedTimeLeft(zagrebMs(2024, 3, 31, 12, 0)).text,
              QStringLiteral("Expires tomorrow"));
}

TEST(DateFormatterStoredForm, WritesTheDateTimeWithItsOwnOffset)
{
    // The offset is negative as a whole, -19800 seconds, and must print as -05:30 with one sign
    // for hours and minutes.
    const QDateTime behind(QDate(2024, 3, 5), QTime(7, 8, 9, 10), QTimeZone(-(5 * 3600 + 30 * 60)));
    EXPECT_EQ(DateFormatter::formatDateTimeWithLocalTimezone(behind), QStringLiteral("2024-03-05T07:08:09.010-05:30"));
    const QDateTime utc(QDate(2024, 3, 5), QTime(7, 8, 9, 10), Qt::UTC);
    // UTC is written as a numeric offset, not as "Z".
    EXPECT_EQ(DateFormatter::formatDateTimeWithLocalTimezone(utc), QStringLiteral("2024-03-05T07:08:09.010+00:00"));
}

} // namespace
} // namespace merovin
