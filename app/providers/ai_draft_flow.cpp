/*
 * Drives the making of a template draft by AI as a state machine: stage_ moves from the source
 * choice through generating to a preview or a failure, and changed() announces each step. A
 * generation lives in run_, a scope of its own that stop() drops, while connection requests live
 * in scope_ and outlast it. The run reports through onEvent(), an exception through onError() and
 * a normal end through onEnd(). Connecting a source can lead on to a page choice or straight to
 * start().
 */
#include "app/providers/ai_draft_flow.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/ai_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/log/log_categories.h"
#include "app/models/ai_progress_texts.h"
#include "app/models/template_wizard_rules.h"
#include "app/services/ai/ai_template_service.h"
#include "app/services/integrations/meta_connection_service.h"
#include "platform/async/scope_link.h"

#include <QDebug>

namespace merovin {

namespace {

QString subtypeName(LoyaltySubtype subtype)
{
    switch (subtype) {
    case LoyaltySubtype::points:
        return QStringLiteral("points");
    case LoyaltySubtype::stamps:
        return QStringLiteral("stamps");
    case LoyaltySubtype::both:
        return QStringLiteral("both");
    }
    // Reached only by a value outside the enumerators; without a default in the switch, compilers
    // can warn about an enumerator that is not handled.
    return QStringLiteral("stamps");
}

} // namespace

// Fills gaps in the answer: a missing profile name gives way to the working issuer name, and an
// unnamed location takes the profile name. An exception from reading the design passes to
// onEvent(), which turns it into a failure.
TemplateDraft aiPreviewDraft(const AiDraftResult& result, const TemplateDraft& working,
                             std::optional<LoyaltySubtype> chosenSubtype)
{
    AiDesignInput input;
    input.previews = result.imagePreviews;
    input.issuerName = result.profileName.value_or(working.issuerName);
    if (result.location) {
        input.lat = result.location->lat;
        input.lng = result.location->lng;
        input.locationAddress = result.location->address;
        input.locationName = result.location->name ? result.location->name : result.profileName;
    }
    input.name = result.name;
    input.design = result.pass;
    input.type = result.type;
    input.chosenSubtype = chosenSubtype;
    TemplateDraft draft = TemplateDraft::fromAiDesign(input);
    // The design input carries no row labels, so they are brought over from the working draft.
    draft.rowLabels = working.rowLabels;
    return draft;
}

AiDraftFlow::AiDraftFlow(Services services, AiDraftFlowPolicy policy, std::function<TemplateDraft()> workingDraft,
                         std::function<QString()> languageCode, QObject* parent)
    : QObject(parent), services_(std::move(services)), policy_(policy), workingDraft_(std::move(workingDraft)),
      languageCode_(std::move(languageCode))
{
}

AiDraftFlow::~AiDraftFlow() = default;

// None means that the connections held now have no entry under this source's name, which is also
// the case before the first answer.
std::optional<MetaConnection> AiDraftFlow::connection(AiDraftSource source) const
{
    const QString name = aiDraftSourceName(source);
    for (const auto& [provider, held] : connections_) {
        if (provider == name) {
            return held;
        }
    }
    return std::nullopt;
}

void AiDraftFlow::setNotice(QString text)
{
    notice_ = std::move(text);
    emit changed();
}

void AiDraftFlow::clearNotice()
{
    if (!notice_.isEmpty()) {
        setNotice(QString());
    }
}

void AiDraftFlow::open()
{
    stage_ = AiStage::source;
    failureText_.clear();
    notice_.clear();
    // The source is first drawn loading: the refresh below starts at once.
    connectionsLoading_ = true;
    emit changed();
    scope_.start([this]() -> QCoro::Task<> { co_await refreshConnections(); });
}

void AiDraftFlow::start(QString address, AiDraftSource source)
{
    // The previous run is dropped before the fields are cleared, so that its events do not land in
    // the new run's state.
    stop();
    lastAddress_ = address;
    lastSource_ = source;
    stage_ = AiStage::generating;
    progressSteps_.clear();
    lastProgress_.reset();
    result_.reset();
    previewDraft_.reset();
    failureText_.clear();
    reconnectNeeded_ = false;
    notice_.clear();
    emit changed();

    // Serves the request only; onEvent() and accept() ask for the working draft again, so edits
    // made during the run count there.
    const TemplateDraft working = workingDraft_();
    AiDraftRequest request;
    request.locale = canonicalLanguageCode(languageCode_ ? languageCode_() : QStringLiteral("en"));
    request.passType = working.type;
    request.source = source;
    if (source == AiDraftSource::website) {
        request.url = address;
    }
    if (policy_.sendsSubtype) {
        request.loyaltyKind = subtypeName(working.subtype);
    }
    run_ = std::make_unique<TaskScope>(QStringLiteral("AiDraftRun"));
    // The task holds its own reference to the service, which therefore lasts as long as the
    // request.
    const std::shared_ptr<AiTemplateService> ai = services_.ai;
    run_->start(
        [this, ai, request]() -> QCoro::Task<bool> {
            try {
                co_await ai->generate(request, [this](const AiDraftEvent& event) { onEvent(event); });
            } catch (const std::exception&) {
                onError(std::current_exception());
                // False keeps onEnd() from running after onError() has set the failure.
                co_return false;
            }
            co_return true;
        },
        [this](bool ended) {
            if (ended) {
                onEnd();
            }
        });
}

void AiDraftFlow::stop()
{
    run_.reset();
}

void AiDraftFlow::cancel()
{
    stop();
    showSource();
}

void AiDraftFlow::showSource()
{
    stage_ = AiStage::source;
    emit changed();
}

// Also forgets a source awaited from the browser, so a later windowResumed() checks nothing.
void AiDraftFlow::close()
{
    stop();
    stage_ = AiStage::none;
    pendingSource_.reset();
    notice_.clear();
    emit changed();
}

std::optional<TemplateDraft> AiDraftFlow::accept()
{
    if (!previewDraft_) {
        return std::nullopt;
    }
    const TemplateDraft adopted = acceptAiDesign(workingDraft_(), *previewDraft_);
    stop();
    stage_ = AiStage::none;
    emit changed();
    return adopted;
}

void AiDraftFlow::onEvent(const AiDraftEvent& event)
{
    if (const auto* progress = std::get_if<AiDraftProgress>(&event)) {
        progressSteps_ = ai_progress::withStage(progressSteps_, progress->type);
        lastProgress_ = *progress;
    } else if (const auto* result = std::get_if<AiDraftResult>(&event)) {
        // The preview stage and result_ are set only once the draft has been built, so the stage
        // does not appear without a draft to accept. A design that cannot be read becomes a
        // retryable failure instead.
        const TemplateDraft working = workingDraft_();
        try {
            previewDraft_ =
                aiPreviewDraft(*result, working, policy_.sendsSubtype ? std::optional(working.subtype) : std::nullopt);
        } catch (const std::exception& error) {
            qCDebug(lcTemplates).noquote() << "AI draft: the design could not be read:" << error.what();
            stage_ = AiStage::failed;
            failureText_ = texts::somethingWentWrong(*ScreenTexts(nullptr));
            retryable_ = true;
            emit changed();
            return;
        }
        result_ = *result;
        stage_ = AiStage::preview;
    } else {
        const auto& failure = std::get<AiDraftFailure>(event);
        stage_ = AiStage::failed;
        failureText_ = kindText(failure.message, failure.kind);
        retryable_ = failure.retryable;
        reconnectNeeded_ = failure.reconnect || failure.selectPage;
        if (reconnectNeeded_) {
            // Started in scope_ and not in the run, so that stop() or a new start() does not cut
            // it off.
            scope_.start([this]() -> QCoro::Task<> { co_await refreshConnections(); });
        }
    }
    emit changed();
}

void AiDraftFlow::onError(std::exception_ptr error)
{
    stage_ = AiStage::failed;
    retryable_ = true;
    try {
        std::rethrow_exception(error);
    } catch (const AiTemplateException& refused) {
        failureText_ = kindText(refused.message(), refused.kind());
        // A status from 400 to 499 means the request itself was refused, so no retry is offered:
        // 404 gives false, while 503 or an error without a status gives true.
        retryable_ = !(refused.status() && *refused.status() >= 400 && *refused.status() <= 499);
    } catch (const std::exception& other) {
        qCDebug(lcTemplates).noquote() << "AI draft failed:" << other.what();
        failureText_ = texts::somethingWentWrong(*ScreenTexts(nullptr));
    }
    emit changed();
}

void AiDraftFlow::onEnd()
{
    // The run can end without a result or failure event; the stage is then still generating, and
    // the end counts as a dropped connection. After a preview or a failure it changes nothing.
    if (stage_ != AiStage::generating) {
        return;
    }
    stage_ = AiStage::failed;
    failureText_ = texts::wizardAiConnectionDropped(*ScreenTexts(nullptr));
    retryable_ = true;
    emit changed();
}

// The catalogue's text replaces the message only when the policy asks for it and a kind was given.
QString AiDraftFlow::kindText(const QString& message, std::optional<AiErrorKind> kind) const
{
    if (!policy_.kindTexts || !kind) {
        return message;
    }
    const ScreenTexts catalogue(nullptr);
    switch (*kind) {
    case AiErrorKind::noWebsite:
        return texts::aiErrorNoWebsite(*catalogue);
    case AiErrorKind::signedOut:
        return texts::aiErrorSignedOut(*catalogue);
    case AiErrorKind::requestFailed:
        return texts::aiErrorRequestFailed(*catalogue);
    case AiErrorKind::badShape:
        return texts::aiErrorBadShape(*catalogue);
    }
    return message;
}

QCoro::Task<> AiDraftFlow::refreshConnections()
{
    if (refreshing_) {
        // The running refresh's answer serves this caller too.
        const Completion<void> running = *refreshing_;
        co_await running.wait();
        co_return;
    }
    Completion<void> done;
    refreshing_ = done;
    connectionsLoading_ = true;
    emit changed();
    const std::shared_ptr<MetaConnectionService> meta = services_.meta;
    MetaConnectionMap answer = co_await meta->status();
    connections_ = std::move(answer);
    connectionsLoading_ = false;
    // Cleared before changed(), so that a refresh asked for by a listener sends a new request.
    // Waiters are released last, when connections_ already holds the answer.
    refreshing_.reset();
    emit changed();
    done.complete();
}

void AiDraftFlow::connectSource(AiDraftSource source)
{
    scope_.start([this, source]() -> QCoro::Task<> { co_await connectMeta(source); });
}

QCoro::Task<> AiDraftFlow::connectMeta(AiDraftSource source)
{
    const std::shared_ptr<MetaConnectionService> meta = services_.meta;
    try {
        co_await meta->connect(source);
    } catch (const MetaConnectionException& refused) {
        setNotice(QString::fromStdString(refused.what()));
        co_return;
    }
    // The connection is finished in the browser, so the first check may find none yet.
    // pendingSource_ then stays set, and windowResumed() checks again.
    if (policy_.awaitsBrowserReturn) {
        pendingSource_ = source;
        emit changed();
        co_await checkConnection();
        co_return;
    }
    co_await refreshConnections();
    const std::optional<MetaConnection> made = connection(source);
    // The stage may have changed during the waits, and then nothing more happens. The pages come
    // from the status answer, without another request.
    if (stage_ == AiStage::source && made && (made->connected || made->expired)) {
        if (made->needsSelection) {
            stage_ = AiStage::choosePage;
            pages_ = made->pages;
            emit changed();
        } else {
            start(QString(), source);
        }
    }
}

// The awaitable counterpart of connectSource(): the steps run in the flow's scope while the caller
// waits for their end.
QCoro::Task<> AiDraftFlow::connectOnFlow(AiDraftSource source)
{
    auto make = [this, source] { return connectMeta(source); };
    QCoro::Task<> running = scope_.run(make);
    co_await std::move(running);
}

QCoro::Task<> AiDraftFlow::checkConnection()
{
    if (!pendingSource_) {
        co_return;
    }
    co_await refreshConnections();
    // During the refresh close() may have cleared pendingSource_ or the stage may have moved on;
    // the line below needs a value to read.
    if (stage_ != AiStage::source || !pendingSource_) {
        co_return;
    }
    const AiDraftSource source = *pendingSource_;
    const std::optional<MetaConnection> made = connection(source);
    // pendingSource_ is kept here, so the next return to the window asks again.
    if (!made || !made->connected || made->expired) {
        co_return;
    }
    // Cleared before going on, so that another resume does not start a second generation for the
    // same connection.
    pendingSource_.reset();
    emit changed();
    if (made->needsSelection) {
        co_await choosePage();
    } else {
        start(QString(), source);
    }
}

// Asks only while a connection is awaited and the source stage is showing, so other returns to the
// window send no request.
void AiDraftFlow::windowResumed()
{
    if (pendingSource_ && stage_ == AiStage::source) {
        scope_.start([this]() -> QCoro::Task<> { co_await checkConnection(); });
    }
}

// The stage changes only once pages were listed; a refusal or an empty list leaves it and sets a
// notice.
QCoro::Task<> AiDraftFlow::choosePage()
{
    const std::shared_ptr<MetaConnectionService> meta = services_.meta;
    std::vector<MetaPage> listed;
    try {
        listed = co_await meta->pages();
    } catch (const MetaConnectionException& refused) {
        setNotice(QString::fromStdString(refused.what()));
        co_return;
    }
    if (listed.empty()) {
        setNotice(texts::wizardAiNoPagesFound(*ScreenTexts(nullptr)));
        co_return;
    }
    pages_ = std::move(listed);
    stage_ = AiStage::choosePage;
    notice_.clear();
    emit changed();
}

// The page has to be selected before the generation starts, because the request names only the
// facebook source and carries no page id. A refused selection starts nothing.
QCoro::Task<> AiDraftFlow::usePage(QString pageId)
{
    const std::shared_ptr<MetaConnectionService> meta = services_.meta;
    try {
        co_await meta->selectPage(pageId);
    } catch (const MetaConnectionException& refused) {
        setNotice(QString::fromStdString(refused.what()));
        co_return;
    }
    co_await refreshConnections();
    start(QString(), AiDraftSource::facebook);
}

// Gives none after setting the notice itself, so the caller has no error left to show; stage_ and
// pages_ stay untouched.
QCoro::Task<std::optional<std::vector<MetaPage>>> AiDraftFlow::listPages()
{
    const std::shared_ptr<MetaConnectionService> meta = services_.meta;
    std::vector<MetaPage> listed;
    try {
        listed = co_await meta->pages();
    } catch (const MetaConnectionException& refused) {
        setNotice(QString::fromStdString(refused.what()));
        co_return std::nullopt;
    }
    if (listed.empty()) {
        setNotice(texts::wizardAiNoPagesFound(*ScreenTexts(nullptr)));
        co_return std::nullopt;
    }
    co_return listed;
}

// Selects as usePage() does, but starts no generation, so a draft being worked on is left alone.
QCoro::Task<> AiDraftFlow::savePage(QString pageId)
{
    const std::shared_ptr<MetaConnectionService> meta = services_.meta;
    try {
        co_await meta->selectPage(pageId);
    } catch (const MetaConnectionException& refused) {
        setNotice(QString::fromStdString(refused.what()));
        co_return;
    }
    co_await refreshConnections();
}

void AiDraftFlow::checkConnectionLater()
{
    scope_.start([this]() -> QCoro::Task<> { co_await checkConnection(); });
}

void AiDraftFlow::choosePageLater()
{
    scope_.start([this]() -> QCoro::Task<> { co_await choosePage(); });
}

void AiDraftFlow::usePageLater(QString pageId)
{
    // pageId is captured by value because the task can outlive this call.
    scope_.start([this, pageId]() -> QCoro::Task<> { co_await usePage(pageId); });
}

} // namespace merovin
