#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/compact_pass_form.h"
#include "app/models/member_record.h"
#include "app/screens/members/compact/compact_sheet_frame.h"
#include "app/screens/members/details/member_details_services.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace merovin {

class MerovinText;
class PassFormSection;

// The compact sheet that issues one more pass to the member on its own template: the plan and language,
// or the starting stamps and points of a loyalty card. One creation runs at a time and finishes when the
// sheet goes first; the starting stamps are set after creation (a failure keeps the pass). A success
// closes the sheet, runs onCreated and reports the phone delivery over `page`.
class CompactCreatePassSheet : public SheetBase {
    Q_OBJECT
public:
    CompactCreatePassSheet(MemberRecord member, TemplateRecord passTemplate, MemberDetailsServices services,
                           std::function<void()> onCreated, QWidget* page, QWidget* parent = nullptr);
    ~CompactCreatePassSheet() override;

    const CompactPassTemplateFacts& facts() const { return facts_; }
    bool loadingPlans() const { return loadingPlans_; }
    bool creating() const { return creating_; }
    const std::optional<PassFormValue>& formValue() const { return value_; }
    const std::optional<QString>& errorText() const { return error_; }
    PassFormSection* form() const { return form_; }
    void create();

private:
    QCoro::Task<> loadPlans();
    QCoro::Task<> createTask();
    void refresh() override;
    void showBusy();

    MemberRecord member_;
    TemplateRecord template_;
    MemberDetailsServices services_;
    std::function<void()> onCreated_;
    QPointer<QWidget> page_;
    CompactPassTemplateFacts facts_;
    // One key for the sheet's creates: a retry after a failure makes no second pass.
    QString idempotencyKey_;
    std::vector<MembershipPlan> plans_;
    bool loadingPlans_ = true;
    bool creating_ = false;
    std::optional<PassFormValue> value_;
    std::optional<QString> error_;
    CompactSheetFrame frame_;
    PassFormSection* form_ = nullptr;
    TaskScope scope_{this};
};

// Opens the sheet over the page; the page calls it once both the member and its template are loaded.
void openCompactCreatePassSheet(QWidget* page, MemberRecord member, TemplateRecord passTemplate,
                                MemberDetailsServices services, std::function<void()> onCreated);

} // namespace merovin
