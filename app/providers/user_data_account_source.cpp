/*
 * Passes the signed-in user's state on as an AccountSource. It stores nothing but a QPointer to
 * the provider, so answers are read fresh at each call and fall back once the provider is gone.
 */
#include "app/providers/user_data_account_source.h"

#include "app/providers/user_data_provider.h"

namespace merovin {

UserDataAccountSource::UserDataAccountSource(UserDataProvider* provider, QObject* parent)
    : AccountSource(parent), provider_(provider)
{
    if (provider != nullptr) {
        connect(provider, &UserDataProvider::changed, this, &AccountSource::changed);
    }
}

std::optional<QString> UserDataAccountSource::effectiveUserId() const
{
    return provider_ ? provider_->effectiveUserId() : std::nullopt;
}

std::optional<QString> UserDataAccountSource::actingAccountId() const
{
    return provider_ ? provider_->actingAccountId() : std::nullopt;
}

std::optional<QString> UserDataAccountSource::signedInUserId() const
{
    // Both conditions are needed: a provider without a signed-in user gives none, whatever
    // loadedUid() holds.
    return provider_ && provider_->isSignedIn() ? provider_->loadedUid() : std::nullopt;
}

bool UserDataAccountSource::isLoading() const
{
    // A signed-in user whose data has not started loading yet counts as loading.
    return provider_ && (provider_->isLoading() || (provider_->isSignedIn() && !provider_->loadStarted()));
}

QString UserDataAccountSource::errorText() const
{
    // No error and no provider both read as an empty text.
    return provider_ ? provider_->errorMessage().value_or(QString()) : QString();
}

} // namespace merovin
