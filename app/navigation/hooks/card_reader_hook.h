#pragma once

#include "app/navigation/hooks/reader_hook.h"

#include <QPointer>
#include <memory>

namespace merovin {

class AppContext;
class CardReaderProvider;

// The program's reader holder: the CardReaderProvider (owned) behind the shell's hook and the card-read
// dispatch's feedback. Its context comes from the holders of `context`; disposed with the hook (at quit).
class CardReaderHook final : public ReaderHook {
    Q_OBJECT
public:
    explicit CardReaderHook(AppContext& context, QObject* parent = nullptr);
    ~CardReaderHook() override;

    CardReaderProvider* provider() const { return provider_; }

    void setContext(QWidget* context) override;
    void startReadLoop(CardReadCallback callback) override;
    void stopReadLoop() override;
    bool isConnected() const override;
    void noteWindowRaisedByApp() override;
    void onWindowFocused() override;
    void onWindowBlurred() override;
    ScanReaderFeedback* scanFeedback() override;

private:
    class Feedback;

    QPointer<AppContext> context_;
    CardReaderProvider* provider_;
    std::unique_ptr<Feedback> feedback_;
};

} // namespace merovin
