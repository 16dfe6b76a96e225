#pragma once

#include "app/models/publish_outcome.h"
#include "app/models/template_draft.h"
#include "app/models/template_record.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

enum class WizardCreateStatus { idle, creating, success, error };

// How the wizard publishes and where it leads afterwards.
struct WizardPublishInputs {
    // Runs one publish (the template publisher with the session's access); none when it did not start.
    std::function<QCoro::Task<std::optional<PublishOutcome>>(TemplateDraft draft, std::function<void()> onStarted)>
        publish{};
    std::function<void(const QString& location)> navigate{};
    Clock* clock = nullptr;
};

// The wizard's publishing and its end: the status view's state; with a QR sign-up the live view stays until
// Done, otherwise the members list follows 900 ms after success and Continue is offered 3 s after that.
class WizardPublisher : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kLeaveAfterMs = 900;
    static constexpr qint64 kOfferExitAfterMs = 3000;

    explicit WizardPublisher(WizardPublishInputs inputs, QObject* parent = nullptr);

    WizardCreateStatus status() const { return status_; }
    const QString& errorText() const { return errorText_; }
    // The created record with its `enrollForm`, while the live sign-up view shows.
    const std::optional<TemplateRecord>& createdRecord() const { return createdRecord_; }
    bool showExit() const { return showExit_; }

    // Publishes the draft (the first run or a retry).
    void create(TemplateDraft draft);
    // Done and Continue: to the members list.
    void leave();

signals:
    void changed();

private:
    QCoro::Task<> run(TemplateDraft draft);
    void setStatus(WizardCreateStatus status);

    WizardPublishInputs inputs_;
    WizardCreateStatus status_ = WizardCreateStatus::idle;
    QString errorText_;
    std::optional<TemplateRecord> createdRecord_;
    bool showExit_ = false;
    TimerHandle exitTimer_;
    TaskScope scope_{this};
};

} // namespace merovin
