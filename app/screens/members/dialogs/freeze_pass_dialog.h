#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/pass_freeze_rules.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace merovin {

class AppLocalizations;
class Clock;
class MemberData;
class MerovinButton;
class MerovinForm;
class MerovinFormSheet;
class MerovinTextController;
class MerovinTextField;

// What the freeze dialog works with.
struct FreezePassServices {
    std::shared_ptr<const MemberData> data;
    Clock* clock = nullptr; // none: the process-wide clock
};

// Pauses a pass for a number of days from now: the field (1 to 365 days), a preview of the pause, the day
// the pass is valid again and the new expiry, and Freeze, which moves validFrom and validUntil through the
// pass API. A failure stays in the dialog as an error notice with the typed number kept; a success shows a
// toast, closes the sheet and runs onFrozen.
class FreezePassDialog : public SheetBase {
    Q_OBJECT
public:
    FreezePassDialog(firestore::Map pass, FreezePassServices services, std::function<void()> onFrozen,
                     QWidget* parent = nullptr);
    ~FreezePassDialog() override;

    MerovinTextController* duration() const { return duration_.get(); }
    const std::optional<FreezePreview>& preview() const { return preview_; }
    const std::optional<QString>& errorText() const { return error_; }
    bool freezing() const { return freezing_; }
    void freeze();

private:
    const AppLocalizations* catalogue() const;
    Clock& clock() const;
    void refresh() override;
    void showState();
    QCoro::Task<> freezePass();

    firestore::Map pass_;
    FreezePassServices services_;
    std::function<void()> onFrozen_;
    std::unique_ptr<MerovinTextController> duration_;
    std::optional<FreezePreview> preview_;
    std::optional<QString> error_;
    bool freezing_ = false;
    bool checked_ = false; // Freeze was pressed: the check follows the text
    MerovinForm* form_ = nullptr;
    MerovinTextField* field_ = nullptr;
    MerovinButton* cancel_ = nullptr;
    MerovinButton* confirm_ = nullptr;
    mutable std::unique_ptr<AppLocalizations> fallbackTexts_;
    TaskScope scope_{this};
};

// Opens the dialog in a sheet 480 wide that a click outside does not close.
void openFreezePassDialog(QWidget* opener, firestore::Map pass, FreezePassServices services,
                          std::function<void()> onFrozen);

} // namespace merovin
