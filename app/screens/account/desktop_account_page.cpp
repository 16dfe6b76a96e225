/*
 * Each change of the user data is reduced to a person id and an editing flag, and that pair is the
 * key under which the hosted account screen is kept.
 */
#include "app/screens/account/desktop_account_page.h"

#include "app/providers/user_data_provider.h"
#include "app/screens/desktop/hosted_page.h"
#include "platform/firebase/auth/auth_user.h"

namespace merovin {

DesktopAccountPage::DesktopAccountPage(QPointer<UserDataProvider> provider, AccountSettingsScreen::SignOut signOut,
                                       std::shared_ptr<SocialConnections> social, QWidget* parent)
    : ScreenBase(parent), provider_(std::move(provider)), signOut_(std::move(signOut)), social_(std::move(social))
{
    setObjectName(QStringLiteral("desktop-account-page"));
    subscribe(provider_.data(), &UserDataProvider::changed);
    refreshNow();
}

void DesktopAccountPage::refresh()
{
    // A provider that is gone counts as nobody signed in, so the body is cleared.
    const std::optional<auth::AuthUser> user = provider_ ? provider_->signedInUser() : std::nullopt;
    if (!user) {
        showBody(nullptr);
        return;
    }
    const QString uid = QString::fromStdString(user->uid);
    // When an employee session starts, the key goes from (uid, true) to (uid, false), which brings
    // a new screen without editing.
    const bool canEdit = !(provider_ && provider_->isEmployee());
    showBody(row(QStringLiteral("account"), std::make_pair(uid, canEdit), [this, canEdit] {
        auto* screen = new AccountSettingsScreen(provider_, signOut_, canEdit, social_);
        return new MobileScreenHost(new HostedPhoneColumn(screen, true));
    }));
}

} // namespace merovin
