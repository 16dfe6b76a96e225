/*
 * Runs the entry log page as a loop between one feed request and one redraw. Whatever changes the
 * query (period, location, template scope, midnight, load more) ends in subscribeFeed, which
 * computes the request and hands it to the entry holder. The holder's change notice then leads to
 * refresh, which reads the events back and places a filter and a body into two fixed slots. Both
 * are keyed by a comparable view value, so notices that alter nothing visible cost no rebuild. The
 * slots and the picker have to exist before the first refresh, and the first subscription has to
 * come before refresh starts watching the template scope.
 */
#include "app/screens/activity/entry_logs_screen.h"

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_filters.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_table.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/l10n/texts/scan_texts.h"
#include "app/models/entry_log_range.h"
#include "app/providers/account_source.h"
#include "app/providers/entry_log_holder.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/locations_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/activity/entry_logs_metrics.h"
#include "app/widgets/activity/activity_event_presentation.h"
#include "app/widgets/activity/activity_metrics.h"
#include "app/widgets/activity/activity_resources.h"
#include "app/widgets/activity/platform_marked.h"
#include "app/widgets/duration_picker/duration_picker.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

namespace {

// What a table row shows; rows are rebuilt only when it changes.
struct RowView {
    // The table binder reads headline, named, location, time and memberId from here. The title,
    // icon, colour and platform serve the comparison only, as the binder derives them again from
    // the event.
    QString id;
    QString title;
    QString headline;
    bool named = false;
    QString location;
    QString time;
    QString memberId;
    QString icon;
    QRgb color = 0;
    QString platform;
    bool operator==(const RowView&) const = default;
};

// The whole body as one comparable value. An error, loader or empty state leaves rows empty, so
// two such views differ by kind, text and the paging flags.
struct BodyView {
    int kind = 0;
    QString text;
    bool hasMore = false;
    bool loadingMore = false;
    bool footage = false;
    QList<RowView> rows;
    bool operator==(const BodyView&) const = default;
};

// Starts at 1 so that the default kind 0 of a BodyView matches no real body.
enum BodyKind { errorBody = 1, loaderBody, emptyBody, tableBody };

// Makes a missing text and one of blanks alike: both nullopt and "  " give "", so callers need a
// single isEmpty test.
QString blankToEmpty(const std::optional<QString>& text)
{
    return text.value_or(QString()).trimmed();
}

} // namespace

EntryLogsScreen::EntryLogsScreen(EntryLogsScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    ensureActivityResources();
    setObjectName(QStringLiteral("entry-logs-screen"));
    const ScreenTexts texts(this);
    // The page frame is built once with empty slots; later refreshes swap only what is inside
    // them, which leaves the picker in place.
    auto* locationBox = new QWidget();
    locationSlot_ = new QVBoxLayout(locationBox);
    locationSlot_->setContentsMargins(QMargins());
    // The selection is stored before subscribing because subscribeFeed computes the time range
    // from selection_.
    picker_ = new DurationPicker(entryLogPickerConfig(), selection_, [this](const SelectedDuration& chosen) {
        selection_ = chosen;
        subscribeFeed(false);
    });
    auto* bodyBox = new QWidget();
    bodySlot_ = new QVBoxLayout(bodyBox);
    bodySlot_->setContentsMargins(QMargins());
    MerovinPageData data;
    data.title = texts::entryLogs(*texts);
    data.actions = {locationBox, picker_};
    data.body = bodyBox;
    data.maxWidth = kEntryLogsMetrics.maxWidth;
    showBody(new MerovinPage(data));

    subscribe(services_.templates, &TemplatesProvider::changed);
    subscribe(services_.selection, &GlobalTemplateProvider::changed);
    subscribe(services_.account, &AccountSource::changed);
    subscribe(services_.locationsHolder, &LocationsProvider::changed);
    subscribe(services_.entries.get(), &EntryLogHolder::changed);
    // Draws the page before any request exists. scopeKey_ is still unset here, so refresh skips
    // its scope comparison.
    refreshNow();
    // The first request waits for the event loop, so it is made after the constructor has
    // finished.
    QTimer::singleShot(0, this, [this] { subscribeFeed(false); });
    // The stored scope arrives later than the first request may go out. That request uses the
    // default sameType, and a second one is needed only when the stored value differs.
    scope_.start([] { return EntryLogHolder::storedTemplateScope(); },
                 [this](TemplateScope stored) {
                     if (stored != templateScope_) {
                         templateScope_ = stored;
                         subscribeFeed(false);
                     }
                 });
}

EntryLogsScreen::~EntryLogsScreen() = default;

namespace {

// Gives events() something with static lifetime to refer to when there is no entry holder.
const std::vector<ScanEvent>& noEvents()
{
    static const std::vector<ScanEvent> none;
    return none;
}

} // namespace

bool EntryLogsScreen::loading() const
{
    return services_.entries != nullptr && services_.entries->loading();
}

bool EntryLogsScreen::loadingMore() const
{
    return services_.entries != nullptr && services_.entries->loadingMore();
}

bool EntryLogsScreen::hasMore() const
{
    return services_.entries != nullptr && services_.entries->hasMore();
}

const std::vector<ScanEvent>& EntryLogsScreen::events() const
{
    return services_.entries != nullptr ? services_.entries->events() : noEvents();
}

int EntryLogsScreen::answers() const
{
    return services_.entries != nullptr ? services_.entries->answers() : 0;
}

// Computed afresh on each call from the current selection and templates, so refresh can compare
// its key with the one last subscribed. Missing services count as empty lists.
std::optional<QSet<QString>> EntryLogsScreen::admittedTemplates() const
{
    const QStringList selected =
        services_.selection != nullptr ? services_.selection->selectedTemplateIds() : QStringList();
    const TemplateList records = services_.templates != nullptr ? services_.templates->templates() : TemplateList();
    return templatesInScope(templateScope_, selected, records);
}

// Replaces the feed request with one for the current filters. With more set the window grows by a
// page; otherwise it falls back to the first page, which is what a changed filter or a new day
// needs.
void EntryLogsScreen::subscribeFeed(bool more)
{
    // Cancelled first so that at most one midnight timer is pending, and none is left over after a
    // switch to a custom period.
    midnight_.cancel();
    ++subscriptions_;
    const std::optional<QSet<QString>> admitted = admittedTemplates();
    // Records the scope this request is made for; refresh resubscribes once the current key
    // departs from it.
    scopeKey_ = entryLogScopeKey(admitted);
    const TemplateClause clause = activityTemplateClause(admitted);
    clientTemplateIds_ = clause.clientTemplateIds;
    // The step is 200 when the clause carries clientTemplateIds and 25 otherwise. Since limit_ is
    // a total and not an offset, loading more twice asks for 25, 50, then 75 entries.
    const int pageSize = clientTemplateIds_ ? kDevicePageSize : kPageSize;
    limit_ = more ? limit_ + pageSize : pageSize;

    Clock& clock = Clock::instance();
    const LocalZone& zone = LocalZone::current();
    const qint64 now = clock.nowMs();
    const auto [start, end] = entryLogRangeFor(selection_, now, zone);
    // A custom range has fixed ends, while the other periods are recomputed when the day turns. At
    // 23:00, with midnight an hour off, the delay is 3,600,000 + 1,000 = 3,601,000 ms, so the
    // timer fires just inside the new day. The call renews the timer for the following midnight.
    if (selection_.period != DurationPeriod::custom) {
        const qint64 due = zone.nextLocalMidnightMs(now) + kEntryLogsMetrics.midnightDelayMs;
        midnight_ = clock.singleShot(due - now, [this] { subscribeFeed(false); });
    }
    const std::optional<QString> account =
        services_.account != nullptr ? services_.account->templatesScopeId() : std::nullopt;
    // Without an account the request stays empty, and the holder is still told, so it is not left
    // following the earlier request.
    std::optional<EntryLogRequest> request;
    if (account) {
        request = EntryLogRequest{*account, start, end, limit_, locationId_, clause};
    }
    if (services_.entries != nullptr) {
        services_.entries->follow(request, more);
    }
    requestRefresh();
}

// Ignored while a larger page is under way, as each call would otherwise raise limit_ by another
// page.
void EntryLogsScreen::loadMore()
{
    if (hasMore() && !loadingMore()) {
        subscribeFeed(true);
    }
}

// Works on a copy, so the holder's events stay as received. A name the event already has wins;
// only blank ones are looked up, by location id and by pass.
ScanEvent EntryLogsScreen::rowEvent(const ScanEvent& event)
{
    const ScreenTexts texts(this);
    ScanEvent shown = event;
    if (blankToEmpty(event.locationName).isEmpty() && event.locationId && services_.locations) {
        for (const EntryLogLocation& location : services_.locations()) {
            if (location.id == *event.locationId) {
                const QString name = location.name.trimmed();
                shown =
                    shown.copyWith(std::nullopt, std::nullopt, name.isEmpty() ? texts::unnamedLocation(*texts) : name);
                break;
            }
        }
    }
    if (!blankToEmpty(event.memberName).isEmpty() || event.passId.isEmpty()) {
        return shown;
    }
    // When no holder is known yet the row is shown without a name; holders_ was given a callback
    // that requests a refresh, and that refresh comes through here again.
    if (const std::optional<PassHolder> holder =
            holders_.find(services_.memberForPass, event.passId, event.templateId)) {
        shown = shown.copyWith(holder->memberId, holder->name, std::nullopt);
    }
    return shown;
}

// Keeps one widget in the slot. The same pointer means the keyed row was reused, and returning
// early avoids needless layout work. A replaced widget is taken out and hidden but not deleted
// here.
void EntryLogsScreen::place(QVBoxLayout* slot, QWidget* widget)
{
    QLayoutItem* current = slot->count() > 0 ? slot->itemAt(0) : nullptr;
    if (current != nullptr && current->widget() == widget) {
        return;
    }
    if (current != nullptr && current->widget() != nullptr) {
        QWidget* old = current->widget();
        slot->removeWidget(old);
        old->hide();
    }
    slot->addWidget(widget);
    widget->show();
}

QWidget* EntryLogsScreen::locationFilter(const QList<EntryLogLocation>& locations)
{
    const ScreenTexts texts(this);
    QList<MerovinChoice<QString>> choices{{QString(), texts::allLocations(*texts), std::nullopt, std::nullopt}};
    // The key holds the chosen id followed by each location's id and name, so a new choice or a
    // renamed location rebuilds the button.
    QStringList view{locationId_.value_or(QString())};
    for (const EntryLogLocation& location : locations) {
        const QString name = location.name.trimmed();
        choices.append(
            {location.id, name.isEmpty() ? texts::unnamedLocation(*texts) : name, std::nullopt, std::nullopt});
        view << location.id << name;
    }
    return row(QStringLiteral("location-filter"), view, [&] {
        auto* button = new MerovinFilterButton<QString>(
            texts::location(*texts), choices, locationId_.value_or(QString()),
            [this](const QString& value) {
                // The empty id belongs to the "all locations" choice and is stored as nullopt,
                // which leaves the request without a location.
                locationId_ = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
                subscribeFeed(false);
            },
            MerovinIcon::outlined(QStringLiteral("place")), std::nullopt, locationId_.has_value());
        button->setObjectName(QStringLiteral("entry-logs-location"));
        return button;
    });
}

// Picks one of four bodies, and the order matters: an error hides even loaded rows, the loader
// appears only while there are no events, and rows already loaded stay visible while more are
// fetched.
QWidget* EntryLogsScreen::body(const QList<EntryLogLocation>& locations)
{
    const ScreenTexts texts(this);
    const EntryLogsMetrics& m = kEntryLogsMetrics;
    BodyView view;
    view.hasMore = hasMore();
    view.loadingMore = loadingMore();
    const std::optional<QString> failure =
        services_.entries != nullptr ? services_.entries->error() : std::optional<QString>();
    if (failure) {
        view.kind = errorBody;
        view.text = *failure;
        return row(QStringLiteral("body"), view, [&] {
            return new MerovinErrorState(
                texts::errorLoadingEntryLogs(*texts), [this] { subscribeFeed(false); }, failure.value(),
                QStringLiteral("entry-logs-retry"));
        });
    }
    if ((loading() || loadingMore()) && events().empty()) {
        view.kind = loaderBody;
        return row(QStringLiteral("body"), view, [&] {
            auto* box = new QWidget();
            auto* layout = new QVBoxLayout(box);
            layout->addWidget(new MerovinLoader(m.loader), 0, Qt::AlignCenter);
            box->setObjectName(QStringLiteral("entry-logs-loading"));
            return box;
        });
    }
    if (events().empty()) {
        view.kind = emptyBody;
        // The hint that scans will appear suits only today without a location filter; for other
        // choices the text suggests a wider range.
        const bool live = selection_.period == DurationPeriod::today && !locationId_;
        view.text = live ? texts::scansWillAppearHere(*texts) : texts::tryWiderTimeRange(*texts);
        return row(QStringLiteral("body"), view, [&] {
            MerovinButton* more = nullptr;
            // An empty list can still have more behind it, so paging is offered here too.
            if (hasMore()) {
                more = MerovinButton::secondary(
                    texts::loadMore(*texts), [this] { loadMore(); }, MerovinButtonSize::regular, {}, loadingMore());
                more->setObjectName(QStringLiteral("entry-logs-load-more"));
            }
            auto* empty = new MerovinEmptyState(MerovinIcon::filled(QStringLiteral("login")),
                                                texts::noEntryLogsForFilter(*texts), view.text, more);
            empty->setObjectName(QStringLiteral("entry-logs-empty"));
            return empty;
        });
    }
    view.kind = tableBody;
    // One location with an entry door camera is enough to give the whole table the footage column.
    view.footage = std::any_of(locations.begin(), locations.end(),
                               [](const EntryLogLocation& location) { return location.hasEntryDoorCamera; });
    std::vector<ScanEvent> shown;
    shown.reserve(events().size());
    // Events with filled-in names and their row views are collected in step, so one index serves
    // both lists in the binder.
    for (const ScanEvent& event : events()) {
        shown.push_back(rowEvent(event));
        const ScanEvent& e = shown.back();
        const auto p = ActivityEventPresentation::of(e, *texts.operator->(), false, ActivityRowStyle::accountFeed);
        view.rows.append({e.id, p.title, p.headline, !blankToEmpty(e.memberName).isEmpty(),
                          blankToEmpty(e.locationName), ActivityEventPresentation::formatTime(e),
                          e.memberId.value_or(QString()), p.icon.style + '/' + p.icon.name, p.color.rgba(),
                          p.platform != nullptr ? p.platform->id : QString()});
    }
    return row(QStringLiteral("body"), view, [&, shown = std::move(shown)] {
        MerovinTableOptions options;
        options.columns = {{QString(), 0, m.badgeColumn, Qt::AlignLeading},
                           {texts::member(*texts), m.memberFlex, std::nullopt, Qt::AlignLeading},
                           {texts::location(*texts), m.locationFlex, std::nullopt, Qt::AlignLeading},
                           {texts::time(*texts), m.timeFlex, m.timeColumn, Qt::AlignTrailing}};
        if (view.footage) {
            options.columns.append({QString(), 0, m.footageColumn, Qt::AlignLeading});
        }
        // The binder may run long after this function has returned, so it shares ownership of the
        // events and rows instead of referring to locals.
        auto data = std::make_shared<const std::vector<ScanEvent>>(shown);
        auto rows = std::make_shared<const QList<RowView>>(view.rows);
        const bool footage = view.footage;
        const auto navigate = services_.navigate;
        const auto footageCell = services_.footageCell;
        QPointer<EntryLogsScreen> self(this);
        options.rowCount = static_cast<int>(data->size());
        // A recycled row's text cells are rebound in place.
        options.rowBinder = [data, rows, footage, navigate, footageCell, self](int index, MerovinTableRow& row) {
            const ScanEvent& e = (*data)[static_cast<std::size_t>(index)];
            const RowView& r = (*rows)[index];
            const ScreenTexts rowTexts(self.data());
            const auto p =
                ActivityEventPresentation::of(e, *rowTexts.operator->(), false, ActivityRowStyle::accountFeed);
            auto* disc = new MerovinEventBadge(p.icon, p.color, p.title);
            disc->setObjectName(QStringLiteral("entry-log-event-") + e.id);
            auto* badge =
                new PlatformMarked(p.platform, kActivityMetrics.mark, disc, QColor::fromRgba(palette::kSurface));
            // The cells the row had before. QList::value gives null beyond the end, so a new row
            // passes null to textCell and a recycled one passes its old cell.
            const QList<QWidget*> shown = row.cells;
            QList<QWidget*> cells{
                badge, MerovinTable::textCell(shown.value(1), r.headline, std::nullopt, false, !r.named),
                MerovinTable::textCell(shown.value(2), r.location.isEmpty() ? QStringLiteral("—") : r.location,
                                       std::nullopt, false, true),
                MerovinTable::textCell(shown.value(3), r.time, std::nullopt, false, true)};
            if (footage) {
                // A missing footage cell is replaced by a blank widget, which keeps five cells for
                // five columns.
                QWidget* cell = footageCell ? footageCell(e) : nullptr;
                cells.append(cell != nullptr ? cell : new QWidget());
            }
            QStringList semantic{p.title, p.headline};
            if (!r.location.isEmpty()) {
                semantic << r.location;
            }
            semantic << r.time;
            std::function<void()> onTap;
            // Rows without a known member, or without a navigate callback, keep an empty onTap.
            // Member id "42" leads to /members/42.
            if (!r.memberId.isEmpty() && navigate) {
                const QString target = QStringLiteral("/members/") + r.memberId;
                onTap = [navigate, target] { navigate(target); };
            }
            row =
                MerovinTableRow{QStringLiteral("entry-log-") + e.id, cells, onTap, semantic.join(QStringLiteral(", "))};
        };
        if (hasMore()) {
            options.loadMore = new MerovinLoadMore([this] { loadMore(); }, loadingMore());
            options.loadMore->setObjectName(QStringLiteral("entry-logs-load-more"));
        }
        auto* table = new MerovinTable(options);
        table->setObjectName(QStringLiteral("entry-logs-table"));
        return table;
    });
}

void EntryLogsScreen::refresh()
{
    if (scopeKey_) {
        const QString key = entryLogScopeKey(admittedTemplates());
        if (key != *scopeKey_) {
            // Stored before the deferred call, so further refreshes in the meantime see an equal
            // key and do not queue a second subscription. Deferring also keeps subscribeFeed,
            // which itself requests a refresh, out of the running one.
            scopeKey_ = key;
            QTimer::singleShot(0, this, [this] { subscribeFeed(false); });
        }
    }
    const QList<EntryLogLocation> locations = services_.locations ? services_.locations() : QList<EntryLogLocation>();
    picker_->setSelection(selection_);
    place(locationSlot_, locationFilter(locations));
    place(bodySlot_, body(locations));
}

} // namespace merovin
