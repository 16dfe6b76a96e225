#pragma once

#include "app/models/employee_session.h"
#include "app/providers/one_shot_holder.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace merovin::firestore {
class Firestore;
class DocumentSnapshot;
} // namespace merovin::firestore

namespace merovin {

class Clock;
class Preferences;
struct EmployeeSessionsSource;

// One staff member's work sessions over a period, as far as they are loaded: newest first, whether more
// follow, the period's number of sessions and worked time (at the clock's now of the load).
struct EmployeeSessionsLoad {
    std::vector<EmployeeSession> sessions;
    bool hasMore = false;
    qint64 total = 0;
    qint64 workedMs = 0;
};

// The period's login times, epoch ms, both ends included; none: open at that end.
struct EmployeeSessionsRange {
    std::optional<qint64> startMs;
    std::optional<qint64> endMs;
};

// A staff member's sessions of one period, in pages of 5. A new period (or a reload) supersedes the load and
// the next page under way. UI thread.
class EmployeeSessionsHolder : public OneShotHolderOf<EmployeeSessionsLoad> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 5;

    ~EmployeeSessionsHolder() override;

    // Loads the first page of `range` from nothing.
    void showRange(EmployeeSessionsRange range);
    // Appends the next page; a failure keeps the pages and is handed to `failed` with its text.
    void loadMore(std::function<void(const QString&)> failed);
    bool isLoadingMore() const { return loadingMore_; }

protected:
    // Made as a FinalHolder. `db`: the document store client (loads fail without one); `clock`: the process
    // clock when null.
    EmployeeSessionsHolder(firestore::Firestore* db, std::shared_ptr<Preferences> preferences, Clock* clock,
                           QString memberId, QObject* parent = nullptr);

private:
    EmployeeSessionsHolder(std::shared_ptr<EmployeeSessionsSource> source, QObject* parent);
    void loadStarting() override { loadingMore_ = false; }

    std::shared_ptr<EmployeeSessionsSource> source_;
    bool loadingMore_ = false;
};

} // namespace merovin
