#pragma once

#include "app/models/company.h"
#include "app/models/fiscalized_invoice.h"
#include "app/models/invoice_month.h"
#include "app/screens/invoices/invoices_screen_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QHash>
#include <QPointer>

class QHBoxLayout;

namespace merovin {

class MerovinButton;

// The account's invoices, newest first, by month and company: the owner downloads one, merges the listed
// ones into one PDF, cancels one through the back end and saves the month's report.
class InvoicesScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit InvoicesScreen(InvoicesScreenServices services, QWidget* parent = nullptr);

    void loadInvoices();

protected:
    void refresh() override;
    void changeEvent(QEvent* event) override;

private:
    struct Loaded {
        QList<FiscalizedInvoice> invoices;
        std::vector<Company> companies;
    };

    bool isOwner() const;
    void applyLoaded(Loaded loaded);
    void applyFilter();
    QWidget* body();
    QWidget* table();
    void placeFilters();
    void downloadInvoice(const FiscalizedInvoice& invoice);
    void downloadAll();
    void confirmStorno(const FiscalizedInvoice& invoice);
    void generateReport();
    QString accountId() const;

    InvoicesScreenServices services_;
    bool loading_ = true;
    bool notSignedIn_ = false;
    std::optional<QString> loadError_;
    QList<FiscalizedInvoice> invoices_;
    QList<FiscalizedInvoice> filtered_;
    std::optional<QString> downloadingId_;
    bool downloadingAll_ = false;
    bool generatingReport_ = false;
    std::optional<InvoiceMonth> month_;
    QList<InvoiceMonth> months_;
    QString monthLanguage_;
    std::optional<QString> companyId_;
    QHash<QString, Company> companies_;
    QPointer<MerovinButton> downloadAllButton_;
    QPointer<MerovinButton> reportButton_;
    QPointer<QWidget> filterBar_;
    QHBoxLayout* filterLayout_ = nullptr;
    TaskScope scope_{this};
};

} // namespace merovin
