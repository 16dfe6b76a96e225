#pragma once

#include "app/models/employee_entry.h"
#include "app/screens/screen_base.h"
#include "platform/async/clock.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class EmployeesProvider;

// What the employees page needs: the account's staff list, the clock of its time-out and where a row leads.
struct EmployeesScreenServices {
    EmployeesProvider* employees = nullptr;
    Clock* clock = nullptr;
    std::function<void(QString)> navigate;
};

// The page at /employees: the account's staff live, each checked in (and where) or out; a load without an
// answer in 10 s stops with a time-out and a retry.
class EmployeesScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit EmployeesScreen(EmployeesScreenServices services, QWidget* parent = nullptr);

private:
    struct View {
        bool loading = true;
        std::optional<QString> error;
        std::vector<EmployeeEntry> staff;
        bool operator==(const View&) const = default;
    };

    void refresh() override;
    View view() const;
    void startTimeout();
    void retry();
    QWidget* buildBody(const View& view);

    EmployeesScreenServices services_;
    // Set when a load found no answer in time; a list or an error of the holder clears it.
    bool timedOut_ = false;
    TimerHandle timeout_;
};

} // namespace merovin
