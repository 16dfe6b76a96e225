#include "app/screens/staff/employee_details_screen.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/locale_resolution.h"
#include "app/l10n/screen_texts.h"
#include "app/log/log_categories.h"
#include "app/screens/staff/employee_details_rules.h"
#include "app/screens/staff/staff_screen_metrics.h"
#include "app/services/staff_sessions/staff_sessions_service.h"
#include "app/utils/duration_format.h"
#include "app/utils/exception_text.h"
#include "app/widgets/duration_picker/duration_picker.h"
#include "platform/async/clock.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <chrono>
#include <stdexcept>
#include <variant>

namespace merovin {

namespace {

const QString kAbsent = QStringLiteral("\u2014");
constexpr int kPageSize = 5;
// The sessions the total worked time is summed over.
constexpr int kTotalLimit = 1000;

QString icuLocale()
{
    return intlLocaleName(AppL10n::locale().name());
}

// What the figures show.
struct FiguresView {
    QString caption;
    QString worked;
    QString count;
    bool operator==(const FiguresView&) const = default;
};

// Date, check-in, check-out (empty while open), location, length.
constexpr int kCellsPerSession = 5;

// What the sessions part shows.
struct SessionsView {
    enum class Kind { error, loading, empty, table } kind = Kind::loading;
    QStringList cells;
    bool hasMore = false;
    bool busy = false;
    qint64 total = 0;
    bool operator==(const SessionsView&) const = default;
};

QWidget* centredLoader(int size, std::optional<int> height)
{
    auto* box = new QWidget();
    auto* column = new QVBoxLayout(box);
    column->addWidget(new MerovinLoader(size), 0, Qt::AlignCenter);
    if (height) {
        box->setFixedHeight(*height);
    }
    return box;
}

} // namespace

EmployeeDetailsScreen::EmployeeDetailsScreen(EmployeeDetailsScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("employee-details-screen"));
    refreshNow();
    loadEmployee();
    loadSessions();
}

qint64 EmployeeDetailsScreen::nowMs() const
{
    return (services_.clock ? *services_.clock : Clock::instance()).nowMs();
}

void EmployeeDetailsScreen::loadEmployee()
{
    employeeLoading_ = true;
    employeeError_.reset();
    requestRefresh();
    firestore::Firestore* db = services_.db;
    const QString id = services_.employeeId;
    auto read = [db, id]() -> QCoro::Task<std::variant<firestore::Map, QString>> {
        try {
            if (db == nullptr) {
                throw std::runtime_error("no document store");
            }
            const firestore::DocumentReference document = db->collection("members").doc(id.toStdString());
            const firestore::DocumentSnapshot snapshot = co_await document.get();
            if (!snapshot.exists()) {
                throw std::runtime_error("Exception: Employee member not found");
            }
            firestore::Map data = snapshot.data();
            data.set("id", firestore::Value(id.toStdString()));
            co_return data;
        } catch (...) {
            rethrowIfCancelled();
            const QString text = exceptionText(std::current_exception());
            qCDebug(lcStaffSessions).noquote() << "Failed to load the employee: " + text;
            co_return text;
        }
    };
    scope_.start(read, [this](const std::variant<firestore::Map, QString>& outcome) {
        employeeLoading_ = false;
        if (const auto* data = std::get_if<firestore::Map>(&outcome)) {
            employee_ = *data;
        } else {
            employeeError_ = std::get<QString>(outcome);
        }
        requestRefresh();
    });
}

QCoro::Task<EmployeeDetailsScreen::SessionsLoad> EmployeeDetailsScreen::readSessions(std::optional<qint64> startMs,
                                                                                     std::optional<qint64> endMs) const
{
    StaffSessionsService service(*services_.db, services_.preferences, services_.clock);
    const QString member = services_.employeeId;
    SessionsLoad load;
    QCoro::Task<qint64> counting = service.getEmployeeSessionsCount(member, startMs, endMs);
    const qint64 counted = co_await std::move(counting);
    load.total = counted;
    EmployeeSessionsRequest all{member, startMs, endMs, kTotalLimit, std::nullopt};
    const EmployeeSessionsPage forTotal = co_await service.getEmployeeSessions(all);
    load.workedMs = workedTimeMs(forTotal.sessions, nowMs());
    EmployeeSessionsRequest first{member, startMs, endMs, kPageSize, std::nullopt};
    EmployeeSessionsPage page = co_await service.getEmployeeSessions(first);
    load.sessions = std::move(page.sessions);
    load.cursor = std::move(page.lastDocument);
    load.hasMore = page.hasMore;
    co_return load;
}

void EmployeeDetailsScreen::loadSessions()
{
    sessions_.clear();
    cursor_.reset();
    workedMs_ = 0;
    sessionsLoading_ = true;
    hasMore_ = true;
    sessionsError_ = false;
    requestRefresh();
    const int generation = ++generation_;
    range_ = selection_.dateRange();
    const std::optional<qint64> startMs =
        range_.start ? std::optional<qint64>(range_.start->toMSecsSinceEpoch()) : std::nullopt;
    const std::optional<qint64> endMs =
        range_.end ? std::optional<qint64>(range_.end->toMSecsSinceEpoch()) : std::nullopt;
    auto read = [this, startMs, endMs]() -> QCoro::Task<std::optional<SessionsLoad>> {
        try {
            if (services_.db == nullptr) {
                throw std::runtime_error("no document store");
            }
            QCoro::Task<SessionsLoad> reading = readSessions(startMs, endMs);
            SessionsLoad load = co_await std::move(reading);
            co_return load;
        } catch (...) {
            rethrowIfCancelled();
            qCDebug(lcStaffSessions).noquote()
                << "Failed to load the sessions: " + exceptionText(std::current_exception());
            co_return std::nullopt;
        }
    };
    scope_.start(read, [this, generation](const std::optional<SessionsLoad>& load) {
        if (generation != generation_) {
            return;
        }
        sessionsLoading_ = false;
        if (!load) {
            sessionsError_ = true;
        } else {
            sessions_ = load->sessions;
            cursor_ = load->cursor;
            hasMore_ = load->hasMore;
            total_ = load->total;
            workedMs_ = load->workedMs;
        }
        requestRefresh();
    });
}

void EmployeeDetailsScreen::setPeriod(const SelectedDuration& selection)
{
    selection_ = selection;
    loadSessions();
}

void EmployeeDetailsScreen::loadMore()
{
    if (!hasMore_ || sessionsLoading_ || !cursor_ || services_.db == nullptr) {
        return;
    }
    sessionsLoading_ = true;
    requestRefresh();
    const int generation = generation_;
    EmployeeSessionsRequest next;
    next.memberId = services_.employeeId;
    next.startMs = range_.start ? std::optional<qint64>(range_.start->toMSecsSinceEpoch()) : std::nullopt;
    next.endMs = range_.end ? std::optional<qint64>(range_.end->toMSecsSinceEpoch()) : std::nullopt;
    next.limit = kPageSize;
    next.after = cursor_;
    auto read = [this, next]() -> QCoro::Task<std::variant<EmployeeSessionsPage, QString>> {
        try {
            StaffSessionsService service(*services_.db, services_.preferences, services_.clock);
            EmployeeSessionsPage page = co_await service.getEmployeeSessions(next);
            co_return page;
        } catch (...) {
            rethrowIfCancelled();
            co_return exceptionText(std::current_exception());
        }
    };
    scope_.start(read, [this, generation](const std::variant<EmployeeSessionsPage, QString>& outcome) {
        if (generation != generation_) {
            return;
        }
        sessionsLoading_ = false;
        if (const auto* page = std::get_if<EmployeeSessionsPage>(&outcome)) {
            sessions_.insert(sessions_.end(), page->sessions.begin(), page->sessions.end());
            cursor_ = page->lastDocument;
            hasMore_ = page->hasMore;
        } else {
            MerovinToastOptions options;
            options.tone = MerovinToastTone::error;
            showMerovinToast(this, ScreenTexts(this)->failedToLoadMoreSessions(std::get<QString>(outcome)), options);
        }
        requestRefresh();
    });
}

QWidget* EmployeeDetailsScreen::figures()
{
    const ScreenTexts texts(this);
    const bool unknown = sessionsError_ || (sessionsLoading_ && sessions_.empty());
    FiguresView view;
    view.caption = employeePeriodCaption(selection_, *texts.operator->(), icuLocale());
    view.worked = unknown ? kAbsent : formatHoursMinutes(std::chrono::milliseconds(workedMs_), *texts.operator->());
    view.count = unknown ? kAbsent : QString::number(total_);
    return row(QStringLiteral("figures"), view, [&] {
        auto* header = new MerovinStatsHeader(
            {{view.worked, texts->totalDuration()}, {view.count, texts->totalSessions()}}, view.caption);
        header->setObjectName(QStringLiteral("employee-figures"));
        return header;
    });
}

QWidget* EmployeeDetailsScreen::sessionsPart()
{
    const ScreenTexts texts(this);
    const QString locale = icuLocale();
    SessionsView view;
    if (sessionsError_) {
        view.kind = SessionsView::Kind::error;
    } else if (sessionsLoading_ && sessions_.empty()) {
        view.kind = SessionsView::Kind::loading;
    } else if (sessions_.empty()) {
        view.kind = SessionsView::Kind::empty;
    } else {
        view.kind = SessionsView::Kind::table;
        const qint64 now = nowMs();
        for (const EmployeeSession& session : sessions_) {
            const EmployeeSessionTimes times = employeeSessionTimes(session, locale);
            const std::optional<qint64> length = session.sessionDurationMs(now);
            view.cells << times.date << times.checkIn << times.checkOut.value_or(QString())
                       << session.locationName.value_or(QString())
                       << (length ? formatHoursMinutes(std::chrono::milliseconds(*length), *texts.operator->())
                                  : QStringLiteral("-"));
        }
        view.hasMore = hasMore_;
        view.busy = sessionsLoading_;
        view.total = total_;
    }
    return row(QStringLiteral("sessions"), view, [this, view] {
        const ScreenTexts texts(this);
        const StaffScreenMetrics& m = kStaffScreenMetrics;
        switch (view.kind) {
        case SessionsView::Kind::error: {
            auto* error = new MerovinErrorState(
                texts->couldNotLoadSessions(), [this] { loadSessions(); }, {},
                QStringLiteral("employee-sessions-retry"));
            error->setObjectName(QStringLiteral("employee-sessions-error"));
            return static_cast<QWidget*>(error);
        }
        case SessionsView::Kind::loading:
            return centredLoader(m.sessionsLoader, m.sessionsLoaderBox);
        case SessionsView::Kind::empty: {
            auto* empty = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("inbox")),
                                                texts->noSessionsFound(), texts->noSessionsInThisPeriod());
            empty->setObjectName(QStringLiteral("employee-sessions-empty"));
            return static_cast<QWidget*>(empty);
        }
        case SessionsView::Kind::table:
            break;
        }
        MerovinTableOptions options;
        options.columns = {{texts->date(), m.dateFlex, std::nullopt, Qt::AlignLeading},
                           {texts->checkIn(), m.timeFlex, std::nullopt, Qt::AlignLeading},
                           {texts->checkOut(), m.timeFlex, std::nullopt, Qt::AlignLeading},
                           {texts->location(), m.sessionLocationFlex, std::nullopt, Qt::AlignLeading},
                           {texts->duration(), m.durationFlex, std::nullopt, Qt::AlignTrailing}};
        QList<MerovinTableRow> rows;
        const int shown = static_cast<int>(view.cells.size() / kCellsPerSession);
        for (int i = 0; i < shown; ++i) {
            const QStringList cells = view.cells.mid(i * kCellsPerSession, kCellsPerSession);
            const QString& logout = cells[2];
            const QString& place = cells[3];
            QWidget* checkOut = logout.isEmpty()
                                    ? MerovinTable::textCell(texts->stillActive(), palette::color(palette::kSuccess))
                                    : MerovinTable::textCell(logout);
            MerovinTableRow row;
            row.key = QStringLiteral("employee-session-") + QString::number(i);
            row.cells = {MerovinTable::textCell(cells[0]), MerovinTable::textCell(cells[1]), checkOut,
                         MerovinTable::textCell(place.isEmpty() ? texts->unknown() : place, std::nullopt, false, true),
                         MerovinTable::textCell(cells[4])};
            rows.append(row);
        }
        options.rows = rows;
        if (view.hasMore) {
            options.loadMore =
                new MerovinLoadMore([this] { loadMore(); }, view.busy, texts->loadMoreSessions(shown, view.total));
            options.loadMore->setObjectName(QStringLiteral("employee-sessions-load-more"));
        }
        auto* table = new MerovinTable(options);
        table->setObjectName(QStringLiteral("employee-sessions-table"));
        return static_cast<QWidget*>(table);
    });
}

void EmployeeDetailsScreen::refresh()
{
    const ScreenTexts texts(this);
    const int width = kStaffScreenMetrics.contentWidth;
    const auto actions = [this]() -> QList<QWidget*> {
        auto* picker = new DurationPicker(
            staffPickerConfig(), selection_, [this](const SelectedDuration& chosen) { setPeriod(chosen); },
            [this] { loadSessions(); });
        picker->setObjectName(QStringLiteral("employee-period"));
        picker_ = picker;
        return {picker};
    };
    if (!employee_ && employeeError_) {
        QWidget* failed = row(QStringLiteral("employee-error"), *employeeError_, [&] {
            auto* state = new MerovinErrorState(
                texts->failedToLoadEmployee(*employeeError_), [this] { loadEmployee(); }, {},
                QStringLiteral("employee-details-retry"));
            state->setObjectName(QStringLiteral("employee-details-error"));
            return state;
        });
        showSections(texts->error(), width, {failed}, actions);
    } else if (!employee_) {
        QWidget* loading = row(QStringLiteral("employee-loading"), true,
                               [] { return centredLoader(kStaffScreenMetrics.pageLoader, {}); });
        showSections(texts->loading(), width, {loading}, actions);
    } else {
        const firestore::Value* name = employee_->find("name");
        const QString title = name != nullptr && name->isString() && !name->asString().empty()
                                  ? QString::fromStdString(name->asString())
                                  : texts->unknownEmployee();
        showSections(title, width,
                     {figures(), section(QStringLiteral("work-sessions"), texts->workSessions(), {sessionsPart()})},
                     actions);
    }
    if (picker_) {
        picker_->setVisible(employee_.has_value());
        picker_->setSelection(selection_);
    }
}

} // namespace merovin
