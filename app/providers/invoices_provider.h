#pragma once

#include "app/models/company.h"
#include "app/models/fiscalized_invoice.h"
#include "app/models/invoice_month.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace merovin {

struct InvoicesProviderInputs;
class TaskScope;

// The invoices page's data: the account's companies, the months holding invoices (with their counts over every
// company) and the invoices of the chosen company and month only, with downloads, the report's VAT flags and
// cancellations. A load or a new choice cancels the one it supersedes; every change emits changed(). UI thread.
class InvoicesProvider : public QObject {
    Q_OBJECT
public:
    enum class Status { loading, ready, failed, notSignedIn, notOwner };

    explicit InvoicesProvider(InvoicesProviderInputs inputs, QObject* parent = nullptr);
    ~InvoicesProvider() override;

    Status status() const { return status_; }
    bool isOwner() const;
    // The failed load's own text.
    const QString& failure() const { return failure_; }
    // The shown invoices (the chosen company's in the chosen month, all months when none), newest first.
    const QList<FiscalizedInvoice>& invoices() const { return invoices_; }
    // The counted months; empty until counted (the shown month is known before).
    const QList<InvoiceMonth>& months() const { return months_; }
    bool monthsCounted() const { return monthsCounted_; }
    const std::optional<InvoiceMonth>& month() const { return month_; }
    const std::optional<QString>& companyId() const { return companyId_; }
    const QHash<QString, Company>& companies() const { return companies_; }
    QString accountId() const;

    // Loads companies, months and the shown invoices again, keeping the chosen company and month (a month
    // again when all months were chosen); month labels in `languageCode`.
    void reload(const QString& languageCode);
    // The month by its key (empty: all months), or the company, and its invoices.
    void selectMonth(const QString& key);
    void selectCompany(const QString& companyId);
    // Labels the months in `languageCode` (no change when they already are).
    void setLanguage(const QString& languageCode);

    // Whether each loaded company is VAT registered (businessInfo.isVatRegistered).
    QHash<QString, bool> companyVatRegistered() const;
    QCoro::Task<bool> accountVatRegistered() const;
    QCoro::Task<QByteArray> invoicePdf(QString storagePath) const;
    // Asks the back end to cancel the invoice; fails with its reason.
    QCoro::Task<> createStorno(QString invoiceId) const;

signals:
    void changed();

private:
    struct Loaded;
    // Reads the page of the chosen company and month, cancelling the read it supersedes.
    void loadPage();
    // The same in the running read's scope (from a read's end).
    void readPage();
    // Shows the month a load chooses once the months are counted, reading its page unless it was read.
    void showCountedMonth();
    void fail(QString text);

    std::unique_ptr<InvoicesProviderInputs> inputs_;
    Status status_ = Status::loading;
    QString failure_;
    QString language_;
    QList<FiscalizedInvoice> invoices_;
    QList<InvoiceMonth> months_;
    std::optional<InvoiceMonth> month_;
    std::optional<QString> companyId_;
    QHash<QString, Company> companies_;
    bool monthsCounted_ = false;
    // The first read of a load (companies and its page) runs.
    bool starting_ = false;
    // A load whose page came back empty waits for the counts to choose its month.
    bool waitingForMonths_ = false;
    std::optional<QString> keptMonth_;
    QDate today_;
    // The running reads; a new one replaces them, which cancels them.
    std::unique_ptr<TaskScope> counting_;
    std::unique_ptr<TaskScope> load_;
};

} // namespace merovin
