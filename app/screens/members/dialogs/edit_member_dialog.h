#pragma once

#include "app/design/widgets/merovin_form_sheet.h" // SheetBase::form() converts its pointer inline
#include "app/design/widgets/sheet_base.h"
#include "app/models/member_edit_rules.h"
#include "app/models/member_record.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QBoxLayout;
class QVBoxLayout;

namespace merovin {

class AppLocalizations;
class MemberData;
class MerovinButton;
class MerovinForm;
class MerovinFormSheet;
class MerovinTextController;
class TemplatesProvider;

// What the edit dialog works with.
struct EditMemberServices {
    std::shared_ptr<const MemberData> data;
    QPointer<TemplatesProvider> templates;
};

// Edits one member: name, phone, e-mail (shown only when the form requires it) and the other answers of
// the template's enrolment form, in two columns above 600 px. Save merges only the changed keys (never
// `id`) into the stored member, so a field changed elsewhere meanwhile survives; birthdays are stored as
// epoch milliseconds. A failure stays as an error notice with the input kept. Its rows are kept by key, so an
// update keeps the keyboard focus and the scroll place.
class EditMemberDialog : public SheetBase {
    Q_OBJECT
public:
    EditMemberDialog(MemberRecord member, EditMemberServices services, std::function<void()> onSaved,
                     QWidget* parent = nullptr);
    ~EditMemberDialog() override;

    bool loading() const { return loading_; }
    bool saving() const { return saving_; }
    const std::optional<QString>& loadError() const { return loadError_; }
    const std::optional<QString>& saveError() const { return saveError_; }
    const EditFormPlan& plan() const { return plan_; }
    bool twoColumns() const;
    MerovinTextController* fieldController(const QString& id) const;
    // The map written when saving now: the changed keys only.
    firestore::Map pendingChanges() const;
    void save();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const AppLocalizations* catalogue() const;
    QCoro::Task<> loadFormFields();
    QCoro::Task<> saveMember();
    void refresh() override;
    void placeColumns();
    QWidget* textField(MerovinTextController* controller, const QString& key, const QString& label,
                       const QString& placeholder, bool required, bool email, int keyboard);

    MemberRecord member_;
    EditMemberServices services_;
    std::function<void()> onSaved_;
    std::unique_ptr<MerovinTextController> name_;
    std::unique_ptr<MerovinTextController> email_;
    std::unique_ptr<MerovinTextController> phone_;
    std::map<QString, std::unique_ptr<MerovinTextController>> fields_;
    EditFormPlan plan_;
    bool loading_ = true;
    bool saving_ = false;
    std::optional<QString> loadError_;
    std::optional<QString> saveError_;
    int formGeneration_ = 0;
    QPointer<QBoxLayout> columns_;
    MerovinButton* cancel_ = nullptr;
    MerovinButton* saveButton_ = nullptr;
    QPointer<MerovinForm> form_;
    mutable std::unique_ptr<AppLocalizations> fallbackTexts_;
    TaskScope scope_{this};
};

// Opens the dialog in a sheet 800 wide that a click outside does not close.
void openEditMemberDialog(QWidget* opener, MemberRecord member, EditMemberServices services,
                          std::function<void()> onSaved);

} // namespace merovin
