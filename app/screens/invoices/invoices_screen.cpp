/*
 * Shows an account owner's invoices in a filterable table and lets the owner download, merge,
 * cancel and report on them. The provider holds the list, filters and status; its change signal
 * leads to refresh(), which rebuilds the body, buttons and filters from that state. Each action
 * checks its guard, sets a busy marker where it has one, runs a coroutine in scope_ and handles
 * the outcome in a callback. The coroutines return errors as text, so the callbacks can show
 * success and failure in one place.
 */
#include "app/screens/invoices/invoices_screen.h"

#include "app/design/theme/invoices_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_filters.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/models/invoice_naming.h"
#include "app/screens/invoices/invoice_report_document.h"
#include "app/utils/bidi_text.h"
#include "app/utils/date_formatter.h"
#include "platform/os/file_saver.h"
#include "platform/pdf/pdf_merge.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

// Sits outside the namespace because Q_INIT_RESOURCE declares a function that must be found in the
// global one.
static void initInvoicesIcons()
{
    Q_INIT_RESOURCE(invoices_icons);
}

namespace merovin {

namespace {

const InvoicesMetrics& m = kInvoicesMetrics;
// The one storage failure that downloadAll() tolerates; it is compared with the failure code of
// the caught error.
const ErrorCode kObjectNotFound{"firebase_storage", "object-not-found"};

std::unique_ptr<AppLocalizations> appTexts()
{
    // Looked up on each call, so texts fetched after a language change are in the new language.
    return lookupAppLocalizations(AppL10n::locale());
}

void toast(QWidget* context, const QString& message, MerovinToastTone tone)
{
    MerovinToastOptions options;
    options.tone = tone;
    showMerovinToast(context, message, options);
}

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what()).trimmed();
}

QString dateText(const FiscalizedInvoice& invoice)
{
    // An invoice without a creation time shows the "unknown" text instead of a date.
    if (!invoice.createdAtMs) {
        return appTexts()->unknown();
    }
    return DateFormatter::formatDateTime(*invoice.createdAtMs);
}

// The locale the month labels are formatted in: the one of every other date.
QString languageCode()
{
    return DateFormatter::deviceLocale();
}

// Equal stretches on both sides keep the child in the middle; the name goes on the outer box, not
// on the child.
QWidget* centred(QWidget* child, const QString& name)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->addStretch();
    layout->addWidget(child);
    layout->addStretch();
    box->setObjectName(name);
    return box;
}

// What the body shows: its kind and the texts and states it depends on.
struct BodyView {
    QString kind;
    QString text;
    QStringList rows;
    bool operator==(const BodyView&) const = default;
};

} // namespace

InvoicesScreen::InvoicesScreen(InvoicesScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services)), invoices_(std::move(services_.invoices))
{
    initInvoicesIcons();
    setObjectName(QStringLiteral("invoices-screen"));
    Q_ASSERT(invoices_ != nullptr);
    // Subscribed before the first load, so a change signalled while loading starts is not missed.
    subscribe(invoices_.get(), &InvoicesProvider::changed);
    loadInvoices();
    refreshNow();
}

bool InvoicesScreen::isOwner() const
{
    return invoices_->isOwner();
}

QString InvoicesScreen::accountId() const
{
    return invoices_->accountId();
}

void InvoicesScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Only the widgets are rebuilt here; the invoices are not fetched again.
        requestRefresh();
    }
    ScreenBase::changeEvent(event);
}

void InvoicesScreen::loadInvoices()
{
    invoices_->reload(languageCode());
}

void InvoicesScreen::refresh()
{
    const auto t = appTexts();
    // Others get just a lock notice. Returning here also keeps the action buttons and filters from
    // being built for them.
    if (!isOwner()) {
        QWidget* notice = row(QStringLiteral("owner-only"), true, [&] {
            auto* state = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("lock")), t->invoicesOwnerOnly());
            state->setObjectName(QStringLiteral("invoices-owner-only"));
            return state;
        });
        showSections(t->invoices(), std::nullopt, {notice});
        return;
    }
    // Handed over on each refresh, so the month labels follow a change of locale.
    invoices_->setLanguage(languageCode());
    // Captures a plain pointer to the texts, which live only until refresh() returns, so this
    // builder must run within that time. The click handlers inside it capture only the screen.
    const auto actions = [this, t = t.get()]() -> QList<QWidget*> {
        downloadAllButton_ = new MerovinButton(
            t->downloadAll(), [this] { downloadAll(); }, MerovinButton::Variant::secondary, MerovinButtonSize::regular,
            MerovinIcon::outlined(QStringLiteral("download")));
        downloadAllButton_->setObjectName(QStringLiteral("invoices-download-all"));
        reportButton_ = new MerovinButton(
            t->generateReport(), [this] { generateReport(); }, MerovinButton::Variant::secondary,
            MerovinButtonSize::regular, MerovinIcon::outlined(QStringLiteral("description")));
        reportButton_->setObjectName(QStringLiteral("invoices-generate-report"));
        return {downloadAllButton_.data(), reportButton_.data()};
    };
    const auto bottom = [this]() -> QWidget* {
        auto* bar = new QWidget;
        filterLayout_ = new QHBoxLayout(bar);
        filterLayout_->setContentsMargins({});
        filterLayout_->setSpacing(m.filterSpacing);
        // The stretch stays the last item in the bar; placeFilters() inserts the filters in front
        // of it and relies on its being there.
        filterLayout_->addStretch();
        filterBar_ = bar;
        return new MerovinFilterStrip({bar});
    };
    QWidget* content = body();
    showSections(t->invoices(), std::nullopt, {content}, actions, bottom);
    // Has to follow showSections(), since the builder of the bottom bar is what sets
    // filterLayout_.
    placeFilters();
    const bool any = !invoices_->invoices().isEmpty();
    // Enabled and busy states are set outside the builder, so they are also updated on buttons
    // that an earlier refresh created.
    if (downloadAllButton_) {
        downloadAllButton_->setEnabled(any);
        downloadAllButton_->setBusy(downloadingAll_);
    }
    if (reportButton_) {
        reportButton_->setEnabled(any);
        reportButton_->setBusy(generatingReport_);
    }
}

void InvoicesScreen::placeFilters()
{
    // Nothing to fill until the bottom bar has been built.
    if (!filterLayout_) {
        return;
    }
    const auto t = appTexts();
    QList<QWidget*> filters;
    const std::optional<QString>& companyId = invoices_->companyId();
    const std::optional<InvoiceMonth>& month = invoices_->month();
    // A choice between companies makes sense only from two on; with one or none this filter is
    // left out.
    if (invoices_->companies().size() >= 2) {
        QList<Company> sorted = invoices_->companies().values();
        // Sorted by lower-cased name, so "alfa" comes before "Beta", where a plain comparison
        // would put capitals first.
        std::sort(sorted.begin(), sorted.end(),
                  [](const Company& a, const Company& b) { return a.name.toLower() < b.name.toLower(); });
        QList<MerovinChoice<QString>> choices;
        // Starts with the selected id, followed by the id and name of each choice, so both a new
        // selection and a renamed company alter the state.
        QStringList view{companyId.value_or(QString())};
        for (const Company& company : sorted) {
            choices.append({company.id, company.name, std::nullopt, std::nullopt});
            view << company.id << company.name;
        }
        filters.append(row(QStringLiteral("company-filter"), view, [&] {
            auto* button = new MerovinFilterButton<QString>(
                t->company(), choices, companyId.value_or(QString()),
                [this](const QString& value) { invoices_->selectCompany(value); },
                MerovinIcon::outlined(QStringLiteral("business")), std::nullopt, false, m.filterWidth);
            button->setObjectName(QStringLiteral("invoices-company-filter"));
            return button;
        }));
    }
    // The empty key stands for all months, both here and as the selected value when no month is
    // set.
    QList<MerovinChoice<QString>> months{{QString(), t->allMonths(), std::nullopt, std::nullopt}};
    QStringList view{month ? month->key() : QString()};
    for (const InvoiceMonth& option : invoices_->months()) {
        const QString detail = t->totalInvoices() + QStringLiteral(": ") + QString::number(option.count);
        months.append({option.key(), option.label, detail, std::nullopt});
        view << option.key() << option.label << detail;
    }
    // Without this entry, the selected key could be absent from the choices while the counts are
    // pending. It has no count line, as none is known yet.
    if (!invoices_->monthsCounted() && month) {
        // The shown month, until the months are counted.
        months.append({month->key(), month->label, std::nullopt, std::nullopt});
        view << month->key() << month->label;
    }
    filters.append(row(QStringLiteral("month-filter"), view, [&] {
        auto* button = new MerovinFilterButton<QString>(
            t->invoicesMonthFilter(), months, month ? month->key() : QString(),
            [this](const QString& value) { invoices_->selectMonth(value); },
            MerovinIcon::outlined(QStringLiteral("calendar_today")), month ? month->label : t->allMonths(),
            month.has_value(), m.filterWidth);
        button->setObjectName(QStringLiteral("invoices-month-filter"));
        return button;
    }));
    // Put the current filters in the bar, in order, before its stretch.
    for (int i = 0; i < filters.size(); ++i) {
        QWidget* filter = filters[i];
        // Touches only filters that are out of place. When the company filter joins a bar holding
        // just the month filter, it is not found (-1) and goes in at 0; the month filter is then
        // already at 1 and is left alone.
        if (filterLayout_->indexOf(filter) != i) {
            filterLayout_->removeWidget(filter);
            filterLayout_->insertWidget(i, filter);
        }
        filter->show();
    }
    // The bar should hold the filters plus the stretch. Going from two filters to one, the month
    // filter moves to 0, the company filter slides to 1, and the count of 3 exceeds 2, so the item
    // at 1 is taken out.
    while (filterLayout_->count() > filters.size() + 1) {
        QLayoutItem* item = filterLayout_->itemAt(filters.size());
        // The stretch has no widget; stopping here keeps it in the bar and ends the loop.
        if (item->widget() == nullptr) {
            break;
        }
        filterLayout_->removeWidget(item->widget());
    }
}

QWidget* InvoicesScreen::body()
{
    const auto t = appTexts();
    BodyView view;
    const InvoicesProvider::Status status = invoices_->status();
    const QList<FiscalizedInvoice>& listed = invoices_->invoices();
    // The status is tested before the list, so an empty list during loading shows the loader and
    // not the "no invoices" notice.
    if (status == InvoicesProvider::Status::loading) {
        view.kind = QStringLiteral("loading");
        return row(QStringLiteral("body"), view,
                   [] { return centred(new MerovinLoader(m.loaderSize), QStringLiteral("invoices-loading")); });
    }
    if (status == InvoicesProvider::Status::notSignedIn || status == InvoicesProvider::Status::failed) {
        view.kind = QStringLiteral("error");
        // A missing sign-in has its own text; other failures include the provider's reason. Both
        // offer a retry that reloads.
        view.text = status == InvoicesProvider::Status::notSignedIn ? t->errorNotSignedIn()
                                                                    : t->errorLoadingInvoices(invoices_->failure());
        return row(QStringLiteral("body"), view, [&] {
            auto* state = new MerovinErrorState(
                view.text, [this] { loadInvoices(); }, QString(), QStringLiteral("invoices-retry"));
            state->setObjectName(QStringLiteral("invoices-error"));
            return state;
        });
    }
    if (listed.isEmpty()) {
        view.kind = QStringLiteral("empty");
        return row(QStringLiteral("body"), view, [&] {
            auto* state =
                new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("receipt_long")), t->noInvoicesFound());
            state->setObjectName(QStringLiteral("invoices-empty"));
            return state;
        });
    }
    view.kind = QStringLiteral("table");
    // The table shows formatted dates and a busy download button, so the language and the
    // downloading id belong to its state: "en|a7" while a7 is loading, "en|" otherwise.
    view.text = languageCode() + QLatin1Char('|') + downloadingId_.value_or(QString());
    for (const FiscalizedInvoice& invoice : listed) {
        // The cancellation id is included because creating a storno changes the row without
        // changing the invoice's own id.
        view.rows << invoice.id + QLatin1Char('|') + invoice.stornoInvoiceId.value_or(QString());
    }
    return row(QStringLiteral("body"), view, [this] { return table(); });
}

QWidget* InvoicesScreen::table()
{
    const auto t = appTexts();
    MerovinTableOptions options;
    // Six columns, matching the six cells set for each row below; the status column has an empty
    // heading because it shows only an icon.
    options.columns = {{t->invoiceNumber(), 3, std::nullopt}, {t->date(), 2, std::nullopt},
                       {t->amount(), 2, std::nullopt},        {QString(), 1, m.statusColumnWidth},
                       {t->storno(), 1, m.stornoColumnWidth}, {t->download(), 1, m.downloadColumnWidth}};
    options.minWidth = m.tableMinWidth;
    QList<MerovinTableRow> rows;
    for (const FiscalizedInvoice& invoice : invoices_->invoices()) {
        MerovinTableRow row;
        row.key = QStringLiteral("invoice-row-") + invoice.id;
        // Cancellation documents are coloured as negative even if their stored amount is positive.
        // The amount itself is printed as stored.
        const bool negative = invoice.isStorno || invoice.amount < 0;
        auto* amount = MerovinTable::textCell(
            formatInvoiceAmount(invoice.currency, invoice.amount),
            negative ? std::optional<QColor>(palette::color(palette::kError)) : std::nullopt, true);
        amount->setObjectName(QStringLiteral("invoice-amount-") + invoice.id);
        auto* status = new MerovinIconView(
            MerovinIcon::filled(invoice.isFiscalized() ? QStringLiteral("check_circle") : QStringLiteral("warning")),
            m.statusIconSize, palette::color(invoice.isFiscalized() ? palette::kSuccess : palette::kWarning));
        status->setToolTip(invoice.isFiscalized() ? t->fiscalStatusFiscalized() : t->fiscalStatusNotFiscalized());
        // An empty widget fills the cell where no storno can be created, so the later cells stay
        // under their headings.
        QWidget* storno = new QWidget;
        if (invoice.canCreateStorno()) {
            auto* button = new MerovinIconButton(
                MerovinIcon::outlined(QStringLiteral("undo")), QStringLiteral("Storno"),
                [this, invoice] { confirmStorno(invoice); }, true);
            button->setObjectName(QStringLiteral("invoice-storno-") + invoice.id);
            storno = button;
        }
        // An empty downloadingId_ equals no id, so no row is busy when nothing is loading.
        const bool busy = downloadingId_ == invoice.id;
        auto* download = new MerovinIconButton(
            MerovinIcon::outlined(QStringLiteral("download")), QStringLiteral("Download"),
            [this, invoice] { downloadInvoice(invoice); }, false, busy);
        download->setObjectName(QStringLiteral("invoice-download-") + invoice.id);
        // During a download the other rows' buttons are disabled, in line with the single download
        // that downloadInvoice() accepts.
        download->setEnabled(!downloadingId_ || busy);
        row.cells = {MerovinTable::textCell(invoice.invoiceNumber),
                     MerovinTable::textCell(dateText(invoice), std::nullopt, false, true),
                     amount,
                     status,
                     storno,
                     download};
        row.semanticLabel = invoice.invoiceNumber;
        rows.append(row);
    }
    options.rows = rows;
    auto* tableWidget = new MerovinTable(options);
    tableWidget->setObjectName(QStringLiteral("invoices-table"));
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(m.bodyPadding, m.bodyPadding, m.bodyPadding, m.bodyPadding);
    layout->addWidget(tableWidget);
    return box;
}

void InvoicesScreen::downloadInvoice(const FiscalizedInvoice& invoice)
{
    // A second click during a download, or a screen without a file saver, does nothing.
    if (downloadingId_ || !services_.saver) {
        return;
    }
    downloadingId_ = invoice.id;
    requestRefresh();
    const InvoicesProvider* invoices = invoices_.get();
    const QString path = invoice.storagePath;
    // Yields either the bytes or an error text. Exceptions are caught inside, so the callback
    // below runs for failures too and can clear the busy marker.
    const auto fetch = [invoices, path]() -> QCoro::Task<std::variant<QByteArray, QString>> {
        try {
            QCoro::Task<QByteArray> reading = invoices->invoicePdf(path);
            QByteArray bytes = co_await std::move(reading);
            // An empty file is treated as a failed download, so it never reaches the save dialog.
            if (bytes.isEmpty()) {
                co_return QStringLiteral("Failed to download invoice");
            }
            co_return bytes;
        } catch (const std::exception& error) {
            co_return errorText(error);
        }
    };
    const QString name = invoiceFileName(invoice.invoiceNumber);
    scope_.start(fetch, [this, name](std::variant<QByteArray, QString> outcome) {
        // Cleared before the outcome is examined, so the buttons come back on the failure path as
        // well as on success.
        downloadingId_.reset();
        requestRefresh();
        const auto t = appTexts();
        if (auto* failure = std::get_if<QString>(&outcome)) {
            toast(this, t->failedToDownloadInvoice(*failure), MerovinToastTone::error);
            return;
        }
        try {
            // A false result, with nothing saved, gives no message; a saver that throws is
            // reported like a failed download.
            if (services_.saver->save(this, name, QStringLiteral("PDF"), QStringLiteral("pdf"),
                                      std::get<QByteArray>(outcome))) {
                toast(this, t->invoiceDownloaded(), MerovinToastTone::success);
            }
        } catch (const std::exception& error) {
            toast(this, t->failedToDownloadInvoice(errorText(error)), MerovinToastTone::error);
        }
    });
}

void InvoicesScreen::downloadAll()
{
    if (downloadingAll_ || !services_.saver) {
        return;
    }
    const auto t = appTexts();
    // Covers calls made while the list is empty, when refresh() has the button disabled.
    if (invoices_->invoices().isEmpty()) {
        toast(this, t->noInvoicesFound(), MerovinToastTone::warning);
        return;
    }
    downloadingAll_ = true;
    requestRefresh();
    const InvoicesProvider* invoices = invoices_.get();
    // A copy, because the filters can change the provider's list while the files are being read.
    // The merge and its file name both use this snapshot.
    const QList<FiscalizedInvoice> listed = invoices_->invoices();
    struct Merged {
        QByteArray pdf;
        QStringList skipped;
    };
    const auto merge = [invoices, listed]() -> QCoro::Task<std::variant<Merged, QString>> {
        try {
            QList<QByteArray> documents;
            QStringList skipped;
            // Files are read one after another, so the merged pages keep the order of the list and
            // only one read is waiting at a time.
            for (const FiscalizedInvoice& invoice : listed) {
                QByteArray bytes;
                // Without a storage path no read is attempted; the bytes stay empty and the
                // invoice is skipped below.
                if (!invoice.storagePath.isEmpty()) {
                    try {
                        QCoro::Task<QByteArray> reading = invoices->invoicePdf(invoice.storagePath);
                        bytes = co_await std::move(reading);
                    } catch (const Error& error) {
                        // A missing PDF leaves the invoice out; any other failure fails the merge.
                        if (error.failureCode() != kObjectNotFound) {
                            // Leaves the loop for the outer catch, which drops the documents read
                            // so far and returns the error text.
                            throw;
                        }
                    }
                }
                // Joins three cases: no path, a missing file and an empty file. With invoices A, B
                // and C, where B's file is missing, A and C are merged and skipped holds B's
                // number.
                if (bytes.isEmpty()) {
                    skipped << invoice.invoiceNumber;
                    continue;
                }
                documents.append(bytes);
            }
            co_return Merged{mergePdfs(documents), skipped};
        } catch (const std::exception& error) {
            co_return errorText(error);
        }
    };
    const QString name = mergedInvoicesFileName(listed);
    scope_.start(merge, [this, name](std::variant<Merged, QString> outcome) {
        downloadingAll_ = false;
        requestRefresh();
        const auto t = appTexts();
        if (auto* failure = std::get_if<QString>(&outcome)) {
            toast(this, t->failedToDownloadAllInvoices(*failure), MerovinToastTone::error);
            return;
        }
        const Merged& merged = std::get<Merged>(outcome);
        try {
            // When nothing was saved, the method ends quietly, without listing the skipped
            // invoices either.
            if (!services_.saver->save(this, name, QStringLiteral("PDF"), QStringLiteral("pdf"), merged.pdf)) {
                return;
            }
        } catch (const std::exception& error) {
            toast(this, t->failedToDownloadAllInvoices(errorText(error)), MerovinToastTone::error);
            return;
        }
        if (merged.skipped.isEmpty()) {
            toast(this, t->allInvoicesDownloaded(), MerovinToastTone::success);
        } else {
            // The file was saved but is incomplete, so the left-out invoice numbers are named in a
            // warning instead of a success message.
            toast(this, t->invoicesMergedWithoutPdf(merged.skipped.join(QStringLiteral(", "))),
                  MerovinToastTone::warning);
        }
    });
}

void InvoicesScreen::confirmStorno(const FiscalizedInvoice& invoice)
{
    const auto t = appTexts();
    // A weak pointer, because the action runs later, from the confirm sheet, when the provider may
    // already be gone.
    const QPointer<InvoicesProvider> invoices = invoices_.get();
    // Carries the error text from the action to the final callback, since the action itself can
    // return only a bool. Shared ownership keeps it alive for both.
    auto failure = std::make_shared<std::optional<QString>>();
    const QString id = invoice.id;
    MerovinConfirmAction action = [invoices, id, failure]() -> QCoro::Task<bool> {
        try {
            if (!invoices) {
                co_return true;
            }
            QCoro::Task<> cancelling = invoices->createStorno(id);
            co_await std::move(cancelling);
        } catch (const std::exception& error) {
            *failure = errorText(error);
        }
        // Also true after a failure: the result says that the user confirmed and the action ran,
        // while the shared text says whether it succeeded.
        co_return true;
    };
    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("invoice-storno-details"));
    auto* layout = new QVBoxLayout(details);
    layout->setContentsMargins({});
    layout->setSpacing(m.detailsSpacing);
    const auto line = [&](const QString& text, MerovinFontRole role, std::optional<QColor> colour) {
        layout->addWidget(
            new MerovinText(text, merovinFont(role), colour.value_or(palette::color(palette::kWhite)), 0));
    };
    line(labelledValue(t->invoiceNumber(), invoice.invoiceNumber), MerovinFontRole::bodyStrong, {});
    line(labelledValue(t->amount(), formatInvoiceAmount(invoice.currency, invoice.amount)), MerovinFontRole::bodyStrong,
         {});
    line(labelledValue(t->date(), dateText(invoice)), MerovinFontRole::body, {});
    line(t->stornoWarning(), MerovinFontRole::caption, palette::color(palette::kWarning));
    MerovinConfirmOptions options;
    options.confirmColor = palette::color(palette::kError);
    options.confirmKey = QStringLiteral("invoice-storno-confirm");
    options.details = details;
    const QString label = t->confirmStornoAction();
    const QString message = t->stornoConfirmMessage();
    const QString title = t->confirmStorno();
    const auto ask = [this, label, message, action, title, options]() {
        return showConfirmSheet(this, label, MerovinIcon::outlined(QStringLiteral("undo")), message, action, title,
                                options);
    };
    scope_.start(ask, [this, failure](bool confirmed) {
        // Not confirmed, so nothing was attempted and no message is needed.
        if (!confirmed) {
            return;
        }
        const auto t = appTexts();
        // Must be tested before success is announced, because confirmed is true in both cases.
        if (*failure) {
            toast(this, t->stornoFailed() + QStringLiteral(": ") + **failure, MerovinToastTone::error);
            return;
        }
        toast(this, t->stornoCreatedSuccess(), MerovinToastTone::success);
        // Fetches the list again so that it reflects the cancellation; a failed attempt leaves the
        // list as it is.
        loadInvoices();
    });
}

void InvoicesScreen::generateReport()
{
    if (generatingReport_ || !services_.saver) {
        return;
    }
    const auto t = appTexts();
    if (invoices_->invoices().isEmpty()) {
        toast(this, t->noInvoicesFound(), MerovinToastTone::warning);
        return;
    }
    generatingReport_ = true;
    requestRefresh();
    // VAT flags, list, month and time are all taken at the click, before the coroutine waits. The
    // report therefore matches what was on screen even if the filters change meanwhile.
    const QHash<QString, bool> companyVat = invoices_->companyVatRegistered();
    const InvoicesProvider* invoices = invoices_.get();
    const QList<FiscalizedInvoice> listed = invoices_->invoices();
    const std::optional<InvoiceMonth> month = invoices_->month();
    // The clock comes from the services and is called without a check, so it must be set whenever
    // a saver is.
    const QDateTime now = services_.now();
    const auto build = [invoices, listed, month, companyVat,
                        now]() -> QCoro::Task<std::variant<InvoiceReportFile, QString>> {
        try {
            QCoro::Task<bool> reading = invoices->accountVatRegistered();
            // The account's VAT flag is the one input that has to be awaited; if reading it
            // throws, no report is built.
            const bool accountVat = co_await std::move(reading);
            // Fetched inside the coroutine, which keeps it alive for the build. Its language is
            // the one in force after the wait.
            const auto catalogue = appTexts();
            co_return buildInvoiceReport(listed, month, companyVat, accountVat, *catalogue, now);
        } catch (const std::exception& error) {
            co_return errorText(error);
        }
    };
    scope_.start(build, [this](std::variant<InvoiceReportFile, QString> outcome) {
        generatingReport_ = false;
        requestRefresh();
        const auto t = appTexts();
        // Shared by the two ways to fail, building the report and saving it, so both give the same
        // prefix.
        const auto fail = [&](const QString& text) {
            toast(this, t->reportGenerationFailed() + QStringLiteral(": ") + text, MerovinToastTone::error);
        };
        if (auto* failure = std::get_if<QString>(&outcome)) {
            fail(*failure);
            return;
        }
        const InvoiceReportFile& file = std::get<InvoiceReportFile>(outcome);
        try {
            // The success message depends on the saver's result; a false return leaves the screen
            // without a message.
            if (services_.saver->save(this, file.fileName, QStringLiteral("PDF"), QStringLiteral("pdf"), file.pdf)) {
                toast(this, t->reportGenerated(), MerovinToastTone::success);
            }
        } catch (const std::exception& error) {
            fail(errorText(error));
        }
    });
}

} // namespace merovin
