#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/screens/members/dialogs/freeze_pass_dialog.h"
#include "platform/async/task_scope.h"
#include "platform/json/document_value.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace merovin {

class MerovinButton;
class MerovinForm;
class MerovinTextController;

// The compact freeze sheet of one pass: a number of days, checked when Freeze is pressed, frozen from the
// moment the sheet opened. Success runs `onFrozen`, closes the sheet and shows a notice over `page`; a
// failure keeps the sheet open with the typed days.
class CompactFreezePassSheet : public SheetBase {
    Q_OBJECT
public:
    CompactFreezePassSheet(firestore::Map pass, FreezePassServices services, std::function<void()> onFrozen,
                           QWidget* page, QWidget* parent = nullptr);
    ~CompactFreezePassSheet() override;

    MerovinTextController* days() const { return days_.get(); }
    qint64 startMs() const { return startMs_; }
    bool freezing() const { return freezing_; }
    void freeze();

private:
    void refresh() override;
    QWidget* buildFrame();
    QCoro::Task<> freezeTask();
    void showBusy();

    firestore::Map pass_;
    FreezePassServices services_;
    std::function<void()> onFrozen_;
    QPointer<QWidget> page_;
    std::unique_ptr<MerovinTextController> days_;
    qint64 startMs_ = 0;
    bool freezing_ = false;
    bool checked_ = false; // Freeze was pressed: the check follows the text
    MerovinForm* form_ = nullptr;
    MerovinButton* cancel_ = nullptr;
    MerovinButton* confirm_ = nullptr;
    TaskScope scope_{this};
};

void openCompactFreezePassSheet(QWidget* page, firestore::Map pass, FreezePassServices services,
                                std::function<void()> onFrozen);

} // namespace merovin
