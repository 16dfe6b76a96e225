#pragma once

#include "app/models/team_records.h"
#include "app/providers/one_shot_holder.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class AuthedHttp;

// The account's team as the team page shows it.
struct TeamLists {
    std::vector<SubAccount> members;
    std::vector<TeamInvitation> invitations;
};

// The account's team members and pending invitations, read through the team endpoints with the signed-in
// owner's client; its writes are the team endpoints' changes. A write does not reload the lists. An
// invitation whose role is not a preset's name is refused before anything is sent.
class TeamProvider : public OneShotHolderOf<TeamLists> {
    Q_OBJECT
public:
    ~TeamProvider() override;

    QCoro::Task<std::vector<TeamLocationChoice>> locations() const;
    QCoro::Task<> invite(QString email, QString displayName, QStringList permissions, std::optional<QString> role,
                         QStringList locationIds, std::optional<QString> primaryLocationId) const;
    QCoro::Task<> updateMember(QString userId, QString displayName, bool isActive, QStringList permissions) const;
    QCoro::Task<> removeMember(QString userId) const;
    QCoro::Task<> cancelInvitation(QString invitationId) const;

protected:
    // Made as a FinalHolder.
    explicit TeamProvider(const AuthedHttp& ownerApi, QObject* parent = nullptr);

private:
    std::shared_ptr<const AuthedHttp> api_;
};

} // namespace merovin
