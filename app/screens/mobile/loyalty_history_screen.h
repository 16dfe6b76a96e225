#pragma once

#include "app/providers/loyalty_history_list.h"
#include "app/screens/pass_holder_names.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <functional>

namespace merovin {

// What the history page reads and where its rows lead.
struct LoyaltyHistoryServices {
    AccountSource* account = nullptr;
    // This installation's id.
    std::function<QCoro::Task<QString>()> deviceId;
    // The live history of the desk with that id, made by the page builder; the screen takes it over.
    std::function<LoyaltyHistoryList*(QString deviceId)> history;
    std::function<void(const QString& memberId)> openMember;
    // The holder of a pass, for events written without a name.
    std::function<QCoro::Task<PassHolder>(QString passId, QString templateId)> memberForPass;
};

// What this desk did: the live list of its scans, stamps, points changes and redemptions, newest first,
// each row with a member opening it. A loader until the first list, an error or an empty state otherwise.
class LoyaltyHistoryScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit LoyaltyHistoryScreen(LoyaltyHistoryServices services, QWidget* parent = nullptr);
    ~LoyaltyHistoryScreen() override;

    LoyaltyHistoryList* list() const { return list_; }

protected:
    void refresh() override;

private:
    QCoro::Task<> start();
    QWidget* state();
    QWidget* eventRow(const ScanEvent& event);
    // The event with its holder's name and member filled in from its pass once known.
    ScanEvent named(const ScanEvent& event);

    LoyaltyHistoryServices services_;
    QPointer<LoyaltyHistoryList> list_;
    // Pass id to its holder; none while the lookup runs.
    PassHolderNames holders_{scope_, [this] { requestRefresh(); }};
    TaskScope scope_{this};
};

} // namespace merovin
