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
#include "app/services/invoices/invoice_service.h"
#include "app/utils/date_formatter.h"
#include "platform/os/file_saver.h"
#include "platform/pdf/pdf_merge.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

static void initInvoicesIcons()
{
    Q_INIT_RESOURCE(invoices_icons);
}

namespace merovin {

namespace {

const InvoicesMetrics& m = kInvoicesMetrics;
const ErrorCode kObjectNotFound{"firebase_storage", "object-not-found"};

std::unique_ptr<AppLocalizations> texts()
{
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

QColor rgb(unsigned value)
{
    return QColor::fromRgb(value);
}

QString dateText(const FiscalizedInvoice& invoice)
{
    if (!invoice.createdAtMs) {
        return texts()->unknown();
    }
    return DateFormatter::formatDateTime(*invoice.createdAtMs);
}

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
    : ScreenBase(parent), services_(std::move(services))
{
    initInvoicesIcons();
    setObjectName(QStringLiteral("invoices-screen"));
    loadInvoices();
    refreshNow();
}

bool InvoicesScreen::isOwner() const
{
    const SessionKind kind = services_.session ? services_.session() : SessionKind::none;
    return kind != SessionKind::collaborator && kind != SessionKind::employee;
}

QString InvoicesScreen::accountId() const
{
    return services_.accountId ? services_.accountId().value_or(QString()) : QString();
}

void InvoicesScreen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        requestRefresh();
    }
    ScreenBase::changeEvent(event);
}

void InvoicesScreen::loadInvoices()
{
    loading_ = true;
    notSignedIn_ = false;
    loadError_.reset();
    requestRefresh();
    if (!services_.signedIn || !services_.signedIn()) {
        notSignedIn_ = true;
        loading_ = false;
        return;
    }
    if (!isOwner()) {
        loading_ = false;
        return;
    }
    const QString account = accountId();
    firestore::Firestore* db = services_.db;
    const auto companies = services_.companies;
    const auto load = [db, account, companies]() -> QCoro::Task<std::variant<Loaded, QString>> {
        try {
            // Both reads run at once; either failing fails the load.
            QCoro::Task<QList<FiscalizedInvoice>> invoices = InvoiceService::invoicesOf(db, account);
            QCoro::Task<std::vector<Company>> listing =
                companies ? companies() : QCoro::Task<std::vector<Company>>([]() -> QCoro::Task<std::vector<Company>> {
                    co_return std::vector<Company>{};
                }());
            Loaded loaded;
            loaded.invoices = co_await std::move(invoices);
            loaded.companies = co_await std::move(listing);
            co_return loaded;
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            co_return errorText(error);
        }
    };
    scope_.start(load, [this](std::variant<Loaded, QString> outcome) {
        if (auto* failure = std::get_if<QString>(&outcome)) {
            loadError_ = *failure;
            loading_ = false;
            requestRefresh();
            return;
        }
        applyLoaded(std::get<Loaded>(std::move(outcome)));
    });
}

void InvoicesScreen::applyLoaded(Loaded loaded)
{
    invoices_ = std::move(loaded.invoices);
    companies_.clear();
    for (const Company& company : loaded.companies) {
        companies_.insert(company.id, company);
    }
    if (!companyId_ && !loaded.companies.empty()) {
        const auto first =
            std::min_element(loaded.companies.begin(), loaded.companies.end(),
                             [](const Company& a, const Company& b) { return a.name.toLower() < b.name.toLower(); });
        companyId_ = first->id;
    }
    monthLanguage_ = AppL10n::locale().language.isEmpty() ? QStringLiteral("en") : AppL10n::locale().language;
    months_ = invoiceMonthsOf(invoices_, monthLanguage_);
    if (month_) {
        month_ = invoiceMonthByKey(months_, month_->key());
    }
    if (!month_ && !months_.isEmpty()) {
        const QDate today = services_.now().date();
        month_ = invoiceMonthByKey(months_, InvoiceMonth{today.year(), today.month(), {}, 0}.key());
        if (!month_) {
            month_ = months_.first();
        }
    }
    applyFilter();
    loading_ = false;
    requestRefresh();
}

void InvoicesScreen::applyFilter()
{
    filtered_ = invoicesInView(invoices_, month_, companyId_);
}

void InvoicesScreen::refresh()
{
    const auto t = texts();
    if (!isOwner()) {
        QWidget* notice = row(QStringLiteral("owner-only"), true, [&] {
            auto* state = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("lock")), t->invoicesOwnerOnly());
            state->setObjectName(QStringLiteral("invoices-owner-only"));
            return state;
        });
        showSections(t->invoices(), std::nullopt, {notice});
        return;
    }
    const QString language = AppL10n::locale().language.isEmpty() ? QStringLiteral("en") : AppL10n::locale().language;
    if (language != monthLanguage_ && !invoices_.isEmpty()) {
        monthLanguage_ = language;
        const QString key = month_ ? month_->key() : QString();
        months_ = invoiceMonthsOf(invoices_, language);
        if (month_) {
            month_ = invoiceMonthByKey(months_, key);
            if (!month_ && !months_.isEmpty()) {
                month_ = months_.first();
            }
        }
        applyFilter();
    }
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
        filterLayout_->addStretch();
        filterBar_ = bar;
        return new MerovinFilterStrip({bar});
    };
    QWidget* content = body();
    showSections(t->invoices(), std::nullopt, {content}, actions, bottom);
    placeFilters();
    const bool any = !filtered_.isEmpty();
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
    if (!filterLayout_) {
        return;
    }
    const auto t = texts();
    QList<QWidget*> filters;
    if (companies_.size() >= 2) {
        QList<Company> sorted = companies_.values();
        std::sort(sorted.begin(), sorted.end(),
                  [](const Company& a, const Company& b) { return a.name.toLower() < b.name.toLower(); });
        QList<MerovinChoice<QString>> choices;
        QStringList view{companyId_.value_or(QString())};
        for (const Company& company : sorted) {
            choices.append({company.id, company.name, std::nullopt, std::nullopt});
            view << company.id << company.name;
        }
        filters.append(row(QStringLiteral("company-filter"), view, [&] {
            auto* button = new MerovinFilterButton<QString>(
                t->company(), choices, companyId_.value_or(QString()),
                [this](const QString& value) {
                    companyId_ = value;
                    applyFilter();
                    requestRefresh();
                },
                MerovinIcon::outlined(QStringLiteral("business")), std::nullopt, false, m.filterWidth);
            button->setObjectName(QStringLiteral("invoices-company-filter"));
            return button;
        }));
    }
    QList<MerovinChoice<QString>> months{{QString(), t->allMonths(), std::nullopt, std::nullopt}};
    QStringList view{month_ ? month_->key() : QString()};
    for (const InvoiceMonth& month : months_) {
        const QString detail = t->totalInvoices() + QStringLiteral(": ") + QString::number(month.count);
        months.append({month.key(), month.label, detail, std::nullopt});
        view << month.key() << month.label << detail;
    }
    filters.append(row(QStringLiteral("month-filter"), view, [&] {
        auto* button = new MerovinFilterButton<QString>(
            t->invoicesMonthFilter(), months, month_ ? month_->key() : QString(),
            [this](const QString& value) {
                month_ = value.isEmpty() ? std::nullopt : invoiceMonthByKey(months_, value);
                applyFilter();
                requestRefresh();
            },
            MerovinIcon::outlined(QStringLiteral("calendar_today")), month_ ? month_->label : t->allMonths(),
            month_.has_value(), m.filterWidth);
        button->setObjectName(QStringLiteral("invoices-month-filter"));
        return button;
    }));
    // Put the current filters in the bar, in order, before its stretch.
    for (int i = 0; i < filters.size(); ++i) {
        QWidget* filter = filters[i];
        if (filterLayout_->indexOf(filter) != i) {
            filterLayout_->removeWidget(filter);
            filterLayout_->insertWidget(i, filter);
        }
        filter->show();
    }
    while (filterLayout_->count() > filters.size() + 1) {
        QLayoutItem* item = filterLayout_->itemAt(filters.size());
        if (item->widget() == nullptr) {
            break;
        }
        filterLayout_->removeWidget(item->widget());
    }
}

QWidget* InvoicesScreen::body()
{
    const auto t = texts();
    BodyView view;
    if (loading_) {
        view.kind = QStringLiteral("loading");
        return row(QStringLiteral("body"), view,
                   [] { return centred(new MerovinLoader(m.loaderSize), QStringLiteral("invoices-loading")); });
    }
    if (notSignedIn_ || loadError_) {
        view.kind = QStringLiteral("error");
        view.text = notSignedIn_ ? t->errorNotSignedIn() : t->errorLoadingInvoices(*loadError_);
        return row(QStringLiteral("body"), view, [&] {
            auto* state = new MerovinErrorState(
                view.text, [this] { loadInvoices(); }, QString(), QStringLiteral("invoices-retry"));
            state->setObjectName(QStringLiteral("invoices-error"));
            return state;
        });
    }
    if (filtered_.isEmpty()) {
        view.kind = QStringLiteral("empty");
        return row(QStringLiteral("body"), view, [&] {
            auto* state =
                new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("receipt_long")), t->noInvoicesFound());
            state->setObjectName(QStringLiteral("invoices-empty"));
            return state;
        });
    }
    view.kind = QStringLiteral("table");
    view.text = monthLanguage_ + QLatin1Char('|') + downloadingId_.value_or(QString());
    for (const FiscalizedInvoice& invoice : filtered_) {
        view.rows << invoice.id + QLatin1Char('|') + invoice.stornoInvoiceId.value_or(QString());
    }
    return row(QStringLiteral("body"), view, [this] { return table(); });
}

QWidget* InvoicesScreen::table()
{
    const auto t = texts();
    MerovinTableOptions options;
    options.columns = {{t->invoiceNumber(), 3, std::nullopt}, {t->date(), 2, std::nullopt},
                       {t->amount(), 2, std::nullopt},        {QString(), 1, m.statusColumnWidth},
                       {t->storno(), 1, m.stornoColumnWidth}, {t->download(), 1, m.downloadColumnWidth}};
    options.minWidth = m.tableMinWidth;
    QList<MerovinTableRow> rows;
    for (const FiscalizedInvoice& invoice : filtered_) {
        MerovinTableRow row;
        row.key = QStringLiteral("invoice-row-") + invoice.id;
        const bool negative = invoice.isStorno || invoice.amount < 0;
        auto* amount =
            MerovinTable::textCell(formatInvoiceAmount(invoice.currency, invoice.amount),
                                   negative ? std::optional<QColor>(rgb(m.negativeRgb)) : std::nullopt, true);
        amount->setObjectName(QStringLiteral("invoice-amount-") + invoice.id);
        auto* status = new MerovinIconView(
            MerovinIcon::filled(invoice.isFiscalized() ? QStringLiteral("check_circle") : QStringLiteral("warning")),
            m.statusIconSize, rgb(invoice.isFiscalized() ? m.fiscalisedRgb : m.warningRgb));
        status->setToolTip(invoice.isFiscalized() ? t->fiscalStatusFiscalized() : t->fiscalStatusNotFiscalized());
        QWidget* storno = new QWidget;
        if (invoice.canCreateStorno()) {
            auto* button = new MerovinIconButton(
                MerovinIcon::outlined(QStringLiteral("undo")), QStringLiteral("Storno"),
                [this, invoice] { confirmStorno(invoice); }, true);
            button->setObjectName(QStringLiteral("invoice-storno-") + invoice.id);
            storno = button;
        }
        const bool busy = downloadingId_ == invoice.id;
        auto* download = new MerovinIconButton(
            MerovinIcon::outlined(QStringLiteral("download")), QStringLiteral("Download"),
            [this, invoice] { downloadInvoice(invoice); }, false, busy);
        download->setObjectName(QStringLiteral("invoice-download-") + invoice.id);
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
    if (downloadingId_ || !services_.readObject || !services_.saver) {
        return;
    }
    downloadingId_ = invoice.id;
    requestRefresh();
    const auto read = services_.readObject;
    const QString path = invoice.storagePath;
    const auto fetch = [read, path]() -> QCoro::Task<std::variant<QByteArray, QString>> {
        try {
            QByteArray bytes = co_await read(path);
            if (bytes.isEmpty()) {
                co_return QStringLiteral("Failed to download invoice");
            }
            co_return bytes;
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            co_return errorText(error);
        }
    };
    const QString name = invoiceFileName(invoice.invoiceNumber);
    scope_.start(fetch, [this, name](std::variant<QByteArray, QString> outcome) {
        downloadingId_.reset();
        requestRefresh();
        const auto t = texts();
        if (auto* failure = std::get_if<QString>(&outcome)) {
            toast(this, t->failedToDownloadInvoice(*failure), MerovinToastTone::error);
            return;
        }
        try {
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
    if (downloadingAll_ || !services_.readObject || !services_.saver) {
        return;
    }
    const auto t = texts();
    if (filtered_.isEmpty()) {
        toast(this, t->noInvoicesFound(), MerovinToastTone::warning);
        return;
    }
    downloadingAll_ = true;
    requestRefresh();
    const auto read = services_.readObject;
    const QList<FiscalizedInvoice> listed = filtered_;
    struct Merged {
        QByteArray pdf;
        QStringList skipped;
    };
    const auto merge = [read, listed]() -> QCoro::Task<std::variant<Merged, QString>> {
        try {
            QList<QByteArray> documents;
            QStringList skipped;
            for (const FiscalizedInvoice& invoice : listed) {
                QByteArray bytes;
                if (!invoice.storagePath.isEmpty()) {
                    try {
                        QCoro::Task<QByteArray> reading = read(invoice.storagePath);
                        bytes = co_await std::move(reading);
                    } catch (const Error& error) {
                        // A missing PDF leaves the invoice out; any other failure fails the merge.
                        if (error.failureCode() != kObjectNotFound) {
                            throw;
                        }
                    }
                }
                if (bytes.isEmpty()) {
                    skipped << invoice.invoiceNumber;
                    continue;
                }
                documents.append(bytes);
            }
            co_return Merged{mergePdfs(documents), skipped};
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            co_return errorText(error);
        }
    };
    const QString name = mergedInvoicesFileName(listed);
    scope_.start(merge, [this, name](std::variant<Merged, QString> outcome) {
        downloadingAll_ = false;
        requestRefresh();
        const auto t = texts();
        if (auto* failure = std::get_if<QString>(&outcome)) {
            toast(this, t->failedToDownloadAllInvoices(*failure), MerovinToastTone::error);
            return;
        }
        const Merged& merged = std::get<Merged>(outcome);
        try {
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
            toast(this, t->invoicesMergedWithoutPdf(merged.skipped.join(QStringLiteral(", "))),
                  MerovinToastTone::warning);
        }
    });
}

void InvoicesScreen::confirmStorno(const FiscalizedInvoice& invoice)
{
    const auto t = texts();
    const std::optional<AuthedHttp> api = services_.api ? services_.api(accountId()) : std::nullopt;
    auto failure = std::make_shared<std::optional<QString>>();
    const QString id = invoice.id;
    MerovinConfirmAction action = [api, id, failure]() -> QCoro::Task<bool> {
        try {
            if (!api) {
                throw InvoiceStornoError("User not authenticated");
            }
            QCoro::Task<> cancelling = InvoiceService::createStorno(*api, id);
            co_await std::move(cancelling);
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            *failure = errorText(error);
        }
        co_return true;
    };
    auto* details = new QWidget;
    details->setObjectName(QStringLiteral("invoice-storno-details"));
    auto* layout = new QVBoxLayout(details);
    layout->setContentsMargins({});
    layout->setSpacing(m.detailsSpacing);
    const auto line = [&](const QString& text, int weight, int size, std::optional<QColor> colour) {
        layout->addWidget(
            new MerovinText(text, merovinFont(size, weight), colour.value_or(palette::color(palette::kWhite)), 0));
    };
    line(t->invoiceNumber() + QStringLiteral(": ") + invoice.invoiceNumber, 600, m.detailsTextSize, {});
    line(t->amount() + QStringLiteral(": ") + formatInvoiceAmount(invoice.currency, invoice.amount), 600,
         m.detailsTextSize, {});
    line(t->date() + QStringLiteral(": ") + dateText(invoice), 400, m.detailsTextSize, {});
    line(t->stornoWarning(), 400, m.warningTextSize, rgb(m.warningRgb));
    MerovinConfirmOptions options;
    options.confirmColor = rgb(m.negativeRgb);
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
        if (!confirmed) {
            return;
        }
        const auto t = texts();
        if (*failure) {
            toast(this, t->stornoFailed() + QStringLiteral(": ") + **failure, MerovinToastTone::error);
            return;
        }
        toast(this, t->stornoCreatedSuccess(), MerovinToastTone::success);
        loadInvoices();
    });
}

void InvoicesScreen::generateReport()
{
    if (generatingReport_ || !services_.saver) {
        return;
    }
    const auto t = texts();
    if (filtered_.isEmpty()) {
        toast(this, t->noInvoicesFound(), MerovinToastTone::warning);
        return;
    }
    generatingReport_ = true;
    requestRefresh();
    QHash<QString, bool> companyVat;
    for (const Company& company : companies_) {
        const firestore::Value* flag = company.businessInfo ? company.businessInfo->find("isVatRegistered") : nullptr;
        companyVat.insert(company.id, flag && flag->boolOr(false));
    }
    const auto vatOf = services_.accountVatRegistered;
    const QString account = accountId();
    const QList<FiscalizedInvoice> listed = filtered_;
    const std::optional<InvoiceMonth> month = month_;
    const QDateTime now = services_.now();
    const auto build = [vatOf, account, listed, month, companyVat,
                        now]() -> QCoro::Task<std::variant<InvoiceReportFile, QString>> {
        try {
            bool accountVat = false;
            if (vatOf) {
                QCoro::Task<bool> reading = vatOf(account);
                accountVat = co_await std::move(reading);
            }
            const auto catalogue = texts();
            co_return buildInvoiceReport(listed, month, companyVat, accountVat, *catalogue, now);
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            co_return errorText(error);
        }
    };
    scope_.start(build, [this](std::variant<InvoiceReportFile, QString> outcome) {
        generatingReport_ = false;
        requestRefresh();
        const auto t = texts();
        const auto fail = [&](const QString& text) {
            toast(this, t->reportGenerationFailed() + QStringLiteral(": ") + text, MerovinToastTone::error);
        };
        if (auto* failure = std::get_if<QString>(&outcome)) {
            fail(*failure);
            return;
        }
        const InvoiceReportFile& file = std::get<InvoiceReportFile>(outcome);
        try {
            if (services_.saver->save(this, file.fileName, QStringLiteral("PDF"), QStringLiteral("pdf"), file.pdf)) {
                toast(this, t->reportGenerated(), MerovinToastTone::success);
            }
        } catch (const std::exception& error) {
            fail(errorText(error));
        }
    });
}

} // namespace merovin
