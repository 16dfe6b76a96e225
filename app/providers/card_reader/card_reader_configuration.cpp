/*
 * Turns the signed-in account and its templates into the reader's Apple VAS and Google Smart Tap
 * setup, and repeats this when those inputs move. configure() is the one pass that does the work:
 * it reads the context, derives the slot plan and a fingerprint, hands over the keys and stores
 * the fingerprint at the end. Change signals of the watched sources reach onConfigDebounceEnded()
 * through a delay; there the current fingerprint is compared with the stored one, and the pass is
 * started, left to the read loop or put off. Watching begins inside configure(), so no change is
 * noticed before a first pass.
 */
#include "app/providers/card_reader/card_reader_configuration.h"

#include "app/log/log_categories.h"
#include "app/models/template_scope.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/google_smart_tap_config.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "app/services/templates/active_template_set.h"
#include "app/utils/exception_text.h"
#include "platform/errors/error.h"
#include "platform/json/json.h"

#include <QDebug>

namespace merovin {

namespace {

constexpr qint64 kDebounceMs = 3'000;
// Counts the first try too, so at most two waits of kGoogleRetryMs, 4 s in sum, fall between the
// tries. The log texts in configure() spell out the 3 and have to change with it.
constexpr int kGoogleAttempts = 3;
constexpr qint64 kGoogleRetryMs = 2'000;

// Takes the task by value, so the coroutine's own frame keeps it alive until it has finished.
QCoro::Task<> ignoreResult(QCoro::Task<bool> task)
{
    co_await std::move(task);
}

} // namespace

CardReaderConfiguration::CardReaderConfiguration(Clock& clock, const CardReaderLink& link, Links links)
    : clock_(clock), link_(link), links_(std::move(links))
{
}

void CardReaderConfiguration::dispose()
{
    // The timer and the signals go first, because either could still start a task in the scope
    // that is ended last.
    configDebounceTimer_.cancel();
    unwatchConfigSources();
    scope_.cancel();
}

// Each changed() of this class goes through here; once the link is stopped the state may still
// move, but silently.
void CardReaderConfiguration::notifyUnlessStopped()
{
    if (!link_.stopped) {
        emit changed();
    }
}

void CardReaderConfiguration::beginDetection()
{
    // Nested detections emit only at the outer edges: two begins and two ends take the depth
    // through 1, 2, 1, 0, and just the first and the last step notify.
    if (++detectionDepth_ == 1) {
        notifyUnlessStopped();
    }
}

void CardReaderConfiguration::endDetection()
{
    // An end without a begin stays at 0. At -1 the next begin would only reach 0 and its
    // notification would be lost.
    if (detectionDepth_ == 0) {
        return;
    }
    if (--detectionDepth_ == 0) {
        notifyUnlessStopped();
    }
}

AppleSlotPlan CardReaderConfiguration::planAppleSlotsNow() const
{
    if (!context_) {
        return {};
    }
    // A getter of the context may be unset or have no value yet; both count as an empty list, so
    // the plan is made from whatever is known now.
    const QStringList selected =
        context_->selectedTemplateIds ? context_->selectedTemplateIds().value_or(QStringList()) : QStringList();
    const auto account = context_->account ? context_->account() : std::nullopt;
    const TemplateList templates =
        context_->templates ? context_->templates().value_or(TemplateList()) : TemplateList();
    return planAppleSlots(selected, account ? account->templateReaderOrder : QStringList(), templates);
}

void CardReaderConfiguration::setAppleSlotPlan(const AppleSlotPlan& plan)
{
    if (plan != appleSlotPlan_) {
        appleSlotPlan_ = plan;
        notifyUnlessStopped();
    }
}

void CardReaderConfiguration::logAppleSlotPlan(const AppleSlotPlan& plan, const TemplateList& templates) const
{
    if (plan.skipped.isEmpty()) {
        return;
    }
    // Holds pointers into the caller's list, which outlives this call. Records without an id are
    // left out and a repeated id counts once, so the number logged below is that of distinct ids.
    QMap<QString, const TemplateRecord*> indexed;
    for (const TemplateRecord& record : templates) {
        if (const auto id = templateIdOf(record)) {
            indexed.insert(*id, &record);
        }
    }
    qCInfo(lcConfig).noquote() << QStringLiteral(
                                      "Apple VAS has %1 slots but account has %2 templates — only the top %1 "
                                      "are active; reorder in Pass type priority to choose which")
                                      .arg(AppleSlotPlan::kSlotCount)
                                      .arg(indexed.size());
    const auto nameOf = [&](const QString& id) {
        if (const TemplateRecord* record = indexed.value(id)) {
            return readerTemplateName(*record);
        }
        // An id in the plan without a record still gets a name, from a record that holds nothing
        // but the id.
        TemplateRecord bare;
        bare.set("id", id.toStdString());
        return readerTemplateName(bare);
    };
    QStringList slotNames;
    QStringList skippedNames;
    for (const QString& id : plan.slotIds) {
        slotNames << nameOf(id);
    }
    for (const QString& id : plan.skipped) {
        skippedNames << nameOf(id);
    }
    qCInfo(lcConfig).noquote() << QStringLiteral("Apple slots: ") + slotNames.join(QStringLiteral(", ")) +
                                      QStringLiteral("; not readable on iPhone: ") +
                                      skippedNames.join(QStringLiteral(", "));
}

void CardReaderConfiguration::updateConfigIssue(const ReaderAccountInputs& inputs)
{
    const auto issue = readerConfigIssueOf(inputs);
    // Logs and notifies on a change only. The issue starts out empty, so a first pass without one
    // says nothing.
    if (issue == configIssue_) {
        return;
    }
    configIssue_ = issue;
    qCInfo(lcReader).noquote() << (issue ? QStringLiteral(
                                               "reader keys unavailable: acting in an account as an invited "
                                               "member — Apple Wallet and Google Wallet passes cannot be read on this "
                                               "computer until the account owner signs in")
                                         : QStringLiteral("reader keys available for this account"));
    notifyUnlessStopped();
}

QCoro::Task<bool> CardReaderConfiguration::reconfigureTerminal()
{
    return scope_.run([this] { return configure(); });
}

QCoro::Task<bool> CardReaderConfiguration::configure()
{
    // A second call does not wait for the running pass; its false says only that one is under way.
    // Each co_return after the flag is set must clear it and call endDetection(), or later passes
    // would be turned away here.
    if (configuring_) {
        co_return false;
    }
    configuring_ = true;
    beginDetection();
    if (!context_ || !context_->account) {
        configuring_ = false;
        endDetection();
        co_return false;
    }
    std::optional<QString> fingerprint;
    bool full = false;
    try {
        const auto account = context_->account();
        const TemplateList templates =
            context_->templates ? context_->templates().value_or(TemplateList()) : TemplateList();
        // Follows the two reads above without a co_await in between, so a change made while this
        // pass is suspended later on still raises a signal.
        watchConfigSources();
        if (!account) {
            throw Error({"reader", "no-account"}, "no signed-in account");
        }
        const ReaderAccountInputs inputs = *account;
        updateConfigIssue(inputs);
        const AppleSlotPlan plan = planAppleSlotsNow();
        setAppleSlotPlan(plan);
        fingerprint = configFingerprint(inputs, plan);
        QCoro::Task<std::optional<Json>> reading = links_.readReaderInfo();
        co_await std::move(reading);

        if (const auto pem = inputs.pem()) {
            logAppleSlotPlan(plan, templates);
            const ApplePassTypeIds ids = applePassTypeIds(plan, inputs.effectiveAccountId);
            // Both slots use the account's one key; the second gets it only when the plan fills
            // that slot.
            const std::optional<QString> secondKey = ids.slot2 ? pem : std::nullopt;
            QCoro::Task<bool> configuring =
                ACSVasService::configureAppleVas(ids.slot1, ids.slot2, *pem, secondKey, 2, 0);
            const bool apple = co_await std::move(configuring);
            if (!apple) {
                qCDebug(lcConfig).noquote() << "Apple VAS configuration not accepted";
            }
        }

        // Without a collector id there is nothing to set up for Google, which counts as complete.
        // An id that positiveCollectorId() turns down leaves full at false.
        if (!inputs.collectorId) {
            full = true;
        } else if (const auto collectorId = positiveCollectorId(inputs.collectorId)) {
            if (const auto digest = plaintextLtpkSha256(inputs)) {
                if (ACSVasService::noteLtpkSource(*collectorId, *digest)) {
                    qCInfo(lcConfig).noquote() << QStringLiteral("Google Smart Tap key changed (collectorId=%1) — "
                                                                 "re-provisioning the reader")
                                                      .arg(*collectorId);
                }
            }
            bool succeeded = false;
            for (int attempt = 1; attempt <= kGoogleAttempts && !succeeded; ++attempt) {
                if (attempt > 1) {
                    qCDebug(lcConfig).noquote() << "Google Smart Tap: retrying, attempt" << attempt;
                    co_await clock_.sleep(kGoogleRetryMs);
                    // The link can stop during the wait. The pass then ends without storing its
                    // fingerprint or touching vasFullyConfigured_.
                    if (link_.stopped) {
                        configuring_ = false;
                        endDetection();
                        co_return false;
                    }
                }
                // Reads the account anew for each try, so a key that arrived or changed during the
                // wait is used; if the account is gone, the snapshot from the start serves. The
                // collector id stays that of the snapshot.
                const auto fresh = context_ && context_->account ? context_->account() : std::nullopt;
                const ReaderAccountInputs keys = fresh.value_or(inputs);
                const auto hex = keys.hex();
                const auto pem = keys.pem();
                if (!hex && !pem) {
                    qCWarning(lcError).noquote()
                        << QStringLiteral("Google Smart Tap: no reader key for this account "
                                          "(attempt %1/3) - check GET /api/account/nfc-key, then the "
                                          "users doc privateKey.hex/pem")
                               .arg(attempt);
                    // A missing key uses up a try but, like a refusal, leads to the wait, so a key
                    // that turns up before the last try still gets in.
                    continue;
                }
                const qint64 version = keys.smartTapKeyVersion();
                // The hex form wins when the account has both.
                if (hex) {
                    succeeded = co_await GoogleSmartTapConfig::configureSmartTapWithHex(*collectorId, version, *hex);
                } else {
                    succeeded = co_await GoogleSmartTapConfig::configureSmartTap(*collectorId, version, *pem);
                }
                if (!succeeded) {
                    qCWarning(lcError).noquote()
                        << QStringLiteral("Google Smart Tap: CLI returned failure on attempt %1/3 "
                                          "(collectorId=%2) - check kestrune_bridge.log")
                               .arg(attempt)
                               .arg(*collectorId);
                }
            }
            if (succeeded) {
                qCInfo(lcConfig).noquote()
                    << QStringLiteral("Google Smart Tap: LTPK set OK (collectorId=%1)").arg(*collectorId);
            } else {
                qCWarning(lcError).noquote()
                    << QStringLiteral("Google Smart Tap: LTPK config FAILED after 3 attempts (collectorId=%1)")
                           .arg(*collectorId);
            }
            full = succeeded;
        }
        qCInfo(lcConfig).noquote() << QStringLiteral("VAS reconfiguration complete (Apple+Google)");
    } catch (const std::exception&) {
        qCWarning(lcError).noquote() << QStringLiteral("VAS configuration failed: ") +
                                            exceptionText(std::current_exception());
        full = false;
    }
    configuring_ = false;
    endDetection();
    // A pass that failed before its fingerprint was made keeps the earlier one. One that failed
    // afterwards stores the new one, so the same inputs no longer count as moved and the debounce
    // does not repeat the pass.
    if (fingerprint) {
        appliedConfigFingerprint_ = fingerprint;
    }
    vasFullyConfigured_ = full;
    if (full) {
        ACSVasService::bridge().clearReconfigurationFlag();
    }
    co_return full;
}

void CardReaderConfiguration::watchConfigSources()
{
    if (!context_) {
        return;
    }
    // Moves one subscription to another object. The QPointer turns null when its source is
    // destroyed, so a new source is never mistaken for the old one. The sources are known here
    // only as QObject, hence the connection by signal name; each needs a changed() signal.
    const auto rewatch = [this](QPointer<QObject>& watched, QObject* source) {
        if (watched == source) {
            return;
        }
        if (watched) {
            disconnect(watched, SIGNAL(changed()), this, nullptr);
        }
        watched = source;
        if (source) {
            connect(source, SIGNAL(changed()), this, SLOT(onConfigSourceChangedSlot()));
        }
    };
    rewatch(watchedUser_, context_->userSource);
    rewatch(watchedTemplates_, context_->templatesSource);
    rewatch(watchedSelection_, context_->selectionSource);
    // Passes come here repeatedly, and each further connect would add another call per change; the
    // flag keeps it to one.
    if (!watchingActiveSet_) {
        activeSetConnection_ = connect(&ActiveTemplateSet::saved(), &SavedTemplateSetNotifier::changed, this,
                                       [this] { onConfigSourceChanged(); });
        watchingActiveSet_ = true;
    }
}

void CardReaderConfiguration::unwatchConfigSources()
{
    for (QPointer<QObject>* watched : {&watchedUser_, &watchedTemplates_, &watchedSelection_}) {
        if (*watched) {
            disconnect(*watched, nullptr, this, nullptr);
        }
        *watched = nullptr;
    }
    if (watchingActiveSet_) {
        disconnect(activeSetConnection_);
        watchingActiveSet_ = false;
    }
}

// A declared slot is needed because SLOT() looks it up by name in the meta-object.
void CardReaderConfiguration::onConfigSourceChangedSlot()
{
    onConfigSourceChanged();
}

void CardReaderConfiguration::onConfigSourceChanged()
{
    // Without a connection there is nothing to update, as connecting runs configure() with the
    // inputs of that moment.
    if (link_.stopped || !link_.connected) {
        return;
    }
    configDebounceTimer_ = clock_.singleShot(kDebounceMs, [this] { onConfigDebounceEnded(); });
}

void CardReaderConfiguration::onConfigDebounceEnded()
{
    // Asked again because the link may have dropped during the 3 s.
    if (link_.stopped || !link_.connected) {
        return;
    }
    if (appliedConfigFingerprint_ && configSourcesMoved()) {
        // Polling is tested first: then the read loop has to run the pass at its own next turn.
        // Otherwise the pass starts at once if nothing else uses the reader, or the check is put
        // off by another 3 s.
        if (links_.isPolling()) {
            reconfigurePending_ = true;
        } else if (!configuring_ && !links_.isRestarting() && !links_.isProcessingScan()) {
            scope_.start([this] { return ignoreResult(reconfigureInPlace()); });
        } else {
            onConfigSourceChanged();
        }
    } else if (!appliedConfigFingerprint_ && configuring_) {
        // The first pass is still running and has no fingerprint to compare with. If a change
        // comes 1 s into a pass of 6 s, the check at 4 s waits again, and the one at 7 s finds the
        // stored fingerprint.
        onConfigSourceChanged();
    }
}

bool CardReaderConfiguration::configSourcesMoved() const
{
    // Inputs that cannot be read count as unmoved, so signing out does not set off a pass that
    // would end for lack of an account.
    if (!context_ || !watchedUser_ || !watchedTemplates_ || !context_->account) {
        return false;
    }
    const auto account = context_->account();
    if (!account) {
        return false;
    }
    return configFingerprint(*account, planAppleSlotsNow()) != appliedConfigFingerprint_;
}

QCoro::Task<bool> CardReaderConfiguration::reconfigureInPlace()
{
    // True here means that nothing had to be done, not that the last pass was complete;
    // isFullyConfigured() tells that.
    if (!configSourcesMoved()) {
        co_return true;
    }
    qCInfo(lcConfig).noquote() << QStringLiteral(
        "reader keys or Apple slot templates changed — reconfiguring the reader");
    co_return co_await configure();
}

} // namespace merovin
