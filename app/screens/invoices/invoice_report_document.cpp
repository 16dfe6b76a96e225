/*
 * Turns a list of invoices into a finished PDF with a file name. The figures are grouped and
 * summed by invoiceReportOf(); the code here only formats them as text lines, one block per
 * currency, and passes the page to the PDF writer. Cancelled amounts get their minus sign during
 * this formatting.
 */
#include "app/screens/invoices/invoice_report_document.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/invoice_texts.h"
#include "app/l10n/texts/report_texts.h"
#include "app/l10n/texts/storno_texts.h"
#include "app/l10n/texts/vat_texts.h"
#include "app/models/invoice_naming.h"
#include "app/models/invoice_report_rules.h"
#include "platform/pdf/report_page_pdf.h"

namespace merovin {

namespace {

QString signedText(const QString& value, bool negative)
{
    // The minus is put in front of the finished text, so "5" becomes "-5". A value that already
    // carried a sign would show two.
    return negative ? QStringLiteral("-") + value : value;
}

ReportLine lineOf(const QString& description, qint64 quantity, double base, double vat, double total,
                  const QString& currency, bool negative)
{
    // The sign applies to the quantity and all three amounts: a cancelled quantity of 2 prints as
    // "-2".
    return ReportLine{description, signedText(QString::number(quantity), negative),
                      signedText(formatInvoiceAmount(currency, base), negative),
                      signedText(formatInvoiceAmount(currency, vat), negative),
                      signedText(formatInvoiceAmount(currency, total), negative)};
}

ReportLine sumsLine(const QString& label, const InvoiceReportSums& sums, const QString& currency, bool negative)
{
    return lineOf(label, sums.quantity, sums.base, sums.vat, sums.total, currency, negative);
}

ReportBlock blockOf(const InvoiceReportCurrency& section, const AppLocalizations& texts)
{
    ReportBlock block;
    for (const InvoiceReportGroup& group : section.sold) {
        block.sold.append(
            lineOf(group.description, group.quantity, group.base, group.vat, group.total, section.currency, false));
    }
    block.subtotal = sumsLine(texts::subtotal(texts), section.soldSums, section.currency, false);
    block.stornoTitle = texts::stornoReceipts(texts);
    for (const InvoiceReportGroup& group : section.storno) {
        block.storno.append(
            lineOf(group.description, group.quantity, group.base, group.vat, group.total, section.currency, true));
    }
    block.stornoSubtotal = sumsLine(texts::stornoSubtotal(texts), section.stornoSums, section.currency, true);
    // Without cancelled groups the last line is a grand total; with them it is labelled as a net
    // total.
    const QString totalLabel = section.storno.isEmpty() ? texts::grandTotal(texts) : texts::netTotal(texts);
    // The net sums are passed without the extra minus, because they are a result and not a
    // cancelled amount.
    block.total = sumsLine(totalLabel, section.net(), section.currency, false);
    return block;
}

} // namespace

InvoiceReportFile buildInvoiceReport(const QList<FiscalizedInvoice>& invoices, const std::optional<InvoiceMonth>& month,
                                     const QHash<QString, bool>& companyVat, bool accountVatRegistered,
                                     const AppLocalizations& texts, const QDateTime& now)
{
    // The per-company VAT flags and the account's own flag are used only in this grouping step.
    const InvoiceReportData data = invoiceReportOf(invoices, companyVat, accountVatRegistered);
    ReportPage page;
    page.title = texts::invoiceReport(texts) + QStringLiteral(" - ") + (month ? month->label : texts::allMonths(texts));
    page.countLine = texts::totalInvoices(texts) + QStringLiteral(": ") + QString::number(data.invoiceCount);
    page.generatedLine =
        texts::reportGeneratedOn(texts) + QStringLiteral(": ") + now.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    page.headings = ReportLine{texts::description(texts), texts::quantity(texts), texts::baseAmount(texts),
                               texts::vat(texts), texts::total(texts)};
    // Currencies are never added together; with none, the page has just its title, lines and
    // headings.
    for (const InvoiceReportCurrency& section : data.currencies) {
        page.blocks.append(blockOf(section, texts));
    }
    return InvoiceReportFile{reportPagePdf(page), invoiceReportFileName(month)};
}

} // namespace merovin
