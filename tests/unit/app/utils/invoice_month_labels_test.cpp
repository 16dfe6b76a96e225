/*
 * Checks that an invoice month label takes its month name from the device locale, not from the
 * language chosen in the application, and that relabelling leaves the months themselves alone. The
 * first test writes process-wide settings through static calls, reads label and dates back under
 * them, and puts language and device locale back at its end. Script and digit helpers compare the
 * label with the formatted dates without fixing the exact text of those dates.
 */
#include "app/l10n/app_l10n.h"
#include "app/l10n/date_digits.h"
#include "app/utils/date_formatter.h"
#include "app/utils/invoice_month_labels.h"
#include "platform/async/local_zone.h"

#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// The scripts of the letters of `text`.
QSet<int> scriptsOf(const QString& text)
{
    // A set, so order and repeats don't matter. Digits, spaces and dots are skipped: "decembar
    // 2026." yields Latin alone.
    QSet<int> scripts;
    for (const QChar c : text) {
        if (c.isLetter()) {
            scripts.insert(c.script());
        }
    }
    return scripts;
}

// Only digits above 0x7f fail, such as the Arabic-Indic ones. Letters of any script pass, and so
// does an empty text.
bool asciiDigitsOnly(const QString& text)
{
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() > 0x7f) {
            return false;
        }
    }
    return true;
}

// A month label beside the other dates of a screen, for a device locale and a language chosen in the
// application: one script, ASCII digits, the device's names.
TEST(InvoiceMonthLabels, FollowTheDevicesLocaleLikeEveryOtherDate)
{
    useWesternDigitsInDates();
    ScopedLocalZone zone(QByteArray("Europe/Belgrade"));
    // The middle of the month, so an offset of some hours could not move the instant into another
    // month.
    const qint64 ms = QDateTime(QDate(2026, 12, 15), QTime(18, 30), QTimeZone("Europe/Belgrade")).toMSecsSinceEpoch();
    struct Case {
        const char* device;
        AppLocale chosen;
        const char* label;
    } cases[] = {
        {"sr_Latn_RS", AppLocale("sr", "Latn"), "decembar 2026."},
        {"ar_EG", AppLocale("ar"), "ديسمبر 2026"},
        {"bn_BD", AppLocale("bn"), "ডিসেম্বর 2026"},
        {"mr_IN", AppLocale("mr"), "डिसेंबर 2026"},
        {"de_DE", AppLocale("en"), "Dezember 2026"},
        {"en_US", AppLocale("sr", "Latn"), "December 2026"},
        {"en_US", AppLocale("ar"), "December 2026"},
    };
    AppL10n::setFollowsDevice(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " / " + c.chosen.name().toStdString());
        DateFormatter::setDeviceLocaleForTesting(QString::fromLatin1(c.device));
        AppL10n::setLocale(c.chosen);
        const QString label = invoiceMonthLabel(2026, 12, DateFormatter::deviceLocale());
        EXPECT_EQ(label, QString::fromUtf8(c.label));
        const QString date = DateFormatter::formatDateOnly(ms);
        const QString dateTime = DateFormatter::formatDateTime(ms);
        // The expected dates are not spelled out. Equal script sets suffice to catch a label in
        // one alphabet beside a date in another.
        EXPECT_EQ(scriptsOf(label), scriptsOf(date)) << label.toStdString() << " / " << date.toStdString();
        EXPECT_TRUE(asciiDigitsOnly(label + date + dateTime)) << (label + date + dateTime).toStdString();
    }
    // These settings outlive the test, so later tests in the same process would otherwise run
    // under the last case's language and device.
    AppL10n::setFollowsDevice(true);
    AppL10n::setLocale(AppLocale("en"));
    DateFormatter::setDeviceLocaleForTesting(QString());
}

TEST(InvoiceMonthLabels, RelabellingKeepsTheMonthsAndTheirCounts)
{
    // The labels go in empty, so the German text can come only from the year and the month number.
    const QList<InvoiceMonth> months{{2025, 3, {}, 2}, {2024, 12, {}, 1}};
    const QList<InvoiceMonth> german = relabelledInvoiceMonths(months, QStringLiteral("de_DE"));
    ASSERT_EQ(german.size(), 2);
    EXPECT_EQ(german[0].label, QStringLiteral("März 2025"));
    EXPECT_EQ(german[0].count, 2);
    EXPECT_EQ(german[1].label, QStringLiteral("Dezember 2024"));
}

} // namespace
} // namespace merovin
