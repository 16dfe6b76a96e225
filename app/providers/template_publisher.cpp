/*
 * Runs a template editor's publishes over the single PublishFlow kept in State. publish() asks for
 * the access anew on each call, lays the form's choices over it and awaits the flow. running() and
 * createdId() read that same flow, so they answer for the runs made through this publisher.
 */
#include "app/providers/template_publisher.h"

#include "app/services/templates/template_publish_flow.h"

namespace merovin {

struct TemplatePublisher::State {
    State(std::function<PublishAccess()> accessOf, PublishSinks sinks, QString logPrefix)
        : access(std::move(accessOf)), flow(std::move(sinks), std::move(logPrefix))
    {
    }

    std::function<PublishAccess()> access;
    PublishFlow flow;
};

TemplatePublisher::TemplatePublisher(std::function<PublishAccess()> access, PublishSinks sinks, QString logPrefix)
    : state_(std::make_unique<State>(std::move(access), std::move(sinks), std::move(logPrefix)))
{
}

TemplatePublisher::~TemplatePublisher() = default;

QCoro::Task<std::optional<PublishOutcome>> TemplatePublisher::publish(TemplateDraft draft,
                                                                      const AppLocalizations* texts,
                                                                      std::function<void()> onStarted, PublishForm form)
{
    // Without an access function the flow gets an empty PublishAccess.
    PublishAccess access = state_->access ? state_->access() : PublishAccess{};
    // The form's look and texts win over those of the access, but only when given; an unset one
    // leaves the access's own value.
    if (form.enrollPreset) {
        access.enrollPreset = std::move(form.enrollPreset);
    }
    if (form.formTexts != nullptr) {
        access.formTexts = form.formTexts;
    }
    std::optional<PublishOutcome> outcome =
        co_await state_->flow.publish(std::move(draft), std::move(access), texts, std::move(onStarted));
    co_return outcome;
}

bool TemplatePublisher::running() const
{
    return state_->flow.running();
}

const std::optional<QString>& TemplatePublisher::createdId() const
{
    return state_->flow.createdId();
}

} // namespace merovin
