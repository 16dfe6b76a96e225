#pragma once

#include "app/screens/screen_base.h"
#include "app/services/auth/authed_http.h"
#include "app/services/team/team_records.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <optional>
#include <vector>

namespace merovin {

// What the team page needs, read once when it opens: the owner's client of the app API, none in an employee
// session or without an API key (the page then shows only its lock card and asks for nothing).
struct TeamMembersScreenServices {
    std::optional<AuthedHttp> ownerApi;
};

// The page at /team-members: the account's pending invitations, then its members; inviting, editing,
// removing and cancelling through the team endpoints, each change followed by a reload.
class TeamMembersScreen : public ScreenBase {
    Q_OBJECT
public:
    explicit TeamMembersScreen(TeamMembersScreenServices services, QWidget* parent = nullptr);

    void reload();

private:
    struct View {
        bool loading = true;
        bool failed = false;
        std::vector<SubAccount> members;
        std::vector<TeamInvitation> invitations;
    };

    void refresh() override;
    void invite();
    void edit(const SubAccount& member);
    void removeMember(const SubAccount& member);
    void cancelInvitation(const TeamInvitation& invitation);
    QWidget* memberRow(const SubAccount& member);
    QWidget* invitationRow(const TeamInvitation& invitation);

    TeamMembersScreenServices services_;
    View view_;
    TaskScope scope_{this};
};

// The team page inside the desktop shell: the compact page in the hosted column, ruled under its app bar.
class DesktopTeamMembersScreen : public QWidget {
    Q_OBJECT
public:
    explicit DesktopTeamMembersScreen(TeamMembersScreenServices services, QWidget* parent = nullptr);
};

} // namespace merovin
