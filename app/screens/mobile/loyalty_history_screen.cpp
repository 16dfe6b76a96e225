/*
 * Shows the loyalty events recorded for this device, kept current by a live list. The constructor
 * draws the loader and starts a task that asks for the device id, creates the list with it and
 * subscribes to its changes. Every change leads to a refresh, which picks one of four bodies:
 * loader, error, empty or the event rows. Events without a member name are completed through a
 * lookup by pass before their row is built.
 */
#include "app/screens/mobile/loyalty_history_screen.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/l10n/texts/loyalty_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/log/log_categories.h"
#include "app/providers/loyalty_history_list.h"
#include "app/screens/mobile/loyalty_history_metrics.h"
#include "app/utils/exception_text.h"
#include "app/widgets/activity/activity_event_tile.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace merovin {

namespace {

// A reference to the shared sizes, not a second copy.
constexpr const LoyaltyHistoryMetrics& kMetrics = kLoyaltyHistoryMetrics;

// Lays out the error and empty states alike. The equal stretches above and below keep the content
// in the middle, and an empty subtitle adds no line, so no gap is left for it.
QWidget* centeredState(const MerovinIcon& icon, const QColor& color, const QString& title, const QString& subtitle)
{
    auto* state = new QWidget();
    auto* column = new QVBoxLayout(state);
    column->setContentsMargins(kMetrics.statePadding, kMetrics.statePadding, kMetrics.statePadding,
                               kMetrics.statePadding);
    column->setSpacing(kMetrics.stateGap);
    column->addStretch(1);
    column->addWidget(new MerovinIconView(icon, kMetrics.stateIcon, color), 0, Qt::AlignHCenter);
    auto* heading = new MerovinText(title, merovinFont(kLoyaltyHistoryTitleFont), Qt::white, 0);
    heading->setObjectName(QStringLiteral("loyalty-history-title"));
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    if (!subtitle.isEmpty()) {
        auto* line = new MerovinText(subtitle, merovinFont(MerovinFontRole::body), palette::color(palette::kMuted), 0);
        line->setAlignment(Qt::AlignHCenter);
        column->addWidget(line);
    }
    column->addStretch(1);
    return state;
}

QWidget* centeredLoader()
{
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("loyalty-history-loading"));
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(new MerovinLoader(kMetrics.loader), 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace

LoyaltyHistoryScreen::LoyaltyHistoryScreen(LoyaltyHistoryServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("loyalty-history"));
    // A plain QWidget does not paint its palette's window colour by itself; this flag makes it
    // fill the page with the colour set below.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, palette::color(palette::kPage));
    setPalette(colours);
    // Draws the loader at once, as there is no list until start has the device id.
    refreshNow();
    scope_.start([this] { return start(); });
}

LoyaltyHistoryScreen::~LoyaltyHistoryScreen() = default;

// The steps depend on each other: the list needs the device id, and the page must listen before
// the list is initialized, or it could miss the first change.
QCoro::Task<> LoyaltyHistoryScreen::start()
{
    if (!services_.deviceId) {
        co_return;
    }
    QString deviceId;
    try {
        QCoro::Task<QString> asking = services_.deviceId();
        deviceId = co_await std::move(asking);
    } catch (const std::exception&) {
        qCDebug(lcScan).noquote() << "LoyaltyHistory: no device id: " + exceptionText(std::current_exception());
        co_return;
    }
    // The page is the parent and so owns the list.
    list_ = new LoyaltyHistoryList(deviceId, services_.db, this);
    subscribe(list_.data(), &AccountLiveList::changed);
    list_->initialize(services_.account);
    // Moves from the state without a list to whatever the list reports right after its
    // initialization.
    refreshNow();
}

void LoyaltyHistoryScreen::refresh()
{
    showBody(state());
}

// Chooses the body in the order loading, error, empty, rows. An error is shown even while the list
// still loads, and empty is tested last, so "no activity" never stands in for a load that failed
// or has not ended.
QWidget* LoyaltyHistoryScreen::state()
{
    if (!list_ || (list_->isLoading() && !list_->error())) {
        return row(QStringLiteral("loading"), true, [] { return centeredLoader(); });
    }
    const ScreenTexts texts(this);
    if (list_->error()) {
        return row(QStringLiteral("error"), texts::errorLoadingHistory(*texts), [&] {
            return centeredState(MerovinIcon::rounded(QStringLiteral("error_outline")), palette::color(palette::kError),
                                 texts::errorLoadingHistory(*texts), texts::somethingWentWrong(*texts));
        });
    }
    if (list_->events().empty()) {
        return row(QStringLiteral("empty"), texts::noLoyaltyActivityYet(*texts), [&] {
            return centeredState(MerovinIcon::rounded(QStringLiteral("loyalty")), palette::color(palette::kMuted),
                                 texts::noLoyaltyActivityYet(*texts), texts::loyaltyActivityWillAppearHere(*texts));
        });
    }
    QList<QWidget*> rows;
    for (const ScanEvent& event : list_->events()) {
        // The name is completed first, so that the row is built from the event as it will be
        // shown.
        rows.append(eventRow(named(event)));
    }
    // The rows change inside a scroll area kept while there are any, so the list keeps its scroll position.
    QWidget* column = box(QStringLiteral("rows"), Qt::Vertical, rows);
    return row(QStringLiteral("list"), true, [&] {
        auto* content = new QWidget();
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(QMargins());
        layout->setSpacing(0);
        layout->addWidget(column);
        // Takes up the spare height, so a few rows stay at the top instead of spreading over the
        // page.
        layout->addStretch(1);
        auto* scroll = new QScrollArea();
        scroll->setObjectName(QStringLiteral("loyalty-history-list"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(content);
        // Lets the page's own background show through. Both calls must come after setWidget, which
        // turns the automatic fill of the content widget on.
        scroll->viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        return scroll;
    });
}

// Returns the event unchanged if it has a name or no pass to search by. A name of blanks counts as
// missing: with the name "  " and a pass id, the holder is looked up, and its member id and name
// go into a copy. The list's own event is not altered, and no holder found means no change.
ScanEvent LoyaltyHistoryScreen::named(const ScanEvent& event)
{
    if (!event.memberName.value_or(QString()).trimmed().isEmpty() || event.passId.isEmpty()) {
        return event;
    }
    const std::optional<PassHolder> holder = holders_.find(services_.memberForPass, event.passId, event.templateId);
    return holder ? event.copyWith(holder->memberId, holder->name, std::nullopt) : event;
}

QWidget* LoyaltyHistoryScreen::eventRow(const ScanEvent& event)
{
    // The whole event is the row's value, so a name found later counts as a change just as new
    // event data does.
    return row(QStringLiteral("event-") + event.id, event, [&]() -> QWidget* {
        auto* tile = new ActivityEventTile(event, true, ActivityRowStyle::deviceHistory);
        const QString memberId = event.memberId.value_or(QString());
        // Without a member or a way to open one, the bare tile is returned, so the row does not
        // react to taps.
        if (memberId.isEmpty() || !services_.openMember) {
            return tile;
        }
        auto* tap = new MerovinTapTarget();
        tap->setObjectName(QStringLiteral("loyalty-history-row-") + event.id);
        auto* inner = new QVBoxLayout(tap);
        inner->setContentsMargins(QMargins());
        inner->addWidget(tile);
        // The handler holds copies of the function and the id, because `event` is a reference that
        // ends with this refresh while the row stays on the screen.
        tap->setOnTap([open = services_.openMember, memberId] { open(memberId); });
        return tap;
    });
}

} // namespace merovin
