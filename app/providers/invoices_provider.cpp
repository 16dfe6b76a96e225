#include "app/providers/invoices_provider.h"

#include "app/providers/invoices_provider_inputs.h"
#include "app/services/invoices/invoice_service.h"
#include "platform/async/task_scope.h"

#include <algorithm>
#include <variant>

namespace merovin {

namespace {

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what()).trimmed();
}

} // namespace

struct InvoicesProvider::Loaded {
    std::vector<Company> companies;
    QList<InvoiceMonth> months;
    std::optional<QString> companyId;
    std::optional<InvoiceMonth> month;
    QList<FiscalizedInvoice> invoices;
};

InvoicesProvider::InvoicesProvider(InvoicesProviderInputs inputs, QObject* parent)
    : QObject(parent), inputs_(std::make_unique<InvoicesProviderInputs>(std::move(inputs)))
{
}

InvoicesProvider::~InvoicesProvider() = default;

bool InvoicesProvider::isOwner() const
{
    const SessionKind kind = inputs_->session ? inputs_->session() : SessionKind::none;
    return kind != SessionKind::collaborator && kind != SessionKind::employee;
}

QString InvoicesProvider::accountId() const
{
    return inputs_->accountId ? inputs_->accountId().value_or(QString()) : QString();
}

void InvoicesProvider::reload(const QString& languageCode)
{
    load_.reset();
    language_ = languageCode;
    failure_.clear();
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
    const QString language = language_;
    const std::optional<QString> keptCompany = companyId_;
    const std::optional<QString> keptMonth = month_ ? std::optional<QString>(month_->key()) : std::nullopt;
    const QDate today = inputs_->now().date();
    const auto load = [db, companies, account, language, keptCompany, keptMonth,
                       today]() -> QCoro::Task<std::variant<Loaded, QString>> {
        try {
            // Companies and months at once; either failing fails the load.
            QCoro::Task<std::vector<Company>> listing =
                companies ? companies() : QCoro::Task<std::vector<Company>>([]() -> QCoro::Task<std::vector<Company>> {
                    co_return std::vector<Company>{};
                }());
            QCoro::Task<QList<InvoiceMonth>> counting = InvoiceService::monthsOf(db, account, language);
            Loaded loaded;
            loaded.companies = co_await std::move(listing);
            loaded.months = co_await std::move(counting);
            loaded.companyId = keptCompany;
            if (!loaded.companyId && !loaded.companies.empty()) {
                const auto first = std::min_element(
                    loaded.companies.begin(), loaded.companies.end(),
                    [](const Company& a, const Company& b) { return a.name.toLower() < b.name.toLower(); });
                loaded.companyId = first->id;
            }
            loaded.month = invoiceMonthToShow(loaded.months, keptMonth, today);
            QCoro::Task<QList<FiscalizedInvoice>> reading =
                InvoiceService::invoicesOf(db, account, loaded.companyId, loaded.month);
            loaded.invoices = co_await std::move(reading);
            co_return loaded;
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            co_return errorText(error);
        }
    };
    load_ = std::make_unique<TaskScope>(this);
    load_->start(load, [this](std::variant<Loaded, QString> outcome) {
        if (auto* failure = std::get_if<QString>(&outcome)) {
            fail(*failure);
            return;
        }
        Loaded loaded = std::get<Loaded>(std::move(outcome));
        companies_.clear();
        for (const Company& company : loaded.companies) {
            companies_.insert(company.id, company);
        }
        months_ = std::move(loaded.months);
        companyId_ = std::move(loaded.companyId);
        month_ = std::move(loaded.month);
        invoices_ = std::move(loaded.invoices);
        status_ = Status::ready;
        emit changed();
    });
}

void InvoicesProvider::selectMonth(const QString& key)
{
    month_ = key.isEmpty() ? std::nullopt : invoiceMonthByKey(months_, key);
    loadPage();
}

void InvoicesProvider::selectCompany(const QString& companyId)
{
    companyId_ = companyId;
    loadPage();
}

void InvoicesProvider::loadPage()
{
    load_.reset();
    failure_.clear();
    status_ = Status::loading;
    emit changed();
    firestore::Firestore* db = inputs_->db;
    const QString account = accountId();
    const std::optional<QString> company = companyId_;
    const std::optional<InvoiceMonth> month = month_;
    const auto read = [db, account, company, month]() -> QCoro::Task<std::variant<QList<FiscalizedInvoice>, QString>> {
        try {
            QCoro::Task<QList<FiscalizedInvoice>> reading = InvoiceService::invoicesOf(db, account, company, month);
            QList<FiscalizedInvoice> invoices = co_await std::move(reading);
            co_return invoices;
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            co_return errorText(error);
        }
    };
    load_ = std::make_unique<TaskScope>(this);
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
    if (month_) {
        month_ = invoiceMonthByKey(months_, month_->key());
    }
    emit changed();
}

QHash<QString, bool> InvoicesProvider::companyVatRegistered() const
{
    QHash<QString, bool> vat;
    for (const Company& company : companies_) {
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
    if (!inputs_->readObject) {
        throw Error({"invoices", "no-client"}, "no storage client");
    }
    return inputs_->readObject(std::move(storagePath));
}

QCoro::Task<> InvoicesProvider::createStorno(QString invoiceId) const
{
    const std::optional<AuthedHttp> api = inputs_->api ? inputs_->api(accountId()) : std::nullopt;
    if (!api) {
        throw InvoiceStornoError("User not authenticated");
    }
    return InvoiceService::createStorno(*api, std::move(invoiceId));
}

} // namespace merovin
