#pragma once

#include "app/models/analytics/loyalty_analytics.h"

#include <QWidget>
#include <functional>

namespace merovin {

// A page of the members behind an analytics figure, as they were when it opened: a titled bar with a back
// action and one row per member with all their visits.
class LoyaltyMemberListScreen : public QWidget {
    Q_OBJECT
public:
    LoyaltyMemberListScreen(const QString& title, const QList<LoyaltyMemberSummary>& members,
                            std::optional<qint64> cardSize, std::function<void(const QString&)> openMember,
                            std::function<void()> back, QWidget* parent = nullptr);
};

} // namespace merovin
