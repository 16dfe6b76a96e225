#pragma once

#include "app/models/activity_action.h"
#include "app/models/scan_event.h"
#include "app/providers/one_shot_holder.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class MemberData;
struct MemberActivityPaging;

// One member's activity, a page at a time, with the wallet events that fall within each page (none twice):
// reload() reads the first page again and supersedes the load and any next page under way; loadMore() reads
// the page after the last one shown. The member's wallet events are read once. Both member pages use it.
class MemberActivityHolder : public OneShotHolder {
    Q_OBJECT
public:
    ~MemberActivityHolder() override;

    // What the next reload() reads: the member `memberId` of `account`, the actions of `filter` (none: all
    // of them, with the wallet events).
    void setQuery(const QString& account, const QString& memberId, std::optional<ActivityAction> filter);

    const std::vector<ScanEvent>& events() const { return events_; }
    // A first page is under way (not before the first reload()).
    bool loadingFirstPage() const { return started_ && isLoading(); }
    bool hasMore() const { return hasMore_; }
    bool loadingMore() const { return loadingMore_; }
    // The last next page failed (its events are not shown).
    bool moreFailed() const { return moreFailed_; }
    // Bumped whenever the events change.
    int shown() const { return shown_; }

    // Reads the page after the last one; nothing unless a page is shown, there is more and none is loading.
    void loadMore();

protected:
    // Made as a FinalHolder.
    explicit MemberActivityHolder(std::shared_ptr<const MemberData> data, QObject* parent = nullptr);

private:
    struct Query {
        QString account;
        QString memberId;
        std::optional<ActivityAction> filter;
        bool operator==(const Query&) const = default;
    };

    void startLoad(TaskScope& scope) override;
    void loadStarting() override;
    void take(bool firstPage, MemberActivityPaging& page);

    std::shared_ptr<const MemberData> data_;
    Query query_;
    std::unique_ptr<MemberActivityPaging> paging_;
    std::vector<ScanEvent> events_;
    bool started_ = false;
    bool hasMore_ = false;
    bool loadingMore_ = false;
    bool moreFailed_ = false;
    int shown_ = 0;
};

} // namespace merovin
