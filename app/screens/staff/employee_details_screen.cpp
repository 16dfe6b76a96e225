/*
 * Shows one staff member's page: the worked total, the session count and a table of sessions for
 * the chosen period. The loaded data stays in the two holders; the screen itself keeps the
 * selection and a pointer to the picker. A new period passes through setPeriod() and
 * loadSessions() to the sessions holder, and the screen subscribes to the changed signals of both
 * holders. refresh() picks the error, loading or full page from the profile holder; in the full
 * page, figures() and sessionsPart() each reduce the sessions holder's state to a comparable view
 * before widgets are made from it.
 */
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
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/check_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/could_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/loading_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/providers/employee_profile_holder.h"
#include "app/providers/employee_sessions_holder.h"
#include "app/screens/staff/employee_details_rules.h"
#include "app/screens/staff/staff_screen_metrics.h"
#include "app/utils/duration_format.h"
#include "app/widgets/duration_picker/duration_picker.h"
#include "platform/async/clock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <chrono>

namespace merovin {

namespace {

// Stands for a figure that is not known, so that it can't be read as a real 0.
const QString kAbsent = QStringLiteral("\u2014");
// sessions() returns a reference, so its empty case needs a vector that outlives the call.
const std::vector<EmployeeSession> kNoSessions;

QString icuLocale()
{
    // Read at each call and not kept, so the next build of the figures and the table follows the
    // app's current locale.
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
    // One flat list, kCellsPerSession strings for each session in order. This and the fields below
    // are filled only for Kind::table; the other kinds leave them at their defaults, so two views
    // of such a kind are equal.
    QStringList cells;
    bool hasMore = false;
    bool busy = false;
    qint64 total = 0;
    bool operator==(const SessionsView&) const = default;
};

// The box has no parent yet, so the caller must put it into a widget tree. With no height given,
// the surrounding layout decides it.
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
    // Both subscriptions come before loadSessions(), so that a change signalled during that call
    // is not missed.
    subscribe(services_.profile.get(), &OneShotHolder::changed);
    subscribe(services_.sessions.get(), &OneShotHolder::changed);
    loadSessions();
    refreshNow();
}

qint64 EmployeeDetailsScreen::nowMs() const
{
    return (services_.clock ? *services_.clock : Clock::instance()).nowMs();
}

// The reference leads into the holder's value or to kNoSessions; copy the list if it must last
// beyond a change of that value.
const std::vector<EmployeeSession>& EmployeeDetailsScreen::sessions() const
{
    const auto* holder = services_.sessions.get();
    return holder != nullptr && holder->value() ? holder->value()->sessions : kNoSessions;
}

bool EmployeeDetailsScreen::sessionsLoading() const
{
    const auto* holder = services_.sessions.get();
    // True for a first load and for a further page alike. figures() and sessionsPart() also test
    // whether sessions() is empty to tell the two apart.
    return holder != nullptr && (holder->isLoading() || holder->isLoadingMore());
}

bool EmployeeDetailsScreen::employeeLoading() const
{
    return services_.profile != nullptr && services_.profile->isLoading();
}

qint64 EmployeeDetailsScreen::totalSessions() const
{
    const auto* holder = services_.sessions.get();
    return holder != nullptr && holder->value() ? holder->value()->total : 0;
}

qint64 EmployeeDetailsScreen::workedMs() const
{
    const auto* holder = services_.sessions.get();
    // Taken from the holder's value and not added up from sessions(), which can be just the pages
    // loaded so far.
    return holder != nullptr && holder->value() ? holder->value()->workedMs : 0;
}

bool EmployeeDetailsScreen::hasMore() const
{
    const auto* holder = services_.sessions.get();
    // Without a value this is true, while the totals are 0. sessionsPart() asks only once there
    // are rows, so a value exists by then.
    return holder == nullptr || !holder->value() || holder->value()->hasMore;
}

void EmployeeDetailsScreen::loadSessions()
{
    if (services_.sessions == nullptr) {
        return;
    }
    // Worked out anew at each call, so a retry uses the dates that selection_ gives at that
    // moment.
    const DurationRange range = selection_.dateRange();
    EmployeeSessionsRange shown;
    // An end that the period lacks stays unset in the range handed to the holder.
    if (range.start) {
        shown.startMs = range.start->toMSecsSinceEpoch();
    }
    if (range.end) {
        shown.endMs = range.end->toMSecsSinceEpoch();
    }
    services_.sessions->showRange(shown);
}

void EmployeeDetailsScreen::setPeriod(const SelectedDuration& selection)
{
    // Stored first, because loadSessions() reads it. No redraw is requested here: the caption
    // changes when refresh() next runs.
    selection_ = selection;
    loadSessions();
}

void EmployeeDetailsScreen::loadMore()
{
    if (services_.sessions == nullptr) {
        return;
    }
    // The message goes to a toast over the page, so this callback leaves the table alone.
    services_.sessions->loadMore([this](const QString& text) {
        MerovinToastOptions options;
        options.tone = MerovinToastTone::error;
        showMerovinToast(this, texts::failedToLoadMoreSessions(*ScreenTexts(this), text), options);
    });
}

QWidget* EmployeeDetailsScreen::figures()
{
    const ScreenTexts texts(this);
    const bool failed = services_.sessions == nullptr || services_.sessions->failure().has_value();
    // Loading makes the figures unknown only while no session is held. With 5 rows shown and more
    // on the way, the total and the count stay; with none, both turn into kAbsent.
    const bool unknown = failed || (sessionsLoading() && sessions().empty());
    FiguresView view;
    view.caption = employeePeriodCaption(selection_, *texts.operator->(), icuLocale());
    view.worked = unknown ? kAbsent : formatHoursMinutes(std::chrono::milliseconds(workedMs()), *texts.operator->());
    view.count = unknown ? kAbsent : QString::number(totalSessions());
    // The builder captures this method's locals by reference, so it has to run before figures()
    // returns.
    return row(QStringLiteral("figures"), view, [&] {
        auto* header = new MerovinStatsHeader(
            {{view.worked, texts::totalDuration(*texts)}, {view.count, texts::totalSessions(*texts)}}, view.caption);
        header->setObjectName(QStringLiteral("employee-figures"));
        return header;
    });
}

QWidget* EmployeeDetailsScreen::sessionsPart()
{
    const ScreenTexts texts(this);
    const QString locale = icuLocale();
    SessionsView view;
    const std::vector<EmployeeSession>& shown = sessions();
    // The order of these tests matters: a failure wins over rows already held, and loading counts
    // only while there are none, so a filled table stays in place while the next page is fetched.
    if (services_.sessions == nullptr || services_.sessions->failure()) {
        view.kind = SessionsView::Kind::error;
    } else if (sessionsLoading() && shown.empty()) {
        view.kind = SessionsView::Kind::loading;
    } else if (shown.empty()) {
        view.kind = SessionsView::Kind::empty;
    } else {
        view.kind = SessionsView::Kind::table;
        // Read once before the loop, so that the sessions of one table are measured against the
        // same moment.
        const qint64 now = nowMs();
        for (const EmployeeSession& session : shown) {
            const EmployeeSessionTimes times = employeeSessionTimes(session, locale);
            const std::optional<qint64> length = session.sessionDurationMs(now);
            // An open session adds an empty check-out and one without a place an empty location,
            // so each session still fills kCellsPerSession places. The builder below turns these
            // blanks into words; skipping them would shift every later row.
            view.cells << times.date << times.checkIn << times.checkOut.value_or(QString())
                       << session.locationName.value_or(QString())
                       << (length ? formatHoursMinutes(std::chrono::milliseconds(*length), *texts.operator->())
                                  : QStringLiteral("-"));
        }
        view.hasMore = hasMore();
        view.busy = sessionsLoading();
        view.total = totalSessions();
    }
    // The view is copied into the builder, which also makes its own ScreenTexts, so it borrows
    // none of this method's locals.
    return row(QStringLiteral("sessions"), view, [this, view] {
        const ScreenTexts texts(this);
        const StaffScreenMetrics& m = kStaffScreenMetrics;
        switch (view.kind) {
        case SessionsView::Kind::error: {
            auto* error = new MerovinErrorState(
                texts::couldNotLoadSessions(*texts), [this] { loadSessions(); }, {},
                QStringLiteral("employee-sessions-retry"));
            error->setObjectName(QStringLiteral("employee-sessions-error"));
            // The lambda names no return type, so its returns must agree on QWidget*; the casts
            // here and below see to that.
            return static_cast<QWidget*>(error);
        }
        case SessionsView::Kind::loading:
            return centredLoader(m.sessionsLoader, m.sessionsLoaderBox);
        case SessionsView::Kind::empty: {
            auto* empty = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("inbox")),
                                                texts::noSessionsFound(*texts), texts::noSessionsInThisPeriod(*texts));
            empty->setObjectName(QStringLiteral("employee-sessions-empty"));
            return static_cast<QWidget*>(empty);
        }
        case SessionsView::Kind::table:
            break;
        }
        MerovinTableOptions options;
        options.columns = {{texts::date(*texts), m.dateFlex, std::nullopt, Qt::AlignLeading},
                           {texts::checkIn(*texts), m.timeFlex, std::nullopt, Qt::AlignLeading},
                           {texts::checkOut(*texts), m.timeFlex, std::nullopt, Qt::AlignLeading},
                           {texts::location(*texts), m.sessionLocationFlex, std::nullopt, Qt::AlignLeading},
                           {texts::duration(*texts), m.durationFlex, std::nullopt, Qt::AlignTrailing}};
        QList<MerovinTableRow> rows;
        // Ten cells make 2 sessions: i = 0 takes cells 0 to 4 and i = 1 takes cells 5 to 9.
        const int shown = static_cast<int>(view.cells.size() / kCellsPerSession);
        for (int i = 0; i < shown; ++i) {
            const QStringList cells = view.cells.mid(i * kCellsPerSession, kCellsPerSession);
            const QString& logout = cells[2];
            const QString& place = cells[3];
            QWidget* checkOut =
                logout.isEmpty() ? MerovinTable::textCell(texts::stillActive(*texts), palette::color(palette::kSuccess))
                                 : MerovinTable::textCell(logout);
            MerovinTableRow row;
            // The key is the row's position, not the session's identity: after a new period the
            // same key can stand for another session.
            row.key = QStringLiteral("employee-session-") + QString::number(i);
            row.cells = {
                MerovinTable::textCell(cells[0]), MerovinTable::textCell(cells[1]), checkOut,
                MerovinTable::textCell(place.isEmpty() ? texts::unknown(*texts) : place, std::nullopt, false, true),
                MerovinTable::textCell(cells[4])};
            rows.append(row);
        }
        options.rows = rows;
        if (view.hasMore) {
            // The label gets the rows held and the period's total, such as 5 and 12. view.busy is
            // part of the compared view, so a load starting or ending makes the views differ.
            options.loadMore = new MerovinLoadMore([this] { loadMore(); }, view.busy,
                                                   texts::loadMoreSessions(*texts, shown, view.total));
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
    // Passed on as a callback, so a picker is made only when showSections() calls it. picker_ is a
    // QPointer and turns null if that widget is deleted.
    const auto actions = [this]() -> QList<QWidget*> {
        auto* picker = new DurationPicker(
            staffPickerConfig(), selection_, [this](const SelectedDuration& chosen) { setPeriod(chosen); },
            [this] { loadSessions(); });
        picker->setObjectName(QStringLiteral("employee-period"));
        picker_ = picker;
        return {picker};
    };
    EmployeeProfileHolder* profile = services_.profile.get();
    const std::optional<EmployeeProfile> employee =
        profile != nullptr ? profile->value() : std::optional<EmployeeProfile>();
    // Three cases: no holder gives an empty text, which still counts as an error and keeps the
    // page from waiting for good; a failure gives its text; otherwise there is no error.
    const std::optional<QString> employeeError = profile == nullptr   ? std::optional<QString>(QString())
                                                 : profile->failure() ? std::optional<QString>(profile->failure()->text)
                                                                      : std::nullopt;
    // A member the holder still has wins over a failure, so the error page appears only when there
    // is nobody to show.
    if (!employee && employeeError) {
        QWidget* failed = row(QStringLiteral("employee-error"), *employeeError, [&] {
            auto* state = new MerovinErrorState(
                texts::failedToLoadEmployee(*texts, *employeeError),
                [profile = QPointer<EmployeeProfileHolder>(profile)] {
                    // The pointer is null when the page has no holder, and also once the holder is
                    // gone: services_ is destroyed before the QWidget base deletes its children,
                    // the retry button among them.
                    if (profile) {
                        profile->reload();
                    }
                },
                {}, QStringLiteral("employee-details-retry"));
            state->setObjectName(QStringLiteral("employee-details-error"));
            return state;
        });
        showSections(texts::error(*texts), width, {failed}, actions);
    } else if (!employee) {
        // The constant stands in for a view, as nothing about this loader varies.
        QWidget* loading = row(QStringLiteral("employee-loading"), true,
                               [] { return centredLoader(kStaffScreenMetrics.pageLoader, {}); });
        showSections(texts::loading(*texts), width, {loading}, actions);
    } else {
        const QString title = employee->name.isEmpty() ? texts::unknownEmployee(*texts) : employee->name;
        showSections(
            title, width,
            {figures(), section(QStringLiteral("work-sessions"), texts::workSessions(*texts), {sessionsPart()})},
            actions);
    }
    // Done after showSections(), which may have just made the picker. It is hidden until there is
    // a member, and it gets selection_ again because its constructor saw only the value of that
    // time.
    if (picker_) {
        picker_->setVisible(employee.has_value());
        picker_->setSelection(selection_);
    }
}

} // namespace merovin
