/*
 * Checks the sales report that invoiceReportOf builds from a list of invoices. Lines are grouped
 * by description within a currency, sales apart from cancellations, and the net is the difference
 * of the two. The map of companies and the account flag passed in decide whether the VAT of a line
 * counts. The helpers build lines and invoices with just the fields these tests need.
 */
#include "app/models/invoice_report_rules.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

// The base follows from the other two, so a line of 50 with 10 VAT has a base of 40.
InvoiceItem line(const QString& description, qint64 quantity, double total, double vat)
{
    InvoiceItem item;
    item.description = description;
    item.quantity = quantity;
    item.totalAmount = total;
    item.vatAmount = vat;
    item.basePrice = total - vat;
    return item;
}

// Gives a sale in EUR unless the arguments say otherwise.
FiscalizedInvoice invoice(std::optional<QString> companyId, QList<InvoiceItem> items, bool storno = false,
                          const QString& currency = QStringLiteral("EUR"))
{
    FiscalizedInvoice result;
    result.companyId = std::move(companyId);
    result.items = std::move(items);
    result.isStorno = storno;
    result.currency = currency;
    return result;
}

TEST(InvoiceReportRules, SpellingsOfOneDescriptionFormOneGroupNamedByTheLastLine)
{
    // The value says whether the company is registered for VAT. Without it the VAT sums below
    // would be 0.
    const QHash<QString, bool> vat{{QStringLiteral("c1"), true}};
    const InvoiceReportData report = invoiceReportOf(
        {invoice("c1", {line("Monthly pass", 1, 50, 10)}), invoice("c1", {line("monthly pass ", 2, 100, 20)}),
         invoice("c1", {line("MONTHLY PASS", 1, 50, 10)}), invoice("c1", {line("Day pass", 1, 5, 1)})},
        vat, false);
    ASSERT_EQ(report.currencies.size(), 1);
    const InvoiceReportCurrency& eur = report.currencies.first();
    ASSERT_EQ(eur.sold.size(), 2);
    EXPECT_EQ(eur.sold[0].description, QStringLiteral("MONTHLY PASS"));
    // Three lines meet in this group, since case and outer blanks do not count: 1 + 2 + 1 pieces,
    // 50 + 100 + 50 in total and 10 + 20 + 10 of VAT.
    EXPECT_EQ(eur.sold[0].quantity, 4);
    EXPECT_DOUBLE_EQ(eur.sold[0].total, 200);
    EXPECT_DOUBLE_EQ(eur.sold[0].vat, 40);
    EXPECT_DOUBLE_EQ(eur.sold[0].base, 160);
    EXPECT_EQ(report.invoiceCount, 4);
    // The sums run over both groups, 200 + 5.
    EXPECT_DOUBLE_EQ(eur.soldSums.total, 205);
}

TEST(InvoiceReportRules, VatComesFromTheCompanyOrTheAccount)
{
    struct Case {
        const char* name;
        std::optional<QString> companyId;
        bool accountFlag;
        double vat;
        double base;
    };
    const QHash<QString, bool> companies{{QStringLiteral("registered"), true}, {QStringLiteral("plain"), false}};
    // The line is 10 with 2 of VAT. If VAT applies it splits into 2 and 8, otherwise the whole 10
    // is base. A company id settles the matter alone, even when the company is not in the map; the
    // account flag counts only without an id.
    const std::vector<Case> cases{
        {"registered company", QStringLiteral("registered"), false, 2, 8},
        {"company without VAT", QStringLiteral("plain"), true, 0, 10},
        {"company not loaded", QStringLiteral("gone"), true, 0, 10},
        {"no company, account registered", std::nullopt, true, 2, 8},
        {"no company, account not registered", std::nullopt, false, 0, 10},
    };
    for (const Case& c : cases) {
        const InvoiceReportData report =
            invoiceReportOf({invoice(c.companyId, {line("Pass", 1, 10, 2)})}, companies, c.accountFlag);
        const InvoiceReportGroup& group = report.currencies.first().sold.first();
        EXPECT_DOUBLE_EQ(group.vat, c.vat) << c.name;
        EXPECT_DOUBLE_EQ(group.base, c.base) << c.name;
    }
}

TEST(InvoiceReportRules, CancellationsAreAbsoluteAndSubtractedFromTheNet)
{
    // Cancellation lines carry negative numbers. They are reported as positive ones, because net()
    // subtracts them and a second minus would add them back.
    const InvoiceReportData report = invoiceReportOf({invoice(std::nullopt, {line("Pass", -2, -50, -10)}, true),
                                                      invoice(std::nullopt, {line("Pass", 2, 50, 10)}),
                                                      invoice(std::nullopt, {line("Shake", 1, 4, 1)})},
                                                     {}, true);
    const InvoiceReportCurrency& eur = report.currencies.first();
    ASSERT_EQ(eur.storno.size(), 1);
    EXPECT_EQ(eur.storno[0].quantity, 2);
    EXPECT_DOUBLE_EQ(eur.storno[0].total, 50);
    EXPECT_EQ(report.invoiceCount, 2) << "a cancellation is not counted";
    // 2 + 1 pieces sold less 2 cancelled leave 1; in the same way 54 - 50 leaves 4 and VAT 11 - 10
    // leaves 1.
    EXPECT_EQ(eur.net().quantity, 1);
    EXPECT_DOUBLE_EQ(eur.net().total, 4);
    EXPECT_DOUBLE_EQ(eur.net().vat, 1);
}

TEST(InvoiceReportRules, EachCurrencyIsTotalledApart)
{
    const InvoiceReportData report = invoiceReportOf({invoice(std::nullopt, {line("Pass", 1, 10, 0)}),
                                                      invoice(std::nullopt, {line("Pass", 1, 7, 0)}, false, "USD"),
                                                      invoice(std::nullopt, {line("Pass", 1, 5, 0)})},
                                                     {}, false);
    ASSERT_EQ(report.currencies.size(), 2);
    EXPECT_EQ(report.currencies[0].currency, QStringLiteral("EUR"));
    // The two EUR invoices meet in one entry, 10 + 5, although a USD one stands between them.
    EXPECT_DOUBLE_EQ(report.currencies[0].soldSums.total, 15);
    EXPECT_EQ(report.currencies[1].currency, QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(report.currencies[1].soldSums.total, 7);
    // A report without invoices still has one entry, in EUR, so first() may be called on it.
    EXPECT_EQ(invoiceReportOf({}, {}, false).currencies.first().currency, QStringLiteral("EUR"));
}

} // namespace
} // namespace merovin
