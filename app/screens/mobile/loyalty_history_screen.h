#pragma once

#include "app/providers/loyalty_history_list.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace merovin {

// What the history page reads and where its rows lead.
struct LoyaltyHistoryServices {
    AccountSource* account = nullptr;
    firestore::Firestore* db = nullptr;
    // This installation's id.
    std::function<QCoro::Task<QString>()> deviceId;
    std::function<void(const QString& memberId)> openMember;
};

// What this desk did: the live list of its scans, stamps, points changes and redemptions, newest first,
// each row with a member opening it. A loader until the first list, an error or an empty state otherwise.
class LoyaltyHistoryScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoyaltyHistoryScreen(LoyaltyHistoryServices services, QWidget* parent = nullptr);
    ~LoyaltyHistoryScreen() override;

    LoyaltyHistoryList* list() const { return list_; }

private:
    QCoro::Task<> start();
    void refresh();
    QWidget* buildState() const;

    LoyaltyHistoryServices services_;
    QPointer<LoyaltyHistoryList> list_;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> body_;
    TaskScope scope_{this};
};

} // namespace merovin
