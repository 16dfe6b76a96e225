#pragma once

#include "app/design/widgets/sheet_base.h"
#include "app/models/team_records.h"
#include "app/screens/team/team_sheet_rules.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

namespace merovin {

class MerovinButton;
class MerovinFormSheet;
class MerovinTextController;
class MerovinTextField;
class TeamProvider;

// The sheet that invites a member: e-mail, name, a role and the locations the member works at (the first
// selected is primary until another is marked). Loads the locations when it opens; closes with true once the
// invitation was sent, and stays open with the error in a banner when it was refused. Its rows are kept by
// key, so a change keeps the keyboard focus and the scroll place.
class TeamInviteSheet : public SheetBase {
    Q_OBJECT
public:
    explicit TeamInviteSheet(TeamProvider* team, QWidget* parent = nullptr);

private:
    void refresh() override;
    void updateButtons();
    void submit();

    QPointer<TeamProvider> team_;
    MerovinTextController* email_;
    MerovinTextController* name_;
    MerovinTextField* emailField_ = nullptr;
    MerovinTextField* nameField_ = nullptr;
    QPointer<MerovinButton> cancel_;
    QPointer<MerovinButton> invite_;
    QString role_ = QStringLiteral("EDITOR");
    bool locationsLoading_ = true;
    std::vector<TeamLocationChoice> locations_;
    TeamLocationSelection selection_;
    bool submitting_ = false;
    bool emailError_ = false;
    std::optional<QString> submitError_;
    TaskScope scope_{this};
};

// Opens the invite sheet; true when an invitation was sent.
QCoro::Task<bool> showTeamInviteSheet(QWidget* context, TeamProvider* team);

} // namespace merovin
