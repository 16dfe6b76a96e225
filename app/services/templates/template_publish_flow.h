#pragma once

#include "app/models/enroll_presets.h"
#include "app/models/location_writes.h"
#include "app/models/publish_outcome.h"
#include "app/models/template_draft.h"
#include "app/models/template_record.h"
#include "app/services/auth/authed_http.h"
#include "app/services/templates/template_publication.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

class AppLocalizations;

// Who publishes: the account's REST client (none when signed out), the create right and the account the
// template and its location belong to.
struct PublishAccess {
    std::optional<AuthedHttp> api;
    bool mayCreate = false;
    QString accountId;
    // The sign-up look to store; the fixed look of the draft's preset id when none.
    std::optional<EnrollPreset> enrollPreset{};
    // The catalogue the sign-up form's default texts are written in; English when none.
    const AppLocalizations* formTexts = nullptr;
};

// The account-side writes after the design is stored; each one stands for a landed service.
struct PublishSinks {
    std::function<QCoro::Task<>(LocationInput input, QString ownerId)> addLocation;
    std::function<QCoro::Task<>(TemplateRecord record)> setDefaultTemplate;
    std::function<void(QString id, TemplateRecord record)> selectTemplate;
    // The template list's refresh; started, not awaited (a failure is only logged).
    std::function<QCoro::Task<>()> refreshTemplates;
    // False once the caller's view has gone: the selection is then left alone.
    std::function<bool()> stillOpen;
};

// Publishes the designer's or the wizard's draft: creates the template once (a retry reuses it), stores the
// pass design and the sign-up form, saves the draft's location once (a failure is only logged), makes the
// template the desk's default and selects it. One instance lives as long as its screen.
class PublishFlow {
public:
    // `logPrefix` opens the debug lines ("Designer", "Wizard").
    PublishFlow(PublishSinks sinks, QString logPrefix);

    // Nothing (and no call) for a draft without a name or while a run is under way; else the outcome, with
    // `onStarted` called once the checks passed and before the first request.
    QCoro::Task<std::optional<PublishOutcome>> publish(TemplateDraft draft, PublishAccess access,
                                                       const AppLocalizations* texts, std::function<void()> onStarted);

    bool running() const { return running_; }
    const std::optional<QString>& createdId() const { return publication_.createdId(); }
    bool locationSaved() const { return locationSaved_; }

private:
    QCoro::Task<> run(TemplateDraft draft, PublishAccess access, PublishOutcome* outcome);
    void startRefresh();
    QCoro::Task<> saveLocation(TemplateDraft draft, QString accountId);

    PublishSinks sinks_;
    QString logPrefix_;
    TemplatePublication publication_;
    bool running_ = false;
    bool locationSaved_ = false;
    TaskScope scope_{QStringLiteral("PublishFlow")};
};

} // namespace merovin
