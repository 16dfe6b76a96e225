#include "app/screens/account/desktop_account_page.h"

#include "app/providers/user_data_provider.h"
#include "app/screens/desktop/hosted_page.h"
#include "app/services/cloud/cloud_clients.h"

#include <QVBoxLayout>

namespace merovin {

DesktopAccountPage::DesktopAccountPage(QPointer<UserDataProvider> provider, AccountSettingsScreen::SignOut signOut,
                                       std::shared_ptr<MetaConnectionService> meta, QWidget* parent)
    : QWidget(parent), provider_(std::move(provider)), signOut_(std::move(signOut)), meta_(std::move(meta))
{
    setObjectName(QStringLiteral("desktop-account-page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (provider_) {
        connect(provider_, &UserDataProvider::changed, this, [this] { rebuild(); });
    }
    rebuild();
}

void DesktopAccountPage::rebuild()
{
    const std::shared_ptr<CloudClients> clients = provider_ ? provider_->clients() : nullptr;
    const auto user = clients ? clients->currentUser() : std::nullopt;
    const std::optional<QString> uid = user ? std::optional<QString>(QString::fromStdString(user->uid)) : std::nullopt;
    const bool canEdit = !(provider_ && provider_->isEmployee());
    if (content_ && uid == shownFor_ && canEdit == shownCanEdit_) {
        return; // the screen follows the user data by itself
    }
    if (content_) {
        layout()->removeWidget(content_);
        content_->deleteLater();
        content_ = nullptr;
    }
    shownFor_ = uid;
    shownCanEdit_ = canEdit;
    if (!uid) {
        return;
    }
    auto* screen = new AccountSettingsScreen(provider_, signOut_, canEdit, meta_);
    content_ = new MobileScreenHost(new HostedPhoneColumn(screen, true));
    layout()->addWidget(content_);
}

} // namespace merovin
