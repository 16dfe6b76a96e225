#pragma once

#include "app/models/duration_period.h"
#include "app/models/employee_session.h"
#include "app/providers/employee_profile_holder.h"
#include "app/providers/employee_sessions_holder.h"
#include "app/screens/screen_base.h"

#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class Clock;
class DurationPicker;

// What the staff member page needs: the holders of the member and of their sessions (the page owns them
// from then on) and the desk's clock.
struct EmployeeDetailsScreenServices {
    std::unique_ptr<EmployeeProfileHolder> profile;
    std::unique_ptr<EmployeeSessionsHolder> sessions;
    Clock* clock = nullptr;
};

// The page at /employees/:employeeId: one staff member's work sessions over a chosen period (this month at
// first), newest first in pages of 5, with the period's total worked time and number of sessions. The member
// and the sessions load independently; a new period or a refresh starts the sessions again and the newest
// load wins (its holder supersedes the older).
class EmployeeDetailsScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit EmployeeDetailsScreen(EmployeeDetailsScreenServices services, QWidget* parent = nullptr);

    const std::vector<EmployeeSession>& sessions() const;
    bool sessionsLoading() const;
    bool employeeLoading() const;
    qint64 totalSessions() const;
    qint64 workedMs() const;
    bool hasMore() const;
    void setPeriod(const SelectedDuration& selection);
    void loadMore();

protected:
    void refresh() override;

private:
    void loadSessions();
    QWidget* figures();
    QWidget* sessionsPart();
    qint64 nowMs() const;

    EmployeeDetailsScreenServices services_;
    SelectedDuration selection_ = SelectedDuration::ofPeriod(DurationPeriod::currentMonth);
    QPointer<DurationPicker> picker_;
};

} // namespace merovin
