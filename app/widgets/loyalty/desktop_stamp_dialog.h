#pragma once

#include "app/design/widgets/merovin_form_sheet.h" // SheetBase::form() needs the complete type
#include "app/design/widgets/sheet_base.h"
#include "app/models/stamp_apply_result.h"
#include "app/widgets/loyalty/stamp_image_fetch.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <set>

namespace merovin {

class AppLocalizations;
class MerovinButton;

// What the stamp dialog changes and how it sends a change.
struct StampDialogInputs {
    firestore::Map pass;
    firestore::Map design;
    // Sets the stored count ("set", count); throws on failure.
    std::function<QCoro::Task<StampApplyResult>(QString operation, int count)> onApply;
    // Claims a reached tier; throws on failure.
    std::function<QCoro::Task<StampApplyResult>(int threshold)> onClaim;
    // Fetches the design's stamp picture for the tiles' faces; none: the symbols.
    StampImageFetch fetchImage;
};

// The desktop stamp dialog: the card's stamp tiles to choose a new count, the intermediate reward tiers with
// a claim each, redeem on a full card. It closes after a successful apply and stays open after a claim; a
// failure shows a notice and keeps the choice. While a request runs nothing can close it. Its rows are kept by
// key and the tiles take a new count in place, so choosing one keeps the keyboard focus on it.
class DesktopStampDialog : public SheetBase {
    Q_OBJECT
public:
    explicit DesktopStampDialog(StampDialogInputs inputs, QWidget* parent = nullptr);
    ~DesktopStampDialog() override;

    int collected() const { return collected_; }
    std::optional<int> pending() const { return pending_; }
    const std::set<int>& claimed() const { return claimed_; }
    int capacity() const { return capacity_; }
    int shown() const { return pending_.value_or(collected_); }
    int change() const { return pending_ ? *pending_ - collected_ : 0; }
    bool complete() const { return capacity_ >= 1 && collected_ >= capacity_; }
    bool busy() const { return busy_; }
    bool failed() const { return failed_; }

    void activateTile(int index);
    void apply(int count);
    void claim(int threshold);

private:
    const AppLocalizations* catalogue() const;
    void refresh() override;
    QWidget* buildTiles();
    void showTiles(QWidget* grid);
    QWidget* tierRow(const AppLocalizations& texts, int threshold, const QString& badge, const QString& description);
    QCoro::Task<> applying(int count);
    QCoro::Task<> claiming(int threshold);
    QCoro::Task<> loadStampImage(QString url);

    StampDialogInputs inputs_;
    QImage stampImage_;
    int capacity_ = 0;
    int collected_ = 0;
    std::set<int> claimed_;
    std::optional<int> pending_;
    bool busy_ = false;
    bool failed_ = false;
    bool refused_ = false; // the last failure was a refusal of the role
    std::optional<int> claimingTier_;
    MerovinButton* cancel_ = nullptr;
    mutable std::unique_ptr<AppLocalizations> fallbackTexts_;
    TaskScope scope_{this};
};

} // namespace merovin
