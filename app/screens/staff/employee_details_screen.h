#pragma once

#include "app/models/duration_period.h"
#include "app/screens/screen_base.h"
#include "app/models/employee_session.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/firestore/snapshots.h"

#include <QCoroTask>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

class Clock;
class DurationPicker;
class Preferences;

// What the staff member page needs: the document store, the desk's preferences and clock, and whose page it is.
struct EmployeeDetailsScreenServices {
    firestore::Firestore* db = nullptr;
    std::shared_ptr<Preferences> preferences;
    Clock* clock = nullptr;
    QString employeeId;
};

// The page at /employees/:employeeId: one staff member's work sessions over a chosen period (this month at
// first), newest first in pages of 5, with the period's total worked time and number of sessions. The member
// and the sessions load independently; a new period or a refresh starts the sessions again and the newest
// load wins.
class EmployeeDetailsScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit EmployeeDetailsScreen(EmployeeDetailsScreenServices services, QWidget* parent = nullptr);

    const std::vector<EmployeeSession>& sessions() const { return sessions_; }
    bool sessionsLoading() const { return sessionsLoading_; }
    bool employeeLoading() const { return employeeLoading_; }
    qint64 totalSessions() const { return total_; }
    qint64 workedMs() const { return workedMs_; }
    bool hasMore() const { return hasMore_; }
    void setPeriod(const SelectedDuration& selection);
    void loadMore();

protected:
    void refresh() override;

private:
    struct SessionsLoad {
        std::vector<EmployeeSession> sessions;
        std::optional<firestore::DocumentSnapshot> cursor;
        bool hasMore = false;
        qint64 total = 0;
        qint64 workedMs = 0;
    };

    void loadEmployee();
    void loadSessions();
    QCoro::Task<SessionsLoad> readSessions(std::optional<qint64> startMs, std::optional<qint64> endMs) const;
    QWidget* figures();
    QWidget* sessionsPart();
    qint64 nowMs() const;

    EmployeeDetailsScreenServices services_;
    std::optional<firestore::Map> employee_;
    bool employeeLoading_ = true;
    std::optional<QString> employeeError_;
    std::vector<EmployeeSession> sessions_;
    std::optional<firestore::DocumentSnapshot> cursor_;
    bool sessionsLoading_ = true;
    bool sessionsError_ = false;
    bool hasMore_ = true;
    qint64 total_ = 0;
    qint64 workedMs_ = 0;
    SelectedDuration selection_ = SelectedDuration::ofPeriod(DurationPeriod::currentMonth);
    DurationRange range_;
    // Each sessions load's number; an answer of an older one is dropped.
    int generation_ = 0;
    QPointer<DurationPicker> picker_;
    TaskScope scope_{this};
};

} // namespace merovin
