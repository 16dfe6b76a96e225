#pragma once

#include "app/models/fiscalized_invoice.h"
#include "app/providers/invoices_provider.h"
#include "app/screens/invoices/invoices_screen_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <memory>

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
    bool isOwner() const;
    QWidget* body();
    QWidget* table();
    void placeFilters();
    void downloadInvoice(const FiscalizedInvoice& invoice);
    void downloadAll();
    void confirmStorno(const FiscalizedInvoice& invoice);
    void generateReport();
    QString accountId() const;

    InvoicesScreenServices services_;
    std::unique_ptr<InvoicesProvider> invoices_;
    std::optional<QString> downloadingId_;
    bool downloadingAll_ = false;
    bool generatingReport_ = false;
    QPointer<MerovinButton> downloadAllButton_;
    QPointer<MerovinButton> reportButton_;
    QPointer<QWidget> filterBar_;
    QHBoxLayout* filterLayout_ = nullptr;
    TaskScope scope_{this};
};

} // namespace merovin
