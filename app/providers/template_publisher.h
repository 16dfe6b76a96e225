#pragma once

#include "app/models/enroll_presets.h"
#include "app/models/publish_outcome.h"
#include "app/models/template_draft.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class AppLocalizations;
class PublishFlow;
struct PublishAccess;
struct PublishSinks;

// What a publish stores beside the draft: the sign-up look (the draft's preset's fixed look when none) and
// the catalogue of the sign-up form's default texts (English when none).
struct PublishForm {
    std::optional<EnrollPreset> enrollPreset{};
    const AppLocalizations* formTexts = nullptr;
};

// A template editor's publishing: one publish flow over the account writes, asking for the session's access
// at each publish. One lives as long as its editor; destroying it cancels the work it started.
class TemplatePublisher {
public:
    // `logPrefix` opens the debug lines ("Designer", "Wizard"); `access` none publishes as signed out.
    TemplatePublisher(std::function<PublishAccess()> access, PublishSinks sinks, QString logPrefix);
    ~TemplatePublisher();
    TemplatePublisher(const TemplatePublisher&) = delete;
    TemplatePublisher& operator=(const TemplatePublisher&) = delete;

    // Nothing (and no call) for a draft without a name or while a run is under way; else the outcome, with
    // `onStarted` called once the checks passed and before the first request.
    QCoro::Task<std::optional<PublishOutcome>> publish(TemplateDraft draft, const AppLocalizations* texts,
                                                       std::function<void()> onStarted, PublishForm form = {});

    bool running() const;
    const std::optional<QString>& createdId() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace merovin
