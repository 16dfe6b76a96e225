/*
 * Shows the team's members and pending invitations, with actions to invite, edit, remove and
 * cancel. The data belongs to team_: the constructor subscribes to its changed signal, and
 * refresh() turns its state into one of five views, which are locked, loading, failed, empty or
 * the lists. Each action awaits a sheet in scope_, and its continuation decides whether to reload
 * or to open the next sheet. The lists on show are never edited in place; changes arrive through
 * reload(). A missing provider stands for a user who may not manage the team.
 */
#include "app/screens/team/team_members_screen.h"

#include "app/design/theme/team_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/could_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/l10n/texts/remove_texts.h"
#include "app/providers/team_provider.h"
#include "app/screens/desktop/hosted_page.h"
#include "app/screens/team/team_edit_sheet.h"
#include "app/screens/team/team_invite_sheet.h"
#include "app/widgets/account/account_avatar.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <variant>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function with a global name;
// used inside merovin, it would refer to a symbol that does not exist and fail to link.
static void initTeamIcons()
{
    Q_INIT_RESOURCE(team_icons);
}

namespace merovin {

namespace {

// The key names the holder, not the child. The holder has no parent yet, so the caller has to
// place it.
QWidget* centred(QWidget* child, const QString& key)
{
    auto* holder = new QWidget;
    holder->setObjectName(key);
    auto* column = new QVBoxLayout(holder);
    column->addWidget(child, 0, Qt::AlignCenter);
    return holder;
}

// A dot with the member's active state.
QWidget* activeDot(bool active)
{
    return MerovinTrailing::status(QColor::fromRgba(active ? kTeamMetrics.active : kTeamMetrics.inactive), true);
}

} // namespace

TeamMembersScreen::TeamMembersScreen(TeamMembersScreenServices services, QWidget* parent)
    : ScreenBase(parent), team_(std::move(services.team))
{
    // Registers the icon resources before refreshNow() builds the first widgets.
    initTeamIcons();
    setObjectName(QStringLiteral("team-members-screen"));
    if (team_) {
        // Subscribes before reloading, so that a change signalled during reload() is not missed.
        subscribe(team_.get(), &TeamProvider::changed);
        team_->reload();
    }
    // Runs without a provider too, and then draws the locked card.
    refreshNow();
}

TeamMembersScreen::~TeamMembersScreen() = default;

void TeamMembersScreen::reload()
{
    if (team_) {
        team_->reload();
    }
}

void TeamMembersScreen::refresh()
{
    const ScreenTexts t(nullptr);
    const TeamMetrics& m = kTeamMetrics;
    const bool manage = team_ != nullptr;
    // The texts are copied into the lambda because it is handed on to showSections() and must not
    // depend on the local t.
    const auto actions = [this, manage, invite = texts::inviteMember(*t),
                          refreshTip = texts::refresh(*t)]() -> QList<QWidget*> {
        if (!manage) {
            return {};
        }
        auto* again =
            new MerovinIconButton(MerovinIcon::filled(QStringLiteral("refresh")), refreshTip, [this] { reload(); });
        again->setObjectName(QStringLiteral("team-refresh"));
        // The captured string named invite hides the method of that name in here, so the call has
        // to go through this->.
        auto* add = new HeaderAddButton([this] { this->invite(); }, invite);
        add->setObjectName(QStringLiteral("team-invite"));
        return {again, add};
    };
    const QString title = texts::teamMembers(*t);
    if (!manage) {
        // The value after the key is constant for the state rows, since their content does not
        // vary while they are shown.
        QWidget* lock = row(QStringLiteral("state-locked"), true, [&] {
            auto* card = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("lock")),
                                               texts::onlyMainAccountManagesTeam(*t));
            card->setObjectName(QStringLiteral("team-locked"));
            return card;
        });
        showSections(title, m.contentMaxWidth, {lock}, actions);
        return;
    }
    // Tested before the failure and the value: while a load is reported, the loader takes the
    // place of lists that may still be held from before.
    if (team_->isLoading()) {
        showSections(title, m.contentMaxWidth,
                     {row(QStringLiteral("state-loading"), true,
                          [] { return centred(new MerovinLoader(kTeamMetrics.loaderSize), "team-loading"); })},
                     actions);
        return;
    }
    // A failure also hides an earlier value, and the retry button leads back to reload().
    if (team_->state() == OneShotHolder::State::failed) {
        QWidget* failed = row(QStringLiteral("state-error"), true, [&] {
            auto* state = new MerovinErrorState(
                texts::couldNotLoadTeam(*t), [this] { reload(); }, {}, QStringLiteral("team-retry"));
            state->setObjectName(QStringLiteral("team-error"));
            return state;
        });
        showSections(title, m.contentMaxWidth, {failed}, actions);
        return;
    }
    // A missing value counts as two empty lists, so the code below needs no null test and ends in
    // the empty state. The fallback is static because lists may refer to it for the rest of the
    // method.
    static const TeamLists kNone;
    const TeamLists& lists = team_->value() ? *team_->value() : kNone;
    // One entry in either list is enough to leave the empty state. A section whose own list is
    // empty is then left out, heading included.
    if (lists.members.empty() && lists.invitations.empty()) {
        QWidget* empty = row(QStringLiteral("state-empty"), true, [&] {
            auto* first = new MerovinButton(
                texts::addFirstTeamMember(*t), [this] { invite(); }, MerovinButton::Variant::primary,
                MerovinButtonSize::regular, MerovinIcon::filled(QStringLiteral("add")));
            first->setObjectName(QStringLiteral("team-invite-first"));
            auto* state = new MerovinEmptyState(MerovinIcon::outlined(QStringLiteral("group")),
                                                texts::noTeamMembers(*t), {}, first);
            state->setObjectName(QStringLiteral("team-empty"));
            return state;
        });
        showSections(title, m.contentMaxWidth, {empty}, actions);
        return;
    }
    QList<QWidget*> sections;
    if (!lists.invitations.empty()) {
        QList<QWidget*> rows;
        for (const TeamInvitation& invitation : lists.invitations) {
            rows.append(invitationRow(invitation));
        }
        sections.append(section(QStringLiteral("pending"), texts::pending(*t), rows));
    }
    if (!lists.members.empty()) {
        QList<QWidget*> rows;
        for (const SubAccount& member : lists.members) {
            rows.append(memberRow(member));
        }
        sections.append(section(QStringLiteral("members"), texts::members(*t), rows));
    }
    showSections(title, m.contentMaxWidth, sections, actions);
}

QWidget* TeamMembersScreen::invitationRow(const TeamInvitation& invitation)
{
    const QStringList view{invitation.id, invitation.email, invitation.displayName};
    // The invitation is captured by value: the cancel handler lives as long as the tile, while the
    // provider's list can be replaced by a reload.
    return row(QStringLiteral("invitation-") + invitation.id, view, [this, invitation] {
        const ScreenTexts t(nullptr);
        MerovinSettingsTileData data;
        data.icon = MerovinIcon::outlined(QStringLiteral("mail"));
        // An invitation named "Ann" is titled "Ann" with the e-mail below it; without a name the
        // e-mail becomes the title.
        data.title = invitation.displayName.isEmpty() ? invitation.email : invitation.displayName;
        if (!invitation.email.isEmpty()) {
            data.subtitle = invitation.email;
        }
        auto* chip = new MerovinBadge(texts::pending(*t), MerovinBadgeTone::brand);
        chip->setObjectName(QStringLiteral("team-pending-chip"));
        auto* chipLine = new QWidget;
        auto* chipRow = new QHBoxLayout(chipLine);
        chipRow->setContentsMargins(QMargins());
        chipRow->addWidget(chip);
        chipRow->addStretch(1);
        data.content = chipLine;
        auto* cancel = new MerovinIconButton(
            MerovinIcon::filled(QStringLiteral("close")), texts::cancelInvitation(*t),
            [this, invitation] { cancelInvitation(invitation); }, true);
        cancel->setObjectName(QStringLiteral("team-cancel-invitation-") + invitation.id);
        data.trailing = cancel;
        auto* tile = new MerovinSettingsTile(data);
        tile->setObjectName(QStringLiteral("team-invitation-") + invitation.id);
        return tile;
    });
}

QWidget* TeamMembersScreen::memberRow(const SubAccount& member)
{
    // Lists the permissions in full although the tile shows only their number. The tap handler
    // holds a copy of the member, and edit() must open with the current list: a change from {A, B}
    // to {A, C} keeps the count at 2 but alters this view. Any further field used below belongs
    // here as well.
    const QStringList view{member.id,
                           member.email,
                           member.displayName,
                           member.permissions.join(QLatin1Char(',')),
                           member.isActive ? QStringLiteral("1") : QStringLiteral("0"),
                           member.photoURL.value_or(QString())};
    return row(QStringLiteral("member-") + member.id, view, [this, member] {
        const ScreenTexts t(nullptr);
        // "anna" gives "A", and an empty name gives "?".
        const QString initial =
            member.displayName.isEmpty() ? QStringLiteral("?") : member.displayName.left(1).toUpper();
        AccountAvatarPhotoRule photo;
        photo.httpsOnly = true;
        photo.maxBytes = kTeamMetrics.photoMaxBytes;
        auto* avatar =
            new AccountAvatar(member.photoURL.value_or(QString()), initial, kTeamMetrics.avatarRadius, photo);
        avatar->setObjectName(QStringLiteral("team-avatar-") + member.id);
        MerovinListTileData data;
        data.leading = avatar;
        data.title = member.displayName;
        // The line break puts the permission count on a second line, which the limit of two lines
        // below leaves room for.
        data.subtitle = member.email + QLatin1Char('\n') + texts::permissionsCount(*t, member.permissions.size());
        data.subtitleMaxLines = 2;
        data.trailing = activeDot(member.isActive);
        data.trailing->setObjectName(QStringLiteral("team-active-") + member.id);
        // Opens the sheet with the copy captured for this row, not with a fresh lookup by id.
        data.onTap = [this, member] { edit(member); };
        auto* tile = new MerovinListTile(data);
        tile->setObjectName(QStringLiteral("team-member-") + member.id);
        return tile;
    });
}

void TeamMembersScreen::invite()
{
    if (!team_) {
        return;
    }
    const auto ask = [this, team = team_.get()]() { return showTeamInviteSheet(this, team); };
    scope_.start(ask, [this](bool sent) {
        // False covers both cancelling and dismissing the sheet; nothing was sent, so neither a
        // toast nor a reload is needed.
        if (!sent) {
            return;
        }
        MerovinToastOptions notice;
        notice.tone = MerovinToastTone::success;
        notice.background = QColor::fromRgba(kTeamMetrics.active);
        notice.durationMs = kTeamMetrics.noticeMs;
        notice.key = QStringLiteral("team-invitation-sent");
        showMerovinToast(this, texts::invitationSent(*ScreenTexts(nullptr)), notice);
        // The new invitation is not added by hand; it appears under the pending ones once the
        // reload delivers it.
        reload();
    });
}

void TeamMembersScreen::edit(const SubAccount& member)
{
    if (!team_) {
        return;
    }
    const auto ask = [this, team = team_.get(), member]() { return showTeamEditSheet(this, team, member); };
    // An empty optional equals neither answer, so a cancelled sheet changes nothing. The member is
    // captured by value because removeMember() needs it after the sheet has closed.
    scope_.start(ask, [this, member](std::optional<TeamEditAnswer> answer) {
        if (answer == TeamEditAnswer::saved) {
            reload();
        } else if (answer == TeamEditAnswer::remove) {
            removeMember(member);
        }
    });
}

// Reached from edit() when the edit sheet closed with remove. The deletion itself is wrapped in an
// action that is handed to the confirm sheet, so this method only prepares it.
void TeamMembersScreen::removeMember(const SubAccount& member)
{
    if (!team_) {
        return;
    }
    const ScreenTexts t(nullptr);
    MerovinConfirmOptions options;
    options.confirmColor = QColor::fromRgba(kTeamMetrics.destructive);
    options.confirmKey = QStringLiteral("team-remove-confirm");
    // The provider is held by QPointer because time passes between this call and the user's
    // confirmation. If it is destroyed meanwhile, the action returns false instead of calling a
    // dead object.
    const auto ask = [this, team = QPointer<TeamProvider>(team_.get()), id = member.id,
                      label = texts::removeTeamMember(*t),
                      message = texts::removeTeamMemberConfirm(*t, member.displayName), options]() {
        const auto action = [team, id]() -> QCoro::Task<bool> {
            if (!team) {
                co_return false;
            }
            QCoro::Task<> removing = team->removeMember(id);
            // An exception from the removal leaves the coroutine here, so true is returned only
            // after the call has completed.
            co_await std::move(removing);
            co_return true;
        };
        return showConfirmSheet(this, label, MerovinIcon::filled(QStringLiteral("delete")), message, action, label,
                                options);
    };
    // The result is not looked at, so the list is reloaded after a false answer too.
    scope_.start(ask, [this](bool) { reload(); });
}

void TeamMembersScreen::cancelInvitation(const TeamInvitation& invitation)
{
    if (!team_) {
        return;
    }
    const ScreenTexts t(nullptr);
    MerovinConfirmOptions options;
    options.confirmColor = QColor::fromRgba(kTeamMetrics.destructive);
    options.confirmKey = QStringLiteral("team-cancel-confirm");
    // Prefers the e-mail, whereas the row's title prefers the display name. For an invitation with
    // both, the tile is titled with the name while the question quotes the address.
    const QString whom = invitation.email.isEmpty() ? invitation.displayName : invitation.email;
    // Works as in removeMember(): texts and id are copied now, and the QPointer is tested again
    // when the action runs.
    const auto ask = [this, team = QPointer<TeamProvider>(team_.get()), id = invitation.id,
                      label = texts::cancelInvitation(*t), message = texts::cancelInvitationConfirm(*t, whom),
                      options]() {
        const auto action = [team, id]() -> QCoro::Task<bool> {
            if (!team) {
                co_return false;
            }
            QCoro::Task<> cancelling = team->cancelInvitation(id);
            co_await std::move(cancelling);
            co_return true;
        };
        return showConfirmSheet(this, label, MerovinIcon::filled(QStringLiteral("close")), message, action, label,
                                options);
    };
    // Reloads for either answer; after a completed cancellation this is what takes the row off the
    // list.
    scope_.start(ask, [this](bool) { reload(); });
}

// Wraps the same screen for the desktop and adds no state. The services are moved on to the inner
// screen, so this widget keeps no hold on the provider.
DesktopTeamMembersScreen::DesktopTeamMembersScreen(TeamMembersScreenServices services, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desktop-team-members-screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    // Adding the page to the layout makes it a child of this widget, which then deletes it.
    layout->addWidget(new HostedPage(std::nullopt, new TeamMembersScreen(std::move(services)), true));
}

} // namespace merovin
