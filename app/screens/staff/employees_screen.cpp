/*
 * Shows the account's staff as a table whose rows lead to each member's page, or a loader, an
 * error or an empty state instead. view() reduces the provider's state and the time-out flag to
 * one View, refresh() hands that to a keyed row, and buildBody() makes the widgets from it. Beside
 * this runs the timer of startTimeout(), which sets the flag and asks for a refresh if the
 * provider is still loading; retry() starts both the timer and the provider again.
 */
#include "app/screens/staff/employees_screen.h"

#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/create_texts.h"
#include "app/l10n/texts/employee_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/providers/employees_provider.h"
#include "app/screens/staff/staff_screen_metrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function of the global scope;
// within merovin it would name one that does not exist.
static void initStaffIcons()
{
    Q_INIT_RESOURCE(staff_icons);
}

namespace merovin {

namespace {

// The place shown for a member who is checked out.
const QString kAbsent = QStringLiteral("\u2014");

} // namespace

EmployeesScreen::EmployeesScreen(EmployeesScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    initStaffIcons();
    setObjectName(QStringLiteral("employees-screen"));
    if (services_.employees != nullptr) {
        subscribe(services_.employees, &EmployeesProvider::changed);
    }
    startTimeout();
    refreshNow();
}

void EmployeesScreen::startTimeout()
{
    // Cleared here and nowhere else in this class, so a new limit starts without the old message.
    timedOut_ = false;
    Clock& clock = services_.clock ? *services_.clock : Clock::instance();
    timeout_ = clock.singleShot(kStaffScreenMetrics.loadTimeoutMs, [this] {
        // Checked when the timer fires: if the list or an error came in time, the flag stays false
        // and nothing is redrawn.
        if (services_.employees != nullptr && services_.employees->isLoading()) {
            timedOut_ = true;
            requestRefresh();
        }
    });
}

EmployeesScreen::View EmployeesScreen::view() const
{
    const EmployeesProvider* employees = services_.employees;
    if (employees == nullptr) {
        // No session: nothing to follow, an empty list.
        return View{false, std::nullopt, {}};
    }
    // No account (an empty error): an empty list.
    if (const std::optional<QString>& error = employees->error(); error && !error->isEmpty()) {
        return View{false, texts::failedToLoadEmployees(*ScreenTexts(this), *error), {}};
    }
    if (employees->isLoading()) {
        // The flag counts only while the provider is loading, so a list that arrives after the
        // limit still replaces the message.
        if (timedOut_) {
            return View{false, texts::employeesLoadTimedOut(*ScreenTexts(this)), {}};
        }
        return View{true, std::nullopt, {}};
    }
    return View{false, std::nullopt, employees->staff()};
}

void EmployeesScreen::retry()
{
    // Comes before the provider's retry, so that a redraw caused by that call no longer finds the
    // old time-out.
    startTimeout();
    if (services_.employees != nullptr) {
        services_.employees->retry();
    }
    // Requested here as well, so the message gives way to the loader without relying on a signal
    // from the provider.
    requestRefresh();
}

void EmployeesScreen::refresh()
{
    const View shown = view();
    // The whole page is one row under a fixed key, with the View as its compared state. The
    // builder holds its own copy, as shown ends with this method.
    showBody(row(QStringLiteral("page"), shown, [this, shown] {
        MerovinPageData data;
        data.title = texts::employees(*ScreenTexts(this));
        data.body = buildBody(shown);
        data.maxWidth = kStaffScreenMetrics.contentWidth;
        auto* page = new MerovinPage(data);
        page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return page;
    }));
}

QWidget* EmployeesScreen::buildBody(const View& view)
{
    const ScreenTexts texts(this);
    // view() sets at most one of loading, error and a filled staff list, so what remains after
    // these three tests is a list with entries.
    if (view.loading) {
        auto* holder = new QWidget();
        holder->setObjectName(QStringLiteral("employees-loading"));
        auto* column = new QVBoxLayout(holder);
        column->addWidget(new MerovinLoader(kStaffScreenMetrics.pageLoader), 0, Qt::AlignCenter);
        return holder;
    }
    if (view.error) {
        auto* error = new MerovinErrorState(
            *view.error, [this] { retry(); }, {}, QStringLiteral("employees-retry"));
        error->setObjectName(QStringLiteral("employees-error"));
        return error;
    }
    if (view.staff.empty()) {
        auto* empty =
            new MerovinEmptyState(MerovinIcon::filled(QStringLiteral("badge")), texts::noEmployeesFound(*texts),
                                  texts::createMembersWithEmployeePlans(*texts));
        empty->setObjectName(QStringLiteral("employees-empty"));
        return empty;
    }
    MerovinTableOptions options;
    MerovinTableColumn name;
    name.label = texts::name(*texts);
    name.flex = kStaffScreenMetrics.nameFlex;
    MerovinTableColumn place;
    place.label = texts::location(*texts);
    place.flex = kStaffScreenMetrics.locationFlex;
    options.columns = {name, place};
    QList<MerovinTableRow> rows;
    for (const EmployeeEntry& entry : view.staff) {
        const QString shownName = entry.name.isEmpty() ? texts::unknown(*texts) : entry.name;
        const QString presence = entry.hasActiveSession ? texts::checkedIn(*texts) : texts::checkedOut(*texts);
        QString location = kAbsent;
        // A checked-in member whose place is missing or empty gets the word for unknown; the dash
        // is left to those checked out, so the two cases stay apart.
        if (entry.hasActiveSession) {
            location = entry.currentLocationName.value_or(QString());
            if (location.isEmpty()) {
                location = texts::unknown(*texts);
            }
        }
        auto* first = new QWidget();
        // With the Ignored policy a layout disregards this cell's width hint, so a long name does
        // not push its column wider.
        first->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* line = new QHBoxLayout(first);
        line->setContentsMargins(QMargins());
        line->setSpacing(kStaffScreenMetrics.cellGap);
        auto* status = new MerovinStatusIcon(entry.hasActiveSession, presence);
        status->setObjectName(QStringLiteral("employee-status-") + entry.id);
        line->addWidget(status);
        QWidget* nameCell = MerovinTable::textCell(shownName);
        // Sized by its text: the row gives a composite cell its size hint.
        nameCell->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        line->addWidget(nameCell, 1);
        MerovinTableRow row;
        // Built from the entry's id and not its position, so a member keeps the same key when the
        // list changes order.
        row.key = QStringLiteral("employee-") + entry.id;
        row.cells = {first, MerovinTable::textCell(location, std::nullopt, false, true)};
        // The spoken label has the name and the presence, and for a checked-in member also the
        // place: three parts instead of two. The dash is left out of it.
        QStringList label{shownName, presence};
        if (entry.hasActiveSession) {
            label << location;
        }
        row.semanticLabel = label.join(QStringLiteral(", "));
        // The tap comes long after this loop, so the handler takes its own copy of the path and
        // not a reference to entry.
        const QString target = QStringLiteral("/employees/") + entry.id;
        row.onTap = [this, target] {
            // Calling an empty std::function throws, so a page without a navigate function ignores
            // the tap.
            if (services_.navigate) {
                services_.navigate(target);
            }
        };
        rows.append(row);
    }
    options.rows = rows;
    auto* table = new MerovinTable(options);
    table->setObjectName(QStringLiteral("employees-table"));
    // The rows start at the top of the page.
    auto* holder = new QWidget();
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(QMargins());
    column->addWidget(table);
    column->addStretch(1);
    return holder;
}

} // namespace merovin
