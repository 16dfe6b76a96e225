#include "app/screens/account/desktop_account_page.h"

#include "app/providers/user_data_provider.h"
#include "app/screens/desktop/hosted_page.h"
#include "app/services/cloud/cloud_clients.h"

namespace merovin {

DesktopAccountPage::DesktopAccountPage(QPointer<UserDataProvider> provider, AccountSettingsScreen::SignOut signOut,
                                       std::shared_ptr<MetaConnectionService> meta, QWidget* parent)
    : ScreenBase(parent), provider_(std::move(provider)), signOut_(std::move(signOut)), meta_(std::move(meta))
{
    setObjectName(QStringLiteral("desktop-account-page"));
    subscribe(provider_.data(), &UserDataProvider::changed);
    refreshNow();
}

void DesktopAccountPage::refresh()
{
    const std::shared_ptr<CloudClients> clients = provider_ ? provider_->clients() : nullptr;
    const auto user = clients ? clients->currentUser() : std::nullopt;
    if (!user) {
        showBody(nullptr);
        return;
    }
    const QString uid = QString::fromStdString(user->uid);
    const bool canEdit = !(provider_ && provider_->isEmployee());
    showBody(row(QStringLiteral("account"), std::make_pair(uid, canEdit), [this, canEdit] {
        auto* screen = new AccountSettingsScreen(provider_, signOut_, canEdit, meta_);
        return new MobileScreenHost(new HostedPhoneColumn(screen, true));
    }));
}

} // namespace merovin
