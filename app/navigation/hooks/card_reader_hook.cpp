#include "app/navigation/hooks/card_reader_hook.h"

#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/providers/card_reader_provider.h"
#include "app/services/reader/nfc_wallet_read.h"
#include "platform/async/task_scope.h"

namespace merovin {

CardReaderHook::CardReaderHook(AppContext& context, QObject* parent)
    : ReaderHook(parent), context_(&context),
      provider_(new CardReaderProvider(context.clock, context.preferences, this))
{
    connect(provider_, &CardReaderProvider::changed, this, &ReaderHook::changed);
}

CardReaderHook::~CardReaderHook()
{
    // Disposing ends the holder's sleeps and loops at once; a wait on the reader tool still pending holds it
    // only weakly, so it goes now.
    provider_->dispose();
    delete provider_;
}

void CardReaderHook::setContext(QWidget*)
{
    if (!context_) {
        provider_->setContext(std::nullopt);
        return;
    }
    auto* user = qobject_cast<UserDataSignInState*>(context_->signIn());
    provider_->setContext(CardReaderContext::of(user != nullptr ? user->provider() : nullptr, context_->templates(),
                                                context_->templateSelection()));
}

void CardReaderHook::startReadLoop(CardReadCallback callback)
{
    provider_->startReading(std::move(callback));
}

void CardReaderHook::stopReadLoop()
{
    provider_->stopReading();
}

bool CardReaderHook::isConnected() const
{
    return provider_->isConnected();
}

void CardReaderHook::noteWindowRaisedByApp()
{
    CardReaderProvider::noteWindowRaisedByApp();
}

void CardReaderHook::onWindowFocused()
{
    // The holder's own work: nothing of the hook waits for it.
    TaskScope::application().start([provider = provider_] { return provider->onWindowFocused(); });
}

void CardReaderHook::onWindowBlurred()
{
    provider_->onWindowBlurred();
}

std::optional<QString> CardReaderHook::lastWalletType() const
{
    return provider_->lastWalletType();
}

bool CardReaderHook::physicalReadIsPhone(const QString& payload) const
{
    return merovin::physicalReadIsPhone(payload);
}

void CardReaderHook::markCardProcessingComplete()
{
    provider_->markCardProcessingComplete();
}

QCoro::Task<> CardReaderHook::playBeepForScanResult(bool isValid)
{
    return provider_->playBeepForScanResult(isValid);
}

QCoro::Task<> CardReaderHook::playRepeatConfirmation(bool wasValid)
{
    return provider_->playRepeatConfirmation(wasValid);
}

} // namespace merovin
