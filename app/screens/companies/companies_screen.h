#pragma once

#include "app/screens/companies/companies_screen_services.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QPointer>

namespace merovin {

class CompaniesLiveList;
struct Company;

// The account's companies, live, oldest first: add one by name (the back end creates it), open one, or
// delete one after a confirmation (refused while invoices or locations name it).
class CompaniesScreen : public ScreenBase {
    Q_OBJECT
public:
    // `companies`: the account's live list, which the screen takes over (never null).
    CompaniesScreen(CompaniesLiveList* companies, CompaniesScreenServices services, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QWidget* companyRow(const Company& company);
    void addCompany();
    void confirmDelete(const Company& company);

    CompaniesScreenServices services_;
    CompaniesLiveList* companies_;
    TaskScope scope_{this};
};

} // namespace merovin
