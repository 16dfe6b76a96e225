#pragma once

#include "app/models/team_records.h"
#include "app/providers/team_provider.h"
#include "app/screens/screen_base.h"
#include "platform/async/task_scope.h"

#include <memory>
#include <optional>
#include <vector>

namespace merovin {

// What the team page needs, read once when it opens: the team's holder, bound to the signed-in owner; none in
// an employee session or without an API key (the page then shows only its lock card and asks for nothing). The
// page takes the holder over.
struct TeamMembersScreenServices {
    std::unique_ptr<TeamProvider> team;
};

// The page at /team-members: the account's pending invitations, then its members; inviting, editing,
// removing and cancelling through the team endpoints, each change followed by a reload.
class TeamMembersScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit TeamMembersScreen(TeamMembersScreenServices services, QWidget* parent = nullptr);
    ~TeamMembersScreen() override;

    void reload();

private:
    void refresh() override;
    void invite();
    void edit(const SubAccount& member);
    void removeMember(const SubAccount& member);
    void cancelInvitation(const TeamInvitation& invitation);
    QWidget* memberRow(const SubAccount& member);
    QWidget* invitationRow(const TeamInvitation& invitation);

    std::unique_ptr<TeamProvider> team_;
    TaskScope scope_{this};
};

// The team page inside the desktop shell: the compact page in the hosted column, ruled under its app bar.
class DesktopTeamMembersScreen : public QWidget {
    Q_OBJECT
public:
    explicit DesktopTeamMembersScreen(TeamMembersScreenServices services, QWidget* parent = nullptr);
};

} // namespace merovin
