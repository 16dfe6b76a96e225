/*
 * Publishes a draft and keeps the outcome as a status that listeners can read after changed().
 * create() starts run(), which can end in an error text, in a success that keeps the record for
 * the QR view, or in a success that moves to the members page after a pause.
 */
#include "app/screens/mobile/template_wizard/wizard_publisher.h"

namespace merovin {
namespace {

const QString kMembers = QStringLiteral("/members");

bool wantsQrView(const TemplateDraft& draft)
{
    return draft.enrollMethod == EnrollMethod::qrCode || draft.enrollMethod == EnrollMethod::both;
}

} // namespace

WizardPublisher::WizardPublisher(WizardPublishInputs inputs, QObject* parent)
    : QObject(parent), inputs_(std::move(inputs))
{
    if (inputs_.clock == nullptr) {
        inputs_.clock = &Clock::instance();
    }
}

void WizardPublisher::setStatus(WizardCreateStatus status)
{
    status_ = status;
    emit changed();
}

void WizardPublisher::create(TemplateDraft draft)
{
    if (status_ == WizardCreateStatus::creating) {
        return;
    }
    scope_.start([this, draft = std::move(draft)]() { return run(draft); });
}

QCoro::Task<> WizardPublisher::run(TemplateDraft draft)
{
    const bool qrView = wantsQrView(draft);
    auto started = [this] {
        errorText_.clear();
        setStatus(WizardCreateStatus::creating);
    };
    const std::optional<PublishOutcome> outcome = co_await inputs_.publish(draft, started);
    if (!outcome) {
        co_return;
    }
    if (!outcome->succeeded) {
        errorText_ = outcome->errorText;
        setStatus(WizardCreateStatus::error);
        co_return;
    }
    if (qrView && outcome->record) {
        TemplateRecord record = *outcome->record;
        // The enroll form goes into a copy of the record before the success is announced, so
        // listeners find createdRecord_ complete.
        record.set("enrollForm", outcome->enrollFormJson.toStdString());
        createdRecord_ = record;
        setStatus(WizardCreateStatus::success);
        co_return;
    }
    // Reached without a QR view or without a record; clearing first keeps a record of an earlier
    // run from showing with this success.
    createdRecord_.reset();
    setStatus(WizardCreateStatus::success);
    co_await inputs_.clock->sleep(kLeaveAfterMs);
    leave();
    // Counted from the navigation, not from the success, as the pause of kLeaveAfterMs has already
    // passed.
    exitTimer_ = inputs_.clock->singleShot(kOfferExitAfterMs, [this] {
        showExit_ = true;
        emit changed();
    });
}

void WizardPublisher::leave()
{
    if (inputs_.navigate) {
        inputs_.navigate(kMembers);
    }
}

} // namespace merovin
