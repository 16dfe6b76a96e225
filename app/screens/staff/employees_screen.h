#pragma once

#include "app/screens/screen_base.h"
#include "app/services/staff_sessions/staff_list_rules.h"
#include "platform/async/clock.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class AccountSource;
class StaffListStream;

// What the employees page needs: the document store, the signed-in user's state (read once), the clock of
// its time-out and where a row leads.
struct EmployeesScreenServices {
    firestore::Firestore* db = nullptr;
    AccountSource* account = nullptr;
    Clock* clock = nullptr;
    std::function<void(QString)> navigate;
};

// The page at /employees: the account's staff live, each checked in (and where) or out; a load without an
// answer in 10 s stops with a time-out and a retry.
class EmployeesScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit EmployeesScreen(EmployeesScreenServices services, QWidget* parent = nullptr);
    ~EmployeesScreen() override;

private:
    struct View {
        bool loading = true;
        std::optional<QString> error;
        std::vector<EmployeeEntry> staff;
        bool operator==(const View&) const = default;
    };

    void refresh() override;
    void subscribe();
    void retry();
    QWidget* buildBody(const View& view);

    EmployeesScreenServices services_;
    std::optional<QString> accountId_;
    View view_;
    std::unique_ptr<StaffListStream> stream_;
    TimerHandle timeout_;
};

} // namespace merovin
