/*
 * Runs a publish from the checks to the selection of the new template. publish() guards against a
 * second run and turns exceptions into an outcome with a message, while run() does the ordered
 * work: store the design, save the location, set the default, select. The created id and the
 * saved-location mark outlive a failed run, so a retry on the same instance repeats only what is
 * still needed.
 */
#include "app/services/templates/template_publish_flow.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/log/log_categories.h"
#include "app/models/enroll_form_json.h"
#include "app/models/enroll_presets.h"
#include "app/models/template_wizard_rules.h"
#include "platform/async/scope_link.h"

namespace merovin {

PublishFlow::PublishFlow(PublishSinks sinks, QString logPrefix)
    : sinks_(std::move(sinks)), logPrefix_(std::move(logPrefix))
{
}

QCoro::Task<std::optional<PublishOutcome>> PublishFlow::publish(TemplateDraft draft, PublishAccess access,
                                                                const AppLocalizations* texts,
                                                                std::function<void()> onStarted)
{
    if (!templateDraftCanCreate(draft) || running_) {
        co_return std::nullopt;
    }
    if (!access.api) {
        co_return PublishOutcome{false, texts::wizardMissingApiKey(*texts), createdId()};
    }
    if (!access.mayCreate) {
        co_return PublishOutcome{false, texts::wizardNoCreatePermission(*texts), createdId()};
    }
    // There is no suspension between the test of running_ and this line, so a second call made
    // during the first one's requests sees it set.
    running_ = true;
    if (onStarted) {
        onStarted();
    }
    PublishOutcome outcome;
    try {
        // run() fills the outcome through the pointer, so the record and form stay in it even if a
        // later step throws.
        co_await run(std::move(draft), std::move(access), &outcome);
        outcome.succeeded = true;
    } catch (const std::exception& error) {
        qCDebug(lcTemplates).noquote() << logPrefix_ + QStringLiteral(": create failed —") << error.what();
        // An id means the template exists, perhaps from an earlier attempt, so the message is not
        // that of a failed create.
        outcome.errorText =
            createdId() ? texts::wizardDesignSaveFailed(*texts) : templateCreateFailureMessage(*texts, error);
    }
    running_ = false;
    outcome.createdId = createdId();
    co_return outcome;
}

QCoro::Task<> PublishFlow::run(TemplateDraft draft, PublishAccess access, PublishOutcome* outcome)
{
    const EnrollPreset preset = access.enrollPreset.value_or(publishedEnrollPreset(draft.enrollPresetId));
    const QString formJson = enrollFormJson(preset, draft.issuerName, draft.enroll, access.formTexts);
    const TemplateRecord record = co_await publication_.publish(draft, formJson, access.accountId, *access.api);
    outcome->record = record;
    outcome->enrollFormJson = formJson;
    // This step swallows its own exceptions, whereas one from setDefaultTemplate ends the run
    // before the selection.
    co_await saveLocation(draft, access.accountId);
    co_await sinks_.setDefaultTemplate(record);
    // A missing stillOpen callback counts as open. It is asked only now because the view may have
    // gone during the waits above.
    const bool open = !sinks_.stillOpen || sinks_.stillOpen();
    if (!open) {
        co_return;
    }
    sinks_.selectTemplate(*createdId(), record);
    if (sinks_.refreshTemplates) {
        startRefresh();
    }
}

void PublishFlow::startRefresh()
{
    // The task carries its own copies of the callback and the prefix instead of reaching them
    // through this.
    scope_.start([refresh = sinks_.refreshTemplates, prefix = logPrefix_]() -> QCoro::Task<> {
        try {
            co_await refresh();
        } catch (const std::exception& error) {
            qCDebug(lcTemplates).noquote()
                << prefix + QStringLiteral(": template list refresh failed:") << error.what();
        }
    });
}

QCoro::Task<> PublishFlow::saveLocation(TemplateDraft draft, QString accountId)
{
    // If a first run saves the location and then fails to set the default, the retry stops here
    // and adds no second location.
    if (locationSaved_ || !shouldSaveDraftLocation(draft) || !sinks_.addLocation) {
        co_return;
    }
    LocationInput input;
    input.name = draft.locationName.value_or(QString()).trimmed();
    const QString address = draft.locationAddress.value_or(QString()).trimmed();
    if (!address.isEmpty()) {
        input.address = address;
    }
    try {
        co_await sinks_.addLocation(input, accountId);
        // Set only after the write came back, so a failed save is tried again on the next publish.
        locationSaved_ = true;
    } catch (const std::exception& error) {
        qCDebug(lcTemplates).noquote() << logPrefix_ + QStringLiteral(": account location save failed (non-fatal):")
                                       << error.what();
    }
}

} // namespace merovin
