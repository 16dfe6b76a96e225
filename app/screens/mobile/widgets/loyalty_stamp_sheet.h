#pragma once

#include "app/design/widgets/merovin_form_sheet.h" // SheetBase::form() needs the complete type
#include "app/design/widgets/sheet_base.h"
#include "app/widgets/loyalty/stamp_image_fetch.h"
#include "platform/async/task_scope.h"

#ifndef Q_MOC_RUN
#include "platform/json/document_value.h"
#endif

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace merovin {

class AppLocalizations;

// The compact stamp sheet: stamp tiles to choose the new count, applied as an absolute set; claims of
// reached tiers; redeem on a full card. It closes after a successful apply and stays open after a claim; a
// failure shows a red message bar and keeps the choice. Its rows are kept by key and the tiles take a new
// count in place, so choosing one keeps the keyboard focus on it.
class LoyaltyStampSheet : public SheetBase {
    Q_OBJECT
public:
    // onApply sends ("set", count) and answers the stored total; onClaim claims a tier. Both throw on failure.
    LoyaltyStampSheet(firestore::Map pass, firestore::Map design,
                      std::function<QCoro::Task<int>(QString operation, int count)> onApply,
                      std::function<QCoro::Task<>(int threshold)> onClaim, StampImageFetch fetchImage = {},
                      QWidget* parent = nullptr);
    ~LoyaltyStampSheet() override;

    int collected() const { return collected_; }
    std::optional<int> pending() const { return pending_; }
    int total() const { return total_; }
    int shown() const { return pending_.value_or(collected_); }
    int delta() const { return pending_ ? *pending_ - collected_ : 0; }
    bool busy() const { return busy_; }
    std::set<int> claimedTiers() const;

    void tapTile(int index);
    void apply(int count);
    void claim(int threshold);

private:
    const AppLocalizations* catalogue() const;
    void refresh() override;
    QWidget* tileLine(int first, int last);
    void showTiles(QWidget* line, int first, int last);
    QWidget* tierRow(const AppLocalizations& texts, int threshold, const QString& badge, const QString& description,
                     bool claimed);
    void failed();
    QCoro::Task<> applying(int count);
    QCoro::Task<> claiming(int threshold);
    QCoro::Task<> loadStampImage(StampImageFetch fetch, QString url);

    firestore::Map pass_;
    firestore::Map design_;
    std::function<QCoro::Task<int>(QString, int)> onApply_;
    std::function<QCoro::Task<>(int)> onClaim_;
    QImage stampImage_;
    int total_ = 0;
    int collected_ = 0;
    std::optional<int> pending_;
    bool busy_ = false;
    std::set<int> claimedHere_;
    QWidget* chrome_ = nullptr;
    mutable std::unique_ptr<AppLocalizations> fallbackTexts_;
    TaskScope scope_{this};
};

} // namespace merovin
