/*
 * Owns one DesktopLoginLinkService for its whole life and forwards to it, so the port slot, the
 * nonce and the link handler belong to the same listener.
 */
#include "app/providers/sign_in/login_link_listener.h"

#include "app/services/auth/desktop_login_link_service.h"

namespace merovin {

LoginLinkListener::LoginLinkListener() : service_(std::make_unique<DesktopLoginLinkService>())
{
}

// Stays in this file because unique_ptr can delete the service only where its type is complete.
LoginLinkListener::~LoginLinkListener() = default;

QCoro::Task<bool> LoginLinkListener::start(QString closeMessage)
{
    return service_->start(std::move(closeMessage));
}

void LoginLinkListener::dispose()
{
    service_->dispose();
}

std::optional<int> LoginLinkListener::portSlot() const
{
    return service_->portSlot();
}

QString LoginLinkListener::nonce() const
{
    return service_->nonce();
}

// Assigns the service's single callback, so a second call replaces the first handler.
void LoginLinkListener::setOnLink(std::function<QCoro::Task<>(QString link)> onLink)
{
    service_->onLink = std::move(onLink);
}

bool LoginLinkListener::isUsableEmailLink(const QString& text)
{
    return DesktopLoginLinkService::isUsableEmailLink(text);
}

} // namespace merovin
