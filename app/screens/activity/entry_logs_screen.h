#pragma once

#include "app/models/duration_period.h"
#include "app/models/entry_log_rules.h"
#include "app/models/template_scope.h"
#include "app/screens/activity/entry_logs_screen_services.h"
#include "app/screens/pass_holder_names.h"
#include "app/screens/screen_base.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QHash>
#include <memory>

class QVBoxLayout;

namespace merovin {

class DurationPicker;

// The desktop page "Entrances": the live log of the account's reader scans and platform visits of a
// period, newest first, narrowed by location and period, its templates following the activity scope. It
// pages by enlarging the feed, follows the calendar day at local midnight, fills in missing location and
// holder names (one lookup per pass for the screen's life) and opens a row's member.
class EntryLogsScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit EntryLogsScreen(EntryLogsScreenServices services, QWidget* parent = nullptr);
    ~EntryLogsScreen() override;

    static constexpr int kPageSize = 25;
    static constexpr int kDevicePageSize = 200;

    int limit() const { return limit_; }
    bool loading() const;
    bool loadingMore() const;
    bool hasMore() const;
    const std::vector<ScanEvent>& events() const;
    const SelectedDuration& selection() const { return selection_; }
    // Subscriptions made and feed answers taken so far.
    int subscriptions() const { return subscriptions_; }
    int answers() const;

protected:
    void refresh() override;

private:
    void subscribeFeed(bool more);
    void loadMore();
    std::optional<QSet<QString>> admittedTemplates() const;
    // The event as its row shows it: location and holder filled in where known.
    ScanEvent rowEvent(const ScanEvent& event);
    QWidget* body(const QList<EntryLogLocation>& locations);
    QWidget* locationFilter(const QList<EntryLogLocation>& locations);
    void place(QVBoxLayout* slot, QWidget* widget);

    EntryLogsScreenServices services_;
    int limit_ = kPageSize;
    std::optional<QString> locationId_;
    SelectedDuration selection_ = SelectedDuration::ofPeriod(DurationPeriod::today);
    TemplateScope templateScope_ = TemplateScope::sameType;
    std::optional<QSet<QString>> clientTemplateIds_;
    std::optional<QString> scopeKey_;
    PassHolderNames holders_{scope_, [this] { requestRefresh(); }};
    int subscriptions_ = 0;

    QVBoxLayout* locationSlot_ = nullptr;
    QVBoxLayout* bodySlot_ = nullptr;
    DurationPicker* picker_ = nullptr;
    TimerHandle midnight_;
    TaskScope scope_{this};
};

} // namespace merovin
