#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/team_records.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace merovin {

class MerovinButton;
class MerovinFormSheet;
class MerovinTextController;
class TeamProvider;

// What the edit sheet closed with.
enum class TeamEditAnswer { saved, remove };

// The sheet that edits a member's name, active state and role. A member whose list matches no preset starts
// on a "CUSTOM" tile, which goes once another role is chosen; saving keeps that member's own list. Closes
// with saved, or with remove when the member is to be removed; a refused save stays open with the error.
// Its rows are kept by key, so a change keeps the keyboard focus and the scroll place.
class TeamEditSheet : public SheetBase {
    Q_OBJECT
public:
    TeamEditSheet(TeamProvider* team, SubAccount member, QWidget* parent = nullptr);

private:
    void refresh() override;
    void updateButtons();
    void save();

    QPointer<TeamProvider> team_;
    SubAccount member_;
    MerovinTextController* name_;
    QWidget* emailField_ = nullptr;
    QWidget* nameField_ = nullptr;
    QWidget* removeLine_ = nullptr;
    QPointer<MerovinButton> cancel_;
    QPointer<MerovinButton> save_;
    QPointer<MerovinButton> remove_;
    bool active_ = true;
    QString role_;
    bool startedCustom_ = false;
    bool saving_ = false;
    std::optional<QString> error_;
    TaskScope scope_{this};
};

// Opens the edit sheet for a member; none when cancelled or dismissed.
QCoro::Task<std::optional<TeamEditAnswer>> showTeamEditSheet(QWidget* context, TeamProvider* team, SubAccount member);

} // namespace merovin
