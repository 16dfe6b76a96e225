#pragma once

#include "app/design/widgets/merovin_tap_target.h"
#include "app/models/analytics/loyalty_analytics.h"

#include <functional>
#include <optional>

namespace merovin {

class AppLocalizations;

// One member of an analytics list: an optional rank, the name (or "Card ••" and the pass's last four
// characters) over a detail line of progress and last visit, and a trailing text. Tapping opens the member
// when the summary names one.
class LoyaltyMemberRow : public MerovinTapTarget {
    Q_OBJECT
public:
    LoyaltyMemberRow(const LoyaltyMemberSummary& member, std::optional<int> rank, std::optional<qint64> cardSize,
                     const QString& trailing, const AppLocalizations& texts,
                     std::function<void(const QString&)> openMember, QWidget* parent = nullptr);

    static QString nameOf(const LoyaltyMemberSummary& member, const AppLocalizations& texts);
    // "7/10 · Last visit Mar 5"; none when neither part is known. `locale`: the catalogue's own tag.
    static std::optional<QString> detailOf(const LoyaltyMemberSummary& member, std::optional<qint64> cardSize,
                                           const AppLocalizations& texts, const QString& locale);
};

} // namespace merovin
