#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/member_record.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace merovin {

class MemberData;
class MerovinButton;
class MerovinForm;
class MerovinTextController;

// The compact edit of a member's name, e-mail and phone (no fields for a member without a template).
// Save writes the typed values trimmed, a cleared value as an empty text; success runs onSaved with the
// updated record, closes the dialog and shows a notice over `page`; a failure keeps the typed values.
class CompactEditMemberDialog : public SheetBase {
    Q_OBJECT
public:
    CompactEditMemberDialog(MemberRecord member, std::shared_ptr<const MemberData> data,
                            std::function<void(const MemberRecord&)> onSaved, QWidget* page, QWidget* parent = nullptr);
    ~CompactEditMemberDialog() override;

    bool saving() const { return saving_; }
    // The field's editor; nullptr when the field is not shown.
    MerovinTextController* field(const QString& id) const;
    void save();

private:
    void refresh() override;
    QWidget* buildFrame();
    QCoro::Task<> saveTask();
    void showBusy();

    MemberRecord member_;
    std::shared_ptr<const MemberData> data_;
    std::function<void(const MemberRecord&)> onSaved_;
    QPointer<QWidget> page_;
    std::vector<std::pair<QString, std::unique_ptr<MerovinTextController>>> fields_;
    std::vector<QWidget*> inputs_;
    bool saving_ = false;
    MerovinForm* form_ = nullptr;
    MerovinButton* cancel_ = nullptr;
    MerovinButton* confirm_ = nullptr;
    TaskScope scope_{this};
};

void openCompactEditMemberDialog(QWidget* page, MemberRecord member, std::shared_ptr<const MemberData> data,
                                 std::function<void(const MemberRecord&)> onSaved);

} // namespace merovin
