#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/models/pass_validation_result.h"
#include "app/widgets/scan_result/scan_result_services.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class RepeatPulse;
class ScanResultFrame;
class ScanStatusBadge;
struct ScanActionView;

struct ScanResultDialogInputs {
    PassValidationResult result;
    std::function<void(bool)> onDialogStateChange;
    bool isRepeat = false;
    QPointer<RepeatPulse> repeatPulse;
    std::function<void()> onPassChanged;               // after a renewal or an unfreeze
    std::function<void(firestore::Map)> onPassUpdated; // after stamps or points
};

// The modal answer of one reader scan: verdict, refusal text, the pass's detail lines and the follow-up
// actions (member, staff check-in/out, stamps, points, renew or unfreeze). Lives in a sheet route; it
// closes once, by itself, by Enter/Space, its close button or the opener. Work still pending when it has
// gone never touches it. Its frame is built once; its rows follow each change in place, so an update keeps the
// keyboard focus and the pointer's place.
class ScanResultDialog : public SheetBase {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 500;
    static constexpr int kMaxHeight = 600;
    static constexpr qint64 kAutoCloseMs = 2000;
    static constexpr qint64 kArrivalsDelayMs = 100;
    static constexpr qint64 kPulseMs = 350;

    ScanResultDialog(ScanResultDialogInputs inputs, ScanResultServices services, QWidget* parent = nullptr);
    ~ScanResultDialog() override;

    // Opens the dialog in a sheet over the context; done runs once when its route has ended.
    static QPointer<ScanResultDialog> open(QWidget* context, ScanResultDialogInputs inputs, ScanResultServices services,
                                           std::function<void()> done);
    // The same for a dialog built before, not yet shown; it is deleted when it finds no place to open.
    static QPointer<ScanResultDialog> open(QWidget* context, ScanResultDialog* built, std::function<void()> done);

    void closeDialog();
    bool isShown() const;

    const std::vector<DetailRow>& detailRows() const { return detailRows_; }
    bool isEmployeePass() const { return isEmployeePass_; }
    bool hasActiveSession() const { return hasActiveSession_; }
    bool isPulsing() const { return isPulsing_; }
    std::optional<qint64> repeatAgoMs() const { return repeatAgo_; }

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void refresh() override;

private:
    // The catalogue of the dialog's scope, else of the application locale; never null.
    const AppLocalizations* catalogue() const;
    void start();
    // Shows the current state in place and lays the shown dialog out again at once.
    void showState();
    QList<QWidget*> titleRows();
    QList<QWidget*> contentRows();
    QList<QWidget*> detailLineRows();
    QList<QWidget*> actionRows();
    QWidget* gapRow(const QString& key, int height);
    QWidget* actionRow(const QString& key, const ScanActionView& view, std::function<void()> action);
    std::optional<QString> rejectionMessage() const;
    ScanLoyaltyOffer loyaltyOffer() const;
    bool showsLoyaltyPanel() const;
    std::vector<DetailRow> allRows() const;
    bool isFrozen() const;
    void onRepeatPulse();
    void showInfoBar(bool success, const QString& title, const QString& text);
    Clock& clock() const;

    // The arrivals row still to be raised by this visit, if any.
    std::optional<std::size_t> pendingArrivalsRow() const;
    void checkAndUpdateArrivals();
    QCoro::Task<> checkActiveEmployeeSession();
    QCoro::Task<> handleEmployeeCheckIn();
    QCoro::Task<> handleEmployeeCheckOut();
    QCoro::Task<> showRenewPassDialog();
    QCoro::Task<> showUnfreezePassDialog();
    QCoro::Task<> openLoyalty(bool stamps);
    void viewMemberDetails();
    void applyPassUpdate(firestore::Map pass);
    bool autoEmployeeCheckInOut() const;

    ScanResultDialogInputs inputs_;
    ScanResultServices services_;
    std::vector<DetailRow> detailRows_;
    std::optional<QString> knownMemberId_;
    std::optional<firestore::Map> currentPassData_;
    std::optional<qint64> repeatAgo_;
    bool isPulsing_ = false;
    bool isUpdatingArrivals_ = false;
    bool isClosing_ = false;
    bool isProcessing_ = false;
    bool isEmployeePass_ = false;
    bool hasActiveSession_ = false;
    bool isEmployeeProcessing_ = false;
    // Check-ins and check-outs begun; a session answer asked for before the latest one is stale.
    int staffActions_ = 0;
    bool started_ = false;
    QString builtLocale_;

    QPointer<QWidget> toastContext_;
    QPointer<ScanResultFrame> frame_;
    QPointer<ScanStatusBadge> badge_;
    TimerHandle autoClose_;
    TimerHandle arrivalsWait_;
    TimerHandle pulseEnd_;
    mutable std::unique_ptr<AppLocalizations> fallbackTexts_;
    TaskScope scope_{this};
};

} // namespace merovin
