/*
 * Checks how invoices get from stored documents to the list on screen and to file names.
 * FiscalizedInvoice is read from a Firestore map, with defaults for missing keys and an error
 * naming the field for values of the wrong kind. The dated invoices are then grouped into months,
 * and a month and a company choose what is in view. Month limits follow the desk's zone, so tests
 * that depend on them set a zone first and build their times with localMs.
 */
#include "app/models/fiscalized_invoice.h"
#include "app/models/invoice_month.h"
#include "app/models/invoice_naming.h"
#include "platform/async/local_zone.h"
#include "tests/support/malformed_documents.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace merovin {
namespace {

using firestore::Array;
using firestore::Map;
using firestore::Timestamp;
using firestore::Value;

// Wall time of the desk's zone.
qint64 localMs(int year, int month, int day, int hour, int minute, int second, int ms = 0)
{
    // Reads the zone at the moment of the call, so a test that sets a ScopedLocalZone must do so
    // before it builds times.
    return LocalZone::current().at(QDate(year, month, day), QTime(hour, minute, second, ms)).toMSecsSinceEpoch();
}

// Without ms the invoice is undated, without companyId it belongs to no company; other fields keep
// their defaults.
FiscalizedInvoice invoiceAt(const QString& id, std::optional<qint64> ms, std::optional<QString> companyId = {})
{
    FiscalizedInvoice invoice;
    invoice.id = id;
    invoice.createdAtMs = ms;
    invoice.companyId = std::move(companyId);
    return invoice;
}

TEST(InvoiceReader, ADocumentWithoutKeysReadsItsDefaults)
{
    const FiscalizedInvoice bare = FiscalizedInvoice::fromFirestore(Map{}, QStringLiteral("i1"));
    EXPECT_EQ(bare.id, QStringLiteral("i1"));
    EXPECT_TRUE(bare.invoiceNumber.isEmpty());
    EXPECT_EQ(bare.amount, 0);
    EXPECT_EQ(bare.currency, QStringLiteral("EUR"));
    EXPECT_FALSE(bare.isFiscalized());
    EXPECT_TRUE(bare.items.isEmpty());
    EXPECT_FALSE(bare.createdAtMs.has_value()) << "undated, never the time of reading";
    EXPECT_TRUE(bare.canCreateStorno());
    EXPECT_FALSE(bare.companyId.has_value());
}

TEST(InvoiceReader, ReadsValuesAndConvertsCentsCurrencyAndDates)
{
    const qint64 issued = 1'740'000'000'000;
    // The invoice amount is taken as it stands, 20 to 20.0, while the amounts of an item are
    // stored in cents, 1250 to 12.50. createdAt and created hold different times on purpose, so
    // that the result shows which one was used.
    const FiscalizedInvoice invoice =
        FiscalizedInvoice::fromFirestore(Map{{"invoiceNumber", "2025/10/1"},
                                             {"amount", int64_t{20}},
                                             {"currency", "eur"},
                                             {"companyId", "c1"},
                                             {"createdAt", Timestamp::fromMillis(issued)},
                                             {"created", int64_t{5}},
                                             {"fiscalization", Map{{"jir", "j-1"}, {"zki", "z-1"}}},
                                             {"items", Array{Value(Map{{"description", "Day pass"},
                                                                       {"quantity", 2.7},
                                                                       {"totalAmount", int64_t{1250}},
                                                                       {"vatAmount", int64_t{250}},
                                                                       {"basePrice", int64_t{1000}}})}}},
                                         QStringLiteral("i"));
    EXPECT_EQ(invoice.amount, 20.0);
    EXPECT_EQ(invoice.currency, QStringLiteral("EUR"));
    EXPECT_EQ(invoice.companyId, QStringLiteral("c1"));
    EXPECT_EQ(invoice.createdAtMs, issued) << "createdAt wins over created";
    EXPECT_TRUE(invoice.isFiscalized());
    ASSERT_EQ(invoice.items.size(), 1);
    const InvoiceItem& item = invoice.items.first();
    // The quantity is cut, not rounded: 2.7 gives 2.
    EXPECT_EQ(item.quantity, 2);
    EXPECT_DOUBLE_EQ(item.totalAmount, 12.5);
    EXPECT_DOUBLE_EQ(item.vatAmount, 2.5);
    EXPECT_DOUBLE_EQ(item.basePrice, 10.0);
    // The item has no such key, so this is the default.
    EXPECT_TRUE(item.priceIncludesVat);

    // A number is accepted as the currency and becomes text, unlike the invoice number, where a
    // number is refused.
    EXPECT_EQ(FiscalizedInvoice::fromFirestore(Map{{"currency", int64_t{978}}}, "i").currency, QStringLiteral("978"));
    EXPECT_EQ(FiscalizedInvoice::fromFirestore(Map{{"created", int64_t{issued}}}, "i").createdAtMs, issued)
        << "created stands in for a missing createdAt";
}

TEST(InvoiceReader, RefusesValuesOfTheWrongKindNamingTheField)
{
    // Each row pairs the path that the error has to name with a document that breaks it; [] stands
    // for an element of a list. The two dates take different kinds: createdAt refuses an integer
    // because it wants a Timestamp, and created refuses 1.5 because it wants whole milliseconds.
    test::expectMalformed("invoices",
                          {
                              {"invoiceNumber", Map{{"invoiceNumber", int64_t{3}}}},
                              {"amount", Map{{"amount", "12"}}},
                              {"createdAt", Map{{"createdAt", int64_t{1}}}},
                              {"created", Map{{"created", 1.5}}},
                              {"isStorno", Map{{"isStorno", "yes"}}},
                              {"fiscalization", Map{{"fiscalization", "x"}}},
                              {"fiscalization.jir", Map{{"fiscalization", Map{{"jir", int64_t{1}}}}}},
                              {"items", Map{{"items", Map{}}}},
                              {"items[]", Map{{"items", Array{Value("line")}}}},
                              {"items[].quantity", Map{{"items", Array{Value(Map{{"quantity", "2"}})}}}},
                              {"stornoInvoiceId", Map{{"stornoInvoiceId", true}}},
                          },
                          [](const Map& data) { FiscalizedInvoice::fromFirestore(data, "i"); });
    // An item read on its own still reports its path from the invoice down, so the message is the
    // same whichever function the reading starts in. The same holds for the fiscalization map.
    test::expectMalformed("invoices", {{"items[].quantity", Map{{"quantity", "2"}}}},
                          [](const Map& data) { InvoiceItem::fromMap(data); });
    test::expectMalformed("invoices", {{"fiscalization.jir", Map{{"jir", int64_t{1}}}}},
                          [](const Map& data) { Fiscalization::fromMap(data); });
}

TEST(InvoiceReader, CancellationsAndCancelledInvoicesCannotBeCancelledAgain)
{
    // An invoice is closed to cancelling if it is itself a cancellation or if it names the one
    // that cancelled it. A stored false for isStorno behaves like a missing key.
    EXPECT_FALSE(FiscalizedInvoice::fromFirestore(Map{{"isStorno", true}}, "s").canCreateStorno());
    EXPECT_FALSE(FiscalizedInvoice::fromFirestore(Map{{"stornoInvoiceId", "s"}}, "i").canCreateStorno());
    EXPECT_TRUE(FiscalizedInvoice::fromFirestore(Map{{"isStorno", false}}, "i").canCreateStorno());
}

TEST(InvoiceNaming, AmountsAndFileNames)
{
    struct Case {
        QString currency;
        double amount;
        QString expected;
    };
    // The code is put in upper case and the amount gets two decimals, rounded: 1234.567 becomes
    // 1234.57. The sign stays in front of the number.
    for (const Case& c : std::vector<Case>{{"eur", 12.5, "12.50 EUR"},
                                           {"EUR", -50, "-50.00 EUR"},
                                           {"usd", 0, "0.00 USD"},
                                           {"Hrk", 1234.567, "1234.57 HRK"}}) {
        EXPECT_EQ(formatInvoiceAmount(c.currency, c.amount), c.expected) << c.expected.toStdString();
    }
    // A slash would split the name into folders, so each one becomes a hyphen.
    EXPECT_EQ(invoiceFileName(QStringLiteral("2025/10/1")), QStringLiteral("Invoice-2025-10-1.pdf"));

    QList<FiscalizedInvoice> march;
    for (int day = 31; day >= 1; day -= 3) { // 11 invoices, newest first, plus the 1st
        march.append(invoiceAt(QString::number(day), localMs(2025, 3, day, 12, 0, 0)));
    }
    // The loop already ends on the 1st at noon; this one is earlier on the same day, which brings
    // the count to 12.
    march.append(invoiceAt(QStringLiteral("first"), localMs(2025, 3, 1, 8, 0, 0)));
    ASSERT_EQ(march.size(), 12);
    // The list runs from newest to oldest, yet the name gives the oldest day first. The number of
    // invoices follows the two dates.
    EXPECT_EQ(mergedInvoicesFileName(march), QStringLiteral("Invoices-2025-03-01-to-2025-03-31-12-invoices.pdf"));

    // File names pad the month to two digits, while key() does not: 2025-03 here, 2025-3 there.
    EXPECT_EQ(invoiceReportFileName(InvoiceMonth{2025, 3, {}, 1}), QStringLiteral("Invoice-Report-2025-03.pdf"));
    EXPECT_EQ(invoiceReportFileName(std::nullopt), QStringLiteral("Invoice-Report-all.pdf"));
}

TEST(InvoiceMonths, NewestFirstWithCountsInTheDesksZone)
{
    // Far from the process's own zone, so that a month of the process's zone would group them otherwise.
    ScopedLocalZone zone(QByteArray("Pacific/Auckland"));
    // Invoice b lies half a second before April and c on the very first moment of March, so March
    // counts both. The undated d belongs to no month and adds none to the list.
    const QList<FiscalizedInvoice> invoices{invoiceAt("a", localMs(2025, 4, 2, 9, 0, 0)),
                                            invoiceAt("b", localMs(2025, 3, 31, 23, 59, 59, 500)),
                                            invoiceAt("c", localMs(2025, 3, 1, 0, 0, 0)), invoiceAt("d", std::nullopt),
                                            invoiceAt("e", localMs(2024, 12, 24, 10, 0, 0))};
    const QList<InvoiceMonth> months = invoiceMonthsOf(invoices);
    ASSERT_EQ(months.size(), 3);
    EXPECT_EQ(months[0].key(), QStringLiteral("2025-4"));
    EXPECT_EQ(months[1].key(), QStringLiteral("2025-3"));
    EXPECT_EQ(months[1].count, 2);
    EXPECT_EQ(months[2].key(), QStringLiteral("2024-12"));
    // The lookup needs the unpadded form of the key, and a month without invoices gives no result.
    EXPECT_EQ(invoiceMonthByKey(months, QStringLiteral("2024-12"))->count, 1);
    EXPECT_FALSE(invoiceMonthByKey(months, QStringLiteral("2023-1")).has_value());
}

TEST(InvoiceMonths, TheFilterIsHalfOpenSoAnInvoiceIsInOneMonthOnly)
{
    // Has to stand before the localMs calls below, which would otherwise use another zone.
    ScopedLocalZone zone(QByteArray("Pacific/Auckland"));
    // The first invoice lies exactly on the limit and the second half a second before it. A month
    // that ended at 23:59:59 would lose the second one.
    const QList<FiscalizedInvoice> invoices{invoiceAt("april", localMs(2025, 4, 1, 0, 0, 0), "c1"),
                                            invoiceAt("late", localMs(2025, 3, 31, 23, 59, 59, 500), "c1"),
                                            invoiceAt("other", localMs(2025, 3, 15, 12, 0, 0), "c2"),
                                            invoiceAt("none", localMs(2025, 3, 14, 12, 0, 0)),
                                            invoiceAt("undated", std::nullopt, "c1")};
    // The filter goes by year and month; the count of 0 has no effect on it.
    const InvoiceMonth march{2025, 3, {}, 0};
    const InvoiceMonth april{2025, 4, {}, 0};
    // Joining the ids into one text checks the members and their order in a single comparison.
    auto ids = [](const QList<FiscalizedInvoice>& list) {
        QStringList result;
        for (const FiscalizedInvoice& invoice : list) {
            result << invoice.id;
        }
        return result.join(',');
    };
    EXPECT_EQ(ids(invoicesInView(invoices, march, std::nullopt)), QStringLiteral("late,other,none"));
    EXPECT_EQ(ids(invoicesInView(invoices, april, std::nullopt)), QStringLiteral("april"));
    // An invoice without a company does not match a chosen one, so none drops out along with
    // other.
    EXPECT_EQ(ids(invoicesInView(invoices, march, QStringLiteral("c1"))), QStringLiteral("late"));
    // An undated invoice is in view only while no month is chosen, and it must still pass the
    // company filter.
    EXPECT_EQ(ids(invoicesInView(invoices, std::nullopt, QStringLiteral("c1"))), QStringLiteral("april,late,undated"));
    // Four commas mean that all five invoices are in view.
    EXPECT_EQ(ids(invoicesInView(invoices, std::nullopt, std::nullopt)).count(','), 4);
    EXPECT_EQ(march.start().toMSecsSinceEpoch(), localMs(2025, 3, 1, 0, 0, 0));
    // The end is the first moment of the next month and lies outside this one. That is why the
    // last millisecond of 31 March is held by March and midnight by April.
    EXPECT_EQ(march.end().toMSecsSinceEpoch(), localMs(2025, 4, 1, 0, 0, 0));
    EXPECT_EQ(InvoiceMonth::holding(localMs(2025, 3, 31, 23, 59, 59, 999)).key(), QStringLiteral("2025-3"));
    EXPECT_EQ(InvoiceMonth::holding(localMs(2025, 4, 1, 0, 0, 0)).key(), QStringLiteral("2025-4"));
}

TEST(InvoiceMonths, ALoadShowsTheKeptMonthElseTodaysElseTheNewest)
{
    const QList<InvoiceMonth> months{{2025, 4, {}, 3}, {2025, 3, {}, 2}, {2024, 12, {}, 1}};
    // In the second row the kept month is not in the list, so the month of today is taken, March
    // 2025. In the last row June has no invoices, so the first and newest entry, April, is shown.
    const struct {
        std::optional<QString> kept;
        QDate today;
        std::optional<QString> shown;
    } cases[] = {
        {QStringLiteral("2024-12"), QDate(2025, 3, 9), QStringLiteral("2024-12")},
        {QStringLiteral("2023-1"), QDate(2025, 3, 9), QStringLiteral("2025-3")},
        {std::nullopt, QDate(2025, 3, 9), QStringLiteral("2025-3")},
        {std::nullopt, QDate(2025, 6, 1), QStringLiteral("2025-4")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept.value_or(QStringLiteral("all")).toStdString() + " " + c.today.toString().toStdString());
        const std::optional<InvoiceMonth> shown = invoiceMonthToShow(months, c.kept, c.today);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->key(), *c.shown);
    }
    // Without months there is nothing to show, and the caller gets no value.
    EXPECT_FALSE(invoiceMonthToShow({}, std::nullopt, QDate(2025, 3, 9)).has_value());
}

} // namespace
} // namespace merovin
