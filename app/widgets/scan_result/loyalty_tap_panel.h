#pragma once

#include "app/models/loyalty_tap_result.h"

#include <QWidget>
#include <optional>
#include <set>

namespace merovin {

class AppLocalizations;

// What stamp on tap did to the scanned card: the headline, the card's stamps with the reward tiers marked,
// the rewards this stamp unlocked and how many wait to be redeemed. Shown for stamped, alreadyComplete and
// failed results.
class LoyaltyTapPanel : public QWidget {
    Q_OBJECT
public:
    LoyaltyTapPanel(const LoyaltyTapResult& result, const std::optional<firestore::Map>& passTemplate,
                    const AppLocalizations& texts, QWidget* parent = nullptr);

    static bool showsFor(const LoyaltyTapResult& result);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tone_;
};

// The card's stamp positions as a wrapping row of discs.
class StampDots : public QWidget {
    Q_OBJECT
public:
    StampDots(int collected, int capacity, std::set<int> thresholds, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int perRow(int width) const;

    int collected_;
    int capacity_;
    std::set<int> thresholds_;
};

} // namespace merovin
