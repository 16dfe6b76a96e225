#pragma once

#include "app/design/widgets/merovin_form_sheet.h" // SheetBase::form() converts its pointer inline
#include "app/design/widgets/sheet_base.h"
#include "app/models/member_record.h"
#include "app/models/membership_plan.h"
#include "app/models/template_record.h"
#include "app/screens/members/dialogs/pass_options.h"
#include "app/screens/members/members_screen_services.h"
#include "platform/async/restartable_scope.h"
#include "platform/async/task_scope.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace merovin {

class MerovinButton;
class MerovinText;
class MerovinTextController;

// The form that adds a member at the desk and issues the member's first pass: a digital pass (sent by
// message, or handed to a phone by tag emulation), a scanned physical card, or none. The member is written
// first; a pass that then fails leaves the member and warns. Saving waits until the template's fields have
// loaded. `onAdded` runs after a member was added. Its rows are kept by key, so a change keeps the keyboard
// focus and the scroll place.
class AddMemberDialog : public SheetBase {
    Q_OBJECT
public:
    AddMemberDialog(MembersScreenServices services, QPointer<QWidget> opener, std::function<void()> onAdded,
                    QWidget* parent = nullptr);
    ~AddMemberDialog() override;

    bool formValid() const;
    bool saving() const { return saving_; }
    const QString& passType() const { return pass_.passType; }
    const std::optional<QString>& errorText() const { return error_; }
    bool readerCanEmulate() const;
    void setPassType(const QString& type);
    void setNfcValue(const QString& uid);
    void save();

private:
    void fitBody();
    void refresh() override;
    void formRows(QList<QWidget*>& form, const QString& fields);
    void updateSave();
    QCoro::Task<> loadSharePreferences();
    QCoro::Task<> loadFormFields(QString templateId);
    QCoro::Task<> loadStoredDefaultTemplate();
    void chooseTemplate(const TemplateRecord& record);
    QCoro::Task<> saveMember();
    void passOptionsChanged(PassOptionsChange change);
    QWidget* textField(MerovinTextController* controller, const QString& key, const QString& label,
                       const QString& placeholder, bool required, int kind);

    MembersScreenServices services_;
    QPointer<QWidget> opener_;
    std::function<void()> onAdded_;
    std::unique_ptr<MerovinTextController> name_;
    std::unique_ptr<MerovinTextController> email_;
    QString phone_;
    std::map<QString, std::unique_ptr<MerovinTextController>> custom_;
    std::optional<TemplateRecord> template_;
    std::optional<FormFieldList> entryFields_;
    FormFieldList customFields_;
    bool hasEmailField_ = false;
    bool nameRequired_ = false;
    bool emailRequired_ = false;
    bool phoneRequired_ = false;
    PassOptions pass_;
    bool saving_ = false;
    std::optional<QString> error_;
    // Keys the rows of the form's fields: each load of them builds them again on new controllers.
    int fieldsBuilt_ = 0;
    MerovinText* templateName_ = nullptr;
    QWidget* form_ = nullptr;
    MerovinButton* saveButton_ = nullptr;
    MerovinButton* cancelButton_ = nullptr;
    TaskScope scope_{this};
    // The load of the chosen template's form; choosing another template supersedes it.
    RestartableScope fieldLoads_{scope_};
};

// Opens the dialog in a sheet 600 wide that a click outside does not close.
void openAddMemberDialog(QWidget* opener, MembersScreenServices services, std::function<void()> onAdded);

} // namespace merovin
