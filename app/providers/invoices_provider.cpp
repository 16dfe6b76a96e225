/*
 * Runs the invoices page's reads as two parallel tasks and folds their results into one state.
 * reload() starts a count of the months and a read of the companies with the likeliest month's
 * page; whichever ends second finds what the other left in monthsCounted_ and waitingForMonths_. A
 * page with invoices shows at once, an empty one leaves the month to showCountedMonth(). Later
 * choices go through loadPage(), which replaces the read's scope before readPage() starts in it.
 * The read coroutines work on copies and return a value or an error text; members are set in the
 * completion callbacks.
 */
#include "app/providers/invoices_provider.h"

#include "app/providers/invoices_provider_inputs.h"
#include "app/services/auth/authed_http.h"
#include "app/services/invoices/invoice_service.h"
#include "app/utils/invoice_month_labels.h"
#include "platform/async/task_scope.h"

#include <algorithm>
#include <variant>

namespace merovin {

namespace {

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what()).trimmed();
}

// The month a load will show unless the counts say otherwise: the kept one, else today's.
InvoiceMonth likelyMonth(const std::optional<QString>& keptKey, QDate today)
{
    // A key is split at its hyphen: "2024-03" gives year 2024 and month 3. A key without exactly
    // two parts falls through to today's month.
    if (keptKey) {
        const QStringList parts = keptKey->split(QLatin1Char('-'));
        if (parts.size() == 2) {
            return InvoiceMonth{parts[0].toInt(), parts[1].toInt(), {}, 0};
        }
    }
    // The last two fields stay blank here, since a likely month serves as a query and a key;
    // reload() sets the label before showing it.
    return InvoiceMonth{today.year(), today.month(), {}, 0};
}

} // namespace

// What the first read of a load hands over in one piece, so a failure part-way leaves the holder's
// companies, choice and page as they were.
struct InvoicesProvider::Loaded {
    std::vector<Company> companies;
    std::optional<QString> companyId;
    QList<FiscalizedInvoice> invoices;
};

InvoicesProvider::InvoicesProvider(InvoicesProviderInputs inputs, QObject* parent)
    : QObject(parent), inputs_(std::make_unique<InvoicesProviderInputs>(std::move(inputs)))
{
}

// Defined here because the unique_ptr members need the complete types that the header only
// declares.
InvoicesProvider::~InvoicesProvider() = default;

bool InvoicesProvider::isOwner() const
{
    // A missing session function counts as SessionKind::none, which passes as owner; whether
    // anyone is signed in is a separate test in reload().
    const SessionKind kind = inputs_->session ? inputs_->session() : SessionKind::none;
    return kind != SessionKind::collaborator && kind != SessionKind::employee;
}

QString InvoicesProvider::accountId() const
{
    return inputs_->accountId ? inputs_->accountId().value_or(QString()) : QString();
}

void InvoicesProvider::reload(const QString& languageCode)
{
    // Both scopes go first, so that no callback of an earlier load can land on the state reset
    // below.
    load_.reset();
    counting_.reset();
    language_ = languageCode;
    failure_.clear();
    monthsCounted_ = false;
    waitingForMonths_ = false;
    starting_ = false;
    if (!inputs_->signedIn || !inputs_->signedIn()) {
        status_ = Status::notSignedIn;
        emit changed();
        return;
    }
    if (!isOwner()) {
        status_ = Status::notOwner;
        emit changed();
        return;
    }
    status_ = Status::loading;
    emit changed();
    firestore::Firestore* db = inputs_->db;
    const auto companies = inputs_->companies;
    const QString account = accountId();
    const std::optional<QString> keptCompany = companyId_;
    // Empty when all months were chosen, in which case the load picks a month itself.
    keptMonth_ = month_ ? std::optional<QString>(month_->key()) : std::nullopt;
    // Read once per load: one started on 31 March and counted after midnight still compares
    // against March in showCountedMonth().
    today_ = inputs_->now().date();
    const InvoiceMonth likely = likelyMonth(keptMonth_, today_);
    // The months are counted while the companies and the page of the month most likely shown (the kept one, else
    // today's) are read; a page with invoices is that month's for sure, so it shows before the counts.
    const QString language = language_;
    // An exception becomes the QString alternative, so the callback tells failure from success by
    // the type held.
    const auto count = [db, account, language]() -> QCoro::Task<std::variant<QList<InvoiceMonth>, QString>> {
        try {
            QCoro::Task<QList<InvoiceMonth>> counting = InvoiceService::monthsOf(db, account, language);
            QList<InvoiceMonth> months = co_await std::move(counting);
            co_return months;
        } catch (const std::exception& error) {
            co_return errorText(error);
        }
    };
    const auto load = [db, companies, account, keptCompany, likely]() -> QCoro::Task<std::variant<Loaded, QString>> {
        try {
            // Without a companies function an empty list stands in. That inner lambda captures
            // nothing, so its coroutine does not depend on the closure, which is gone after this
            // statement.
            QCoro::Task<std::vector<Company>> listing =
                companies ? companies() : QCoro::Task<std::vector<Company>>([]() -> QCoro::Task<std::vector<Company>> {
                    co_return std::vector<Company>{};
                }());
            Loaded loaded;
            loaded.companies = co_await std::move(listing);
            loaded.companyId = keptCompany;
            // With no company kept, the first by name is chosen regardless of case, so "alfa"
            // comes before "Beta". With no companies the id stays empty.
            if (!loaded.companyId && !loaded.companies.empty()) {
                const auto first = std::min_element(
                    loaded.companies.begin(), loaded.companies.end(),
                    [](const Company& a, const Company& b) { return a.name.toLower() < b.name.toLower(); });
                loaded.companyId = first->id;
            }
            QCoro::Task<QList<FiscalizedInvoice>> reading =
                InvoiceService::invoicesOf(db, account, loaded.companyId, likely);
            loaded.invoices = co_await std::move(reading);
            co_return loaded;
        } catch (const std::exception& error) {
            co_return errorText(error);
        }
    };
    starting_ = true;
    // Both scopes must exist before either read starts, because each callback cancels the other's
    // scope.
    counting_ = std::make_unique<TaskScope>(this);
    load_ = std::make_unique<TaskScope>(this);
    counting_->start(count, [this](std::variant<QList<InvoiceMonth>, QString> outcome) {
        // One failed read fails the whole load; cancelling the other keeps its result from
        // replacing the failed status.
        if (auto* failure = std::get_if<QString>(&outcome)) {
            load_->cancel();
            fail(*failure);
            return;
        }
        months_ = std::get<QList<InvoiceMonth>>(std::move(outcome));
        monthsCounted_ = true;
        // The page came back empty earlier and left the choice of month to this callback.
        if (waitingForMonths_) {
            showCountedMonth();
            return;
        }
        // The month shown before the counts has no count yet, so the counted entry with the same
        // key replaces it. If there is none, it stays as it is.
        if (month_) {
            month_ = invoiceMonthByKey(months_, month_->key()).value_or(*month_);
        }
        emit changed();
    });
    load_->start(load, [this, likely](std::variant<Loaded, QString> outcome) {
        if (auto* failure = std::get_if<QString>(&outcome)) {
            counting_->cancel();
            fail(*failure);
            return;
        }
        starting_ = false;
        Loaded loaded = std::get<Loaded>(std::move(outcome));
        companies_.clear();
        for (const Company& company : loaded.companies) {
            companies_.insert(company.id, company);
        }
        companyId_ = std::move(loaded.companyId);
        invoices_ = std::move(loaded.invoices);
        if (invoices_.isEmpty()) {
            // The month may hold none at all: the counts choose.
            waitingForMonths_ = true;
            // If the counts are still running, their callback makes this call instead, and the
            // status stays loading until then.
            if (monthsCounted_) {
                showCountedMonth();
            }
            return;
        }
        InvoiceMonth shown = likely;
        shown.label = invoiceMonthLabel(shown.year, shown.month, language_);
        month_ = monthsCounted_ ? invoiceMonthByKey(months_, shown.key()).value_or(shown) : shown;
        status_ = Status::ready;
        emit changed();
    });
}

// Runs once the counts are in and the likely month's page proved empty, from whichever callback
// came second.
void InvoicesProvider::showCountedMonth()
{
    waitingForMonths_ = false;
    const std::optional<InvoiceMonth> shown = invoiceMonthToShow(months_, keptMonth_, today_);
    const InvoiceMonth likely = likelyMonth(keptMonth_, today_);
    month_ = shown;
    // likelyMonth() gets the same inputs as in reload(), so equal keys mean this page was already
    // read. If May was read empty and the counts choose April, the keys differ and April is read.
    if (shown && shown->key() == likely.key()) {
        status_ = Status::ready; // the page read holds them all (none for the chosen company)
        emit changed();
        return;
    }
    // Not loadPage(): this may run inside a callback of load_, whose scope must not be replaced
    // under it.
    readPage();
}

void InvoicesProvider::selectMonth(const QString& key)
{
    if (starting_) {
        return; // the companies and the month to show are not known yet
    }
    month_ = key.isEmpty() ? std::nullopt : invoiceMonthByKey(months_, key);
    loadPage();
}

void InvoicesProvider::selectCompany(const QString& companyId)
{
    // The first read's callback sets companyId_, so a choice taken now would be overwritten.
    if (starting_) {
        return;
    }
    companyId_ = companyId;
    loadPage();
}

void InvoicesProvider::loadPage()
{
    load_ = std::make_unique<TaskScope>(this);
    // The user has chosen, so counts that arrive later must not move the page to another month.
    waitingForMonths_ = false;
    readPage();
}

void InvoicesProvider::readPage()
{
    failure_.clear();
    status_ = Status::loading;
    emit changed();
    firestore::Firestore* db = inputs_->db;
    // The read keeps the account, company and month as they are now, whatever changes while it
    // runs.
    const QString account = accountId();
    const std::optional<QString> company = companyId_;
    const std::optional<InvoiceMonth> month = month_;
    const auto read = [db, account, company, month]() -> QCoro::Task<std::variant<QList<FiscalizedInvoice>, QString>> {
        try {
            QCoro::Task<QList<FiscalizedInvoice>> reading = InvoiceService::invoicesOf(db, account, company, month);
            QList<FiscalizedInvoice> invoices = co_await std::move(reading);
            co_return invoices;
        } catch (const std::exception& error) {
            co_return errorText(error);
        }
    };
    load_->start(read, [this](std::variant<QList<FiscalizedInvoice>, QString> outcome) {
        if (auto* failure = std::get_if<QString>(&outcome)) {
            fail(*failure);
            return;
        }
        invoices_ = std::get<QList<FiscalizedInvoice>>(std::move(outcome));
        status_ = Status::ready;
        emit changed();
    });
}

void InvoicesProvider::fail(QString text)
{
    // Clearing both flags lets the selectors work again and stops late counts from choosing a
    // month. The lists stay as they were.
    starting_ = false;
    waitingForMonths_ = false;
    failure_ = std::move(text);
    status_ = Status::failed;
    emit changed();
}

void InvoicesProvider::setLanguage(const QString& languageCode)
{
    if (languageCode == language_) {
        return;
    }
    language_ = languageCode;
    months_ = relabelledInvoiceMonths(std::move(months_), languageCode);
    // month_ is a copy apart from months_, so it needs its own new label.
    if (month_) {
        month_->label = invoiceMonthLabel(month_->year, month_->month, languageCode);
    }
    emit changed();
}

QHash<QString, bool> InvoicesProvider::companyVatRegistered() const
{
    QHash<QString, bool> vat;
    for (const Company& company : companies_) {
        // A company without business info or without the flag is entered as false, not left out.
        const firestore::Value* flag = company.businessInfo ? company.businessInfo->find("isVatRegistered") : nullptr;
        vat.insert(company.id, flag && flag->boolOr(false));
    }
    return vat;
}

QCoro::Task<bool> InvoicesProvider::accountVatRegistered() const
{
    if (inputs_->accountVatRegistered) {
        return inputs_->accountVatRegistered(accountId());
    }
    return InvoiceService::accountVatRegistered(inputs_->db, accountId());
}

QCoro::Task<QByteArray> InvoicesProvider::invoicePdf(QString storagePath) const
{
    // This is no coroutine, so the error is thrown at the call itself and not when the task is
    // awaited.
    if (!inputs_->readObject) {
        throw Error({"invoices", "no-client"}, "no storage client");
    }
    return inputs_->readObject(std::move(storagePath));
}

QCoro::Task<> InvoicesProvider::createStorno(QString invoiceId) const
{
    // A missing api function and an empty result end in the same error.
    const std::optional<AuthedHttp> api = inputs_->api ? inputs_->api(accountId()) : std::nullopt;
    if (!api) {
        throw InvoiceStornoError("User not authenticated");
    }
    return InvoiceService::createStorno(*api, std::move(invoiceId));
}

} // namespace merovin
