/*
 * Puts a CardReaderProvider behind the shell's reader interface and behind the feedback interface
 * of the card-read dispatch. Calls from the shell are passed on to the provider, whose change
 * signal comes back out as the hook's own. The feedback object refers to that same provider, so
 * both sides act on one reader state.
 */
#include "app/navigation/hooks/card_reader_hook.h"

#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/providers/card_reader_provider.h"
#include "app/services/reader/nfc_wallet_read.h"
#include "app/services/scan/card_read_dispatch.h"
#include "platform/async/task_scope.h"

namespace merovin {

// The card-read dispatch's view of the provider.
class CardReaderHook::Feedback final : public ScanReaderFeedback {
public:
    explicit Feedback(CardReaderProvider& provider) : provider_(provider) {}

    std::optional<QString> lastWalletType() const override { return provider_.lastWalletType(); }
    // The qualified name is needed: a plain physicalReadIsPhone would find this member and call
    // itself without end.
    bool physicalReadIsPhone(const QString& payload) const override { return merovin::physicalReadIsPhone(payload); }
    void markCardProcessingComplete() override { provider_.markCardProcessingComplete(); }
    QCoro::Task<> playBeepForScanResult(bool isValid) override { return provider_.playBeepForScanResult(isValid); }
    QCoro::Task<> playRepeatConfirmation(bool wasValid) override { return provider_.playRepeatConfirmation(wasValid); }

private:
    CardReaderProvider& provider_;
};

CardReaderHook::CardReaderHook(AppContext& context, QObject* parent)
    : ReaderHook(parent), context_(&context),
      provider_(new CardReaderProvider(context.clock, context.preferences, this)),
      feedback_(std::make_unique<Feedback>(*provider_))
{
    connect(provider_, &CardReaderProvider::changed, this, &ReaderHook::changed);
}

CardReaderHook::~CardReaderHook()
{
    // Disposing ends the holder's sleeps and loops at once; a wait on the reader tool still pending holds it
    // only weakly, so it goes now.
    provider_->dispose();
    // Deleting a child takes it off its parent's list, so QObject's destructor does not delete it
    // again. feedback_ goes after this and must not be used in between.
    delete provider_;
}

// The widget is ignored; account and templates come from the AppContext, whose getters may create
// those holders here.
void CardReaderHook::setContext(QWidget*)
{
    if (!context_) {
        provider_->setContext(std::nullopt);
        return;
    }
    // Another kind of sign-in holder gives null here, and the context is then built without a user
    // provider.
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

ScanReaderFeedback* CardReaderHook::scanFeedback()
{
    return feedback_.get();
}

} // namespace merovin
