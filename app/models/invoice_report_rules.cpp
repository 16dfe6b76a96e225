/*
 * Sums invoice item lines into a report per currency, with sold and cancelled lines kept apart.
 * invoiceReportOf first collects the lines of each invoice in Grouping objects, then sorts the
 * groups and totals them. Cancelled amounts are held as positive values, and net() relies on that
 * when it subtracts them.
 */
#include "app/models/invoice_report_rules.h"

#include <algorithm>
#include <cmath>

namespace merovin {

namespace {

// Groups in first-insertion order with a key index.
struct Grouping {
    QList<InvoiceReportGroup> groups;
    // Maps a key to a position in `groups`, so `groups` may only grow at its end; sorted()
    // therefore orders a copy.
    QHash<QString, qsizetype> index;

    void add(const QString& description, qint64 quantity, double total, double vat, double base)
    {
        // "Day Pass " and "day pass" share one group.
        const QString key = description.trimmed().toLower();
        const auto found = index.constFind(key);
        if (found == index.constEnd()) {
            // The size before the append is the position the new group will take.
            index.insert(key, groups.size());
            groups.append(InvoiceReportGroup{description, quantity, total, vat, base});
            return;
        }
        InvoiceReportGroup& group = groups[*found];
        group.description = description;
        group.quantity += quantity;
        group.total += total;
        group.vat += vat;
        group.base += base;
    }

    QList<InvoiceReportGroup> sorted() const
    {
        QList<InvoiceReportGroup> result = groups;
        // Groups with equal totals keep the order in which they were first added.
        std::stable_sort(result.begin(), result.end(),
                         [](const InvoiceReportGroup& a, const InvoiceReportGroup& b) { return a.total > b.total; });
        return result;
    }
};

struct CurrencyGroups {
    QString currency;
    Grouping sold;
    Grouping storno;
};

InvoiceReportSums sumsOf(const QList<InvoiceReportGroup>& groups)
{
    InvoiceReportSums sums;
    for (const InvoiceReportGroup& group : groups) {
        sums.quantity += group.quantity;
        sums.base += group.base;
        sums.vat += group.vat;
        sums.total += group.total;
    }
    return sums;
}

bool vatRegistered(const FiscalizedInvoice& invoice, const QHash<QString, bool>& companyVat, bool account)
{
    if (!invoice.companyId) {
        return account;
    }
    return companyVat.value(*invoice.companyId, false);
}

} // namespace

InvoiceReportSums InvoiceReportCurrency::net() const
{
    // With 100.00 sold and 30.00 cancelled, the net total is 70.00.
    return InvoiceReportSums{soldSums.quantity - stornoSums.quantity, soldSums.base - stornoSums.base,
                             soldSums.vat - stornoSums.vat, soldSums.total - stornoSums.total};
}

InvoiceReportData invoiceReportOf(const QList<FiscalizedInvoice>& invoices, const QHash<QString, bool>& companyVat,
                                  bool accountVatRegistered)
{
    QList<CurrencyGroups> currencies;
    InvoiceReportData data;
    for (const FiscalizedInvoice& invoice : invoices) {
        if (!invoice.isStorno) {
            ++data.invoiceCount;
        }
        // The currency is entered before the items are read, so an invoice without items still
        // adds its currency to the report.
        auto found = std::find_if(currencies.begin(), currencies.end(),
                                  [&](const CurrencyGroups& c) { return c.currency == invoice.currency; });
        if (found == currencies.end()) {
            currencies.append(CurrencyGroups{invoice.currency, {}, {}});
            // The append can move the list's storage, so the iterator is taken anew.
            found = currencies.end() - 1;
        }
        const bool withVat = vatRegistered(invoice, companyVat, accountVatRegistered);
        for (const InvoiceItem& item : invoice.items) {
            qint64 quantity = item.quantity;
            double total = item.totalAmount;
            // For an unregistered seller, a line with total 12.50 and stored VAT 2.50 counts as
            // VAT 0 and base 12.50.
            double vat = withVat ? item.vatAmount : 0;
            double base = withVat ? item.basePrice : total;
            // A cancellation line gives the same sums whether it was stored as -12.50 or 12.50.
            if (invoice.isStorno) {
                quantity = std::llabs(quantity);
                total = std::fabs(total);
                vat = std::fabs(vat);
                base = std::fabs(base);
            }
            (invoice.isStorno ? found->storno : found->sold).add(item.description, quantity, total, vat, base);
        }
    }
    // This happens only when there are no invoices at all, and gives callers one currency with
    // zero sums.
    if (currencies.isEmpty()) {
        currencies.append(CurrencyGroups{QStringLiteral("EUR"), {}, {}});
    }
    for (const CurrencyGroups& groups : currencies) {
        InvoiceReportCurrency currency;
        currency.currency = groups.currency;
        currency.sold = groups.sold.sorted();
        currency.storno = groups.storno.sorted();
        currency.soldSums = sumsOf(currency.sold);
        currency.stornoSums = sumsOf(currency.storno);
        data.currencies.append(currency);
    }
    return data;
}

} // namespace merovin
