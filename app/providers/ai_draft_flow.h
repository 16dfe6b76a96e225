#pragma once

#include "app/models/ai_draft_events.h"
#include "app/models/meta_connection.h"
#include "app/models/template_draft.h"
#include "platform/async/completion.h"
#include "platform/async/task_scope.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class AiTemplateService;
class MetaConnectionService;

enum class AiStage { none, source, choosePage, generating, preview, failed };

// Where the designer's and the compact wizard's AI flows differ.
struct AiDraftFlowPolicy {
    // The request names the working draft's loyalty subtype, and the AI draft keeps that subtype.
    bool sendsSubtype = false;
    // Failures with a kind show its catalogue text instead of the service's English text.
    bool kindTexts = false;
    // After the browser hand-off the source waits for "check again" or the window's return (the designer);
    // otherwise the connection is checked once right after it (the wizard).
    bool awaitsBrowserReturn = true;
};

// The AI drafting flow of a template editor without its widgets: the stage, the running generation, its
// progress, result and failure, and the social connections with their page choice. Everything that changes
// is announced by changed(); the owner draws the panel of stage(). Destroying it cancels all its work.
class AiDraftFlow : public QObject {
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<AiTemplateService> ai;
        std::shared_ptr<MetaConnectionService> meta;
    };

    // `workingDraft` gives the editor's current draft; `languageCode` its interface language.
    AiDraftFlow(Services services, AiDraftFlowPolicy policy, std::function<TemplateDraft()> workingDraft,
                std::function<QString()> languageCode, QObject* parent = nullptr);
    ~AiDraftFlow() override;

    AiStage stage() const { return stage_; }
    const QStringList& progressSteps() const { return progressSteps_; }
    const std::optional<AiDraftProgress>& lastProgress() const { return lastProgress_; }
    const QString& lastAddress() const { return lastAddress_; }
    AiDraftSource lastSource() const { return lastSource_; }
    const QString& failureText() const { return failureText_; }
    bool canRetry() const { return retryable_ && !reconnectNeeded_; }
    const std::optional<AiDraftResult>& result() const { return result_; }
    const std::optional<TemplateDraft>& previewDraft() const { return previewDraft_; }
    const MetaConnectionMap& connections() const { return connections_; }
    std::optional<MetaConnection> connection(AiDraftSource source) const;
    bool connectionsLoading() const { return connectionsLoading_; }
    const std::vector<MetaPage>& pages() const { return pages_; }
    std::optional<AiDraftSource> pendingSource() const { return pendingSource_; }
    // A message of the social connection for the notice bar; empty when there is none.
    const QString& notice() const { return notice_; }

    // Opens the flow on the source stage and refreshes the connections.
    void open();
    void start(QString address, AiDraftSource source);
    void retry() { start(lastAddress_, lastSource_); }
    // Stops the running generation; the stage stays.
    void stop();
    // Cancel while generating: stop, back to the source.
    void cancel();
    void showSource();
    // Closes the flow (stage none) and forgets the pending source and the notice.
    void close();
    // The working draft with the preview's design, keeping its sign-up preset and form; closes the flow.
    // None without a preview.
    std::optional<TemplateDraft> accept();
    void clearNotice();

    // Reads the connections again; while a refresh runs, a second call waits for that one.
    QCoro::Task<> refreshConnections();
    void connectSource(AiDraftSource source);
    QCoro::Task<> connectMeta(AiDraftSource source);
    // connectMeta run on the flow's own: a caller that goes away stops waiting and leaves it running.
    QCoro::Task<> connectOnFlow(AiDraftSource source);
    QCoro::Task<> checkConnection();
    void windowResumed();
    QCoro::Task<> choosePage();
    QCoro::Task<> usePage(QString pageId);
    // The pages for a picker: none (and the notice set) when listing fails or finds none; the stage stays.
    QCoro::Task<std::optional<std::vector<MetaPage>>> listPages();
    // Saves the page chosen in a picker and reads the connections again; no draft starts.
    QCoro::Task<> savePage(QString pageId);
    // The same, started on the flow's own and not awaited (buttons).
    void checkConnectionLater();
    void choosePageLater();
    void usePageLater(QString pageId);

signals:
    void changed();

private:
    void onEvent(const AiDraftEvent& event);
    void onError(std::exception_ptr error);
    void onEnd();
    QString kindText(const QString& message, std::optional<AiErrorKind> kind) const;
    void setNotice(QString text);

    Services services_;
    AiDraftFlowPolicy policy_;
    std::function<TemplateDraft()> workingDraft_;
    std::function<QString()> languageCode_;

    AiStage stage_ = AiStage::none;
    QStringList progressSteps_;
    std::optional<AiDraftProgress> lastProgress_;
    QString lastAddress_;
    AiDraftSource lastSource_ = AiDraftSource::website;
    QString failureText_;
    bool retryable_ = false;
    bool reconnectNeeded_ = false;
    std::optional<AiDraftResult> result_;
    std::optional<TemplateDraft> previewDraft_;
    MetaConnectionMap connections_;
    bool connectionsLoading_ = false;
    std::optional<Completion<void>> refreshing_;
    std::vector<MetaPage> pages_;
    std::optional<AiDraftSource> pendingSource_;
    QString notice_;

    // The running generation alone, so that stopping it leaves the connection work running.
    std::unique_ptr<TaskScope> run_;
    TaskScope scope_{this};
};

// The preview draft of a result: the AI design with the working draft's issuer name when the result names
// none, the location's name or else the profile name, and the working draft's row labels.
TemplateDraft aiPreviewDraft(const AiDraftResult& result, const TemplateDraft& working,
                             std::optional<LoyaltySubtype> chosenSubtype);

} // namespace merovin
