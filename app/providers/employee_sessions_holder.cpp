/*
 * Loads a staff member's sessions for a period: first the totals with the first page, then further
 * pages on request. The holder and its load tasks share one source object that carries the range
 * and the cursor. A first load sets the cursor, each further page starts after it and moves it on,
 * and a new range clears it before reloading. Further pages run in the scope of the current load,
 * so they end with it.
 */
#include "app/providers/employee_sessions_holder.h"

#include "app/services/staff_sessions/staff_sessions_service.h"
#include "app/utils/exception_text.h"
#include "platform/async/clock.h"
#include "platform/errors/error.h"
#include "platform/firebase/documents/snapshots.h"

namespace merovin {

namespace {

// The sessions the total worked time is summed over.
constexpr int kTotalLimit = 1000;

} // namespace

// What the loads read and the cursor they leave, kept apart from the holder so a load's task needs no holder.
struct EmployeeSessionsSource {
    // Not owned: the source keeps the bare pointer, so the client must outlive the loads.
    firestore::Firestore* db = nullptr;
    std::shared_ptr<Preferences> preferences;
    Clock* clock = nullptr;
    QString memberId;
    EmployeeSessionsRange range;
    // The last document of the pages loaded.
    std::optional<firestore::DocumentSnapshot> cursor;

    // Built anew for each load from the source's parts; the callers keep it as a local of their
    // coroutine, so it lives across their awaits.
    StaffSessionsService service() const
    {
        // Checked at each load: the page shows the failure.
        if (db == nullptr) {
            throw Error({"staff_sessions", "no-document-store"}, "no document store");
        }
        return StaffSessionsService(*db, preferences, clock);
    }
};

namespace {

struct FirstPage {
    EmployeeSessionsLoad load;
    std::optional<firestore::DocumentSnapshot> cursor;
};

QCoro::Task<FirstPage> readFirstPage(std::shared_ptr<EmployeeSessionsSource> source);

// The first page of the source's range; keeps its cursor (a superseded load never gets that far).
QCoro::Task<EmployeeSessionsLoad> loadFirstPage(std::shared_ptr<EmployeeSessionsSource> source)
{
    QCoro::Task<FirstPage> reading = readFirstPage(source);
    FirstPage first = co_await std::move(reading);
    // Stored only once the whole first page is read, so a load that fails midway leaves the cursor
    // as it was.
    source->cursor = std::move(first.cursor);
    EmployeeSessionsLoad load = std::move(first.load);
    co_return load;
}

std::shared_ptr<EmployeeSessionsSource> sourceOf(firestore::Firestore* db, std::shared_ptr<Preferences> preferences,
                                                 Clock* clock, QString memberId)
{
    auto source = std::make_shared<EmployeeSessionsSource>();
    source->db = db;
    source->preferences = std::move(preferences);
    source->clock = clock;
    source->memberId = std::move(memberId);
    return source;
}

} // namespace

EmployeeSessionsHolder::EmployeeSessionsHolder(firestore::Firestore* db, std::shared_ptr<Preferences> preferences,
                                               Clock* clock, QString memberId, QObject* parent)
    : EmployeeSessionsHolder(sourceOf(db, std::move(preferences), clock, std::move(memberId)), parent)
{
}

// The base is initialised before source_, so the lambda copies the pointer before it is moved into
// the member. Both then point to the same source, which is how showRange() reaches the loader.
EmployeeSessionsHolder::EmployeeSessionsHolder(std::shared_ptr<EmployeeSessionsSource> source, QObject* parent)
    : OneShotHolderOf<EmployeeSessionsLoad>(
          QStringLiteral("EmployeeSessionsHolder"), [source] { return loadFirstPage(source); }, parent),
      source_(std::move(source))
{
}

EmployeeSessionsHolder::~EmployeeSessionsHolder() = default;

void EmployeeSessionsHolder::showRange(EmployeeSessionsRange range)
{
    // The range must be in place before reload(), as the loader reads it from the source. Dropping
    // the old value and cursor keeps loadMore() from adding a page of the old period.
    source_->range = range;
    source_->cursor.reset();
    resetValue();
    reload();
}

void EmployeeSessionsHolder::loadMore(std::function<void(const QString&)> failed)
{
    // One page at a time, and only onto a loaded list that has more and a cursor to start after;
    // any other call does nothing, and `failed` isn't called.
    if (loadingMore_ || !isReady() || !value() || !value()->hasMore || !source_->cursor) {
        return;
    }
    loadingMore_ = true;
    notify();
    EmployeeSessionsRequest next;
    next.memberId = source_->memberId;
    next.startMs = source_->range.startMs;
    next.endMs = source_->range.endMs;
    next.limit = kPageSize;
    // The request takes copies of the range and the cursor, so later changes to the source don't
    // alter a read under way.
    next.after = source_->cursor;
    struct Outcome {
        std::optional<EmployeeSessionsPage> page;
        QString error;
    };
    // Exceptions become an error text in the outcome, so the callback below handles both results
    // in one place.
    auto read = [source = source_, next]() -> QCoro::Task<Outcome> {
        Outcome outcome;
        try {
            StaffSessionsService service = source->service();
            EmployeeSessionsPage page = co_await service.getEmployeeSessions(next);
            outcome.page = std::move(page);
        } catch (const std::exception&) {
            outcome.error = exceptionText(std::current_exception());
        }
        co_return outcome;
    };
    // In the load's scope: a new period or a reload ends it unseen.
    loadScope().start(read, [this, failed](Outcome outcome) {
        // Cleared first, so listeners and `failed` already see the holder as idle. A read ended
        // with its scope doesn't get here; loadStarting() clears the flag for it.
        loadingMore_ = false;
        // No page means the read failed. The list and the cursor stay, so the next loadMore() asks
        // for the same page again.
        if (!outcome.page) {
            notify();
            if (failed) {
                failed(outcome.error);
            }
            return;
        }
        // A grown copy replaces the value: 5 sessions held and 5 read give 10. Total and worked
        // time keep the figures of the first load.
        EmployeeSessionsLoad grown = *value();
        grown.sessions.insert(grown.sessions.end(), outcome.page->sessions.begin(), outcome.page->sessions.end());
        grown.hasMore = outcome.page->hasMore;
        source_->cursor = outcome.page->lastDocument;
        setValue(std::move(grown));
    });
}

namespace {

QCoro::Task<FirstPage> readFirstPage(std::shared_ptr<EmployeeSessionsSource> source)
{
    StaffSessionsService service = source->service();
    const QString member = source->memberId;
    // Copied before the first await, so the count, the total and the page all cover one period
    // even if the source's range changes meanwhile.
    const EmployeeSessionsRange range = source->range;
    FirstPage first;
    QCoro::Task<qint64> counting = service.getEmployeeSessionsCount(member, range.startMs, range.endMs);
    const qint64 counted = co_await std::move(counting);
    first.load.total = counted;
    // The worked time needs more than the page shown, so it has its own read of up to 1000
    // sessions; the number of sessions comes from the separate count above.
    const EmployeeSessionsRequest all{member, range.startMs, range.endMs, kTotalLimit, std::nullopt};
    const EmployeeSessionsPage forTotal = co_await service.getEmployeeSessions(all);
    const Clock& clock = source->clock != nullptr ? *source->clock : Clock::instance();
    // Now is taken after the sessions have arrived, not when the load began.
    first.load.workedMs = workedTimeMs(forTotal.sessions, clock.nowMs());
    const EmployeeSessionsRequest head{member, range.startMs, range.endMs, EmployeeSessionsHolder::kPageSize,
                                       std::nullopt};
    EmployeeSessionsPage page = co_await service.getEmployeeSessions(head);
    first.load.sessions = std::move(page.sessions);
    first.load.hasMore = page.hasMore;
    first.cursor = std::move(page.lastDocument);
    co_return first;
}

} // namespace

} // namespace merovin
