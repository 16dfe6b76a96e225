#pragma once

#include "app/main/scan_answer_presenter.h"
#include "app/services/scan/card_read_dispatch.h"
#include "app/services/scan/desktop_scan_notifier.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <map>
#include <memory>

namespace merovin {

class AppContext;
class AppLocalizations;
class MainShell;

// The main shell's card-read handler: the dispatch over the reader holder's feedback, the validator over
// the signed-in user data and the stores, the answer through the context's presenter (default: a toast).
// Lives with the shell.
class ShellScanDispatch final : public ScanDispatchShell {
public:
    ShellScanDispatch(MainShell& shell, AppContext& context);
    ~ShellScanDispatch() override;

    void handleRead(const QString& payload);
    CardReadDispatch& dispatch() { return *dispatch_; }

    bool isMounted() const override;
    QString routeLocation() const override;
    const AppLocalizations* catalogue() const override;
    void startReaderFeedbackListeners() override {}
    void showReaderHint(ScanReadHint hint) override;
    void showRepeatedResult(QString payload, PassValidationResult result, qint64 ageMs, bool stack) override;
    QCoro::Task<> showScanResultDialog(QString payload, PassValidationResult result, bool stack) override;
    void showErrorToast(QString text, qint64 durationMs) override;
    bool hasCurrentUser() const override;
    QCoro::Task<> forceIdTokenRefresh() override;

private:
    // Validates the read and, when `stampOnTap`, the role may change stamps and the pass is valid, stamps its card.
    QCoro::Task<PassValidationResult> validate(QString payload, std::optional<QString> walletType, bool stampOnTap);
    std::shared_ptr<ScanAnswerPresenter> presenter();
    // Hands the answer to the presenter, named first when the presenter shows the member's name.
    QCoro::Task<> present(QString payload, PassValidationResult result, std::optional<qint64> repeatAgeMs, bool stack);

    QPointer<MainShell> shell_;
    QPointer<AppContext> context_;
    DesktopScanNotifier notifier_;
    std::shared_ptr<ScanAnswerPresenter> fallbackPresenter_;
    mutable std::map<QString, std::unique_ptr<AppLocalizations>> catalogues_;
    std::unique_ptr<CardReadDispatch> dispatch_;
    TaskScope scope_{QStringLiteral("ShellScanDispatch")};
};

} // namespace merovin
