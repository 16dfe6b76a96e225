#pragma once

#include "app/design/widgets/merovin_form_sheet.h" // SheetBase::form() converts its pointer inline
#include "app/design/widgets/sheet_base.h"
#include "app/models/member_record.h"
#include "app/models/template_record.h"
#include "app/screens/members/dialogs/pass_options.h"
#include "app/screens/members/members_screen_services.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace merovin {

class MerovinButton;

// The sheet that issues one more pass to a member on the desk's default template (else the account's
// first): a digital pass handed over by tag emulation or sent by message, or a scanned physical card. The
// pass fields come from the member's record through the template's form (the record's own fields while
// the form loads). `onCreated` runs after a pass was created. Its rows are kept by key, so a change keeps the
// keyboard focus and the scroll place.
class CreatePassDialog : public SheetBase {
    Q_OBJECT
public:
    CreatePassDialog(MemberRecord member, MembersScreenServices services, QPointer<QWidget> opener,
                     std::function<void()> onCreated, QWidget* parent = nullptr);
    ~CreatePassDialog() override;

    bool templateLoading() const { return templateLoading_; }
    const std::optional<TemplateRecord>& passTemplate() const { return template_; }
    bool formFieldsLoaded() const { return formFields_.has_value(); }
    bool creating() const { return creating_; }
    // A template is set and the pass choices are complete (a plan with its expiry where plans are offered).
    bool canCreate() const { return formComplete() && !creating_; }
    const std::optional<QString>& errorText() const { return error_; }
    PassOptions& options() { return pass_; }
    void create();

private:
    QCoro::Task<> loadDefaultTemplate();
    QCoro::Task<> loadSharePreferences();
    QCoro::Task<> createPass();
    void passOptionsChanged(PassOptionsChange change);
    void refresh() override;
    bool formComplete() const;
    void updateActions();
    void showError(const QString& text);

    MemberRecord member_;
    MembersScreenServices services_;
    QPointer<QWidget> opener_;
    std::function<void()> onCreated_;
    std::optional<TemplateRecord> template_;
    bool templateLoading_ = true;
    std::optional<std::vector<firestore::Value>> formFields_;
    PassOptions pass_;
    bool creating_ = false;
    std::optional<QString> error_;
    // One key for the dialog's creates: a retry after a failure makes no second pass.
    QString idempotencyKey_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    MerovinButton* saveButton_ = nullptr;
    MerovinButton* cancelButton_ = nullptr;
    TaskScope scope_{this};
};

// Opens the dialog in a sheet 600 wide that a click outside does not close.
void openCreatePassDialog(QWidget* opener, MemberRecord member, MembersScreenServices services,
                          std::function<void()> onCreated);

} // namespace merovin
