/*
 * Runs the design page's image calls as coroutines and writes their results into the wizard's
 * draft. pickLogo() uploads, then updateLogo() stores the logo, measures it and hands over to
 * fitLogo(), which may ask applyLogoForm() for a treated version. chooseColor() joins this chain
 * at fitLogo() and chooseLogoForm() at applyLogoForm(). Uploads restart separately for each kind,
 * so a new picture of one kind does not end the upload of another.
 */
#include "app/screens/mobile/template_wizard/wizard_design_controller.h"

#include "app/models/template_wizard_rules.h"
#include "app/models/upload_rules.h"
#include "app/screens/mobile/template_wizard/wizard_controller.h"
#include "app/utils/logo_fit.h"
#include "platform/errors/error.h"

namespace merovin {
namespace {

const QString kLogo = QStringLiteral("logo");

// An upload the size rule refuses; shown with the upload text.
class UploadTooLargeError : public Error {
public:
    UploadTooLargeError() : Error(ErrorCode{"upload", "too-large"}, "the image is larger than 25 MB") {}
};

} // namespace

// The wizard is held by reference, so it has to outlive this controller.
WizardDesignController::WizardDesignController(WizardController& wizard, WizardDesignServices services, QObject* parent)
    : QObject(parent), wizard_(wizard), services_(std::move(services))
{
}

std::optional<QByteArray> WizardDesignController::localBytes(const QString& kind) const
{
    const auto found = localBytes_.find(kind);
    if (found == localBytes_.end()) {
        return std::nullopt;
    }
    return found->second;
}

// The picked bytes show the untreated logo, so they are offered only while the draft has no forms
// or the role is "original". With another role the caller gets none.
std::optional<QByteArray> WizardDesignController::logoPreviewBytes() const
{
    const std::optional<LogoForms>& forms = wizard_.draft().logoForms;
    if (forms && forms->role != QLatin1String("original")) {
        return std::nullopt;
    }
    return localBytes(kLogo);
}

void WizardDesignController::setDraft(const TemplateDraftEdit& edit)
{
    // Builds on the draft as it is now, not on one read before a wait, so changes made meanwhile
    // to other fields survive.
    wizard_.setDraft(wizard_.draft().copyWith(edit));
}

RestartableScope& WizardDesignController::uploads(const QString& kind)
{
    // The index operator adds an empty slot for a kind seen for the first time. The scope then
    // stays in the map, because a later restart() must reach the same one to end the earlier
    // upload.
    std::unique_ptr<RestartableScope>& scope = uploadScopes_[kind];
    if (!scope) {
        scope = std::make_unique<RestartableScope>(scope_);
    }
    return *scope;
}

void WizardDesignController::report(const std::exception& error, int durationMs)
{
    emit failed(services_.failureText ? services_.failureText(error) : QString::fromUtf8(error.what()), durationMs);
}

QCoro::Task<std::optional<WizardImage>> WizardDesignController::upload(QString kind, QByteArray bytes, QString fileName)
{
    // Both refusals come before restart(), so an empty or oversized pick leaves an upload already
    // under way alone.
    if (bytes.isEmpty() || fileName.isEmpty()) {
        co_return std::nullopt;
    }
    if (uploadTooLarge(bytes.size())) {
        refuseTooLarge();
        co_return std::nullopt;
    }
    // A newer upload of the kind ends this one's wait.
    TaskScope& scope = uploads(kind).restart();
    // Set before the wait, so the picture can be drawn from memory while the file is still being
    // sent.
    localBytes_[kind] = bytes;
    ++uploads_;
    emit busyChanged();
    const std::optional<QString> purpose =
        kind == QLatin1String("artwork") ? std::nullopt : std::optional<QString>(uploadPurposeFor(kind));
    std::optional<WizardImage> image;
    try {
        auto send = [upload = services_.upload, bytes, fileName, purpose] { return upload(bytes, fileName, purpose); };
        TemplateFile file = co_await scope.run(send);
        if (kind == kLogo) {
            // The logo's analysis is parked here until updateLogo() puts it into the draft in the
            // same edit as the image.
            pendingForms_ = file.logo;
        }
        image = WizardImage{std::nullopt, file.id, file.url};
    } catch (const std::exception& error) {
        // A superseded upload answers nothing and tells nothing.
        if (!isCancellation(std::current_exception())) {
            report(error, kUploadNoticeMs);
        }
    } catch (const TaskCancelled&) {
        // The caller went midway (a chooser sheet closed while the file is sent); the page stays and counts on.
        --uploads_;
        emit busyChanged();
        // Passed on so that a caller such as pickLogo() ends too, instead of going on as if the
        // upload had returned nothing.
        throw;
    }
    --uploads_;
    emit busyChanged();
    co_return image;
}

void WizardDesignController::refuseTooLarge()
{
    report(UploadTooLargeError(), kUploadNoticeMs);
}

QCoro::Task<> WizardDesignController::pickLogo(QByteArray bytes, QString fileName)
{
    const std::optional<WizardImage> image = co_await upload(kLogo, std::move(bytes), std::move(fileName));
    if (image) {
        co_await updateLogo(*image);
    }
}

QCoro::Task<> WizardDesignController::updateLogo(WizardImage image)
{
    // Treatment answers for the logo before this one no longer apply.
    treatmentScope_.cancel();
    // Forms and pin belong to one particular logo. They change in the same edit as the image, so
    // no listener sees the new logo with the old analysis.
    TemplateDraftEdit edit;
    edit.logo = image;
    edit.logoPinned = false;
    if (pendingForms_) {
        edit.logoForms = pendingForms_;
    } else {
        edit.clearLogoForms = true;
    }
    setDraft(edit);
    std::optional<PassImageSource> source;
    // The preview address is measured when there is one, else the picked bytes. With neither, the
    // logo stays in the draft but its shape is not set and no fit is tried.
    if (image.preview && !image.preview->isEmpty()) {
        source = PassImageSource{*image.preview, {}};
    } else if (const std::optional<QByteArray> bytes = localBytes(kLogo)) {
        source = PassImageSource{{}, *bytes};
    }
    if (!source || !services_.measure) {
        co_return;
    }
    // Measured in the logo upload's scope: a newer logo ends this wait.
    std::optional<QSize> size;
    bool superseded = false;
    try {
        auto measure = [measure = services_.measure, given = *source] { return measure(given); };
        size = co_await uploads(kLogo).current().run(measure);
    } catch (const std::exception&) {
        if (!isCancellation(std::current_exception())) {
            throw;
        }
        superseded = true;
    }
    // Going on would write this older image over the newer logo in the edit below.
    if (superseded) {
        co_return;
    }
    TemplateDraftEdit shape;
    shape.logo = image;
    shape.logoIsWide = logoIsWideFor(size);
    setDraft(shape);
    co_await fitLogo(std::nullopt);
}

QCoro::Task<> WizardDesignController::fitLogo(std::optional<QString> background)
{
    const TemplateDraft& draft = wizard_.draft();
    // A given background takes the place of the draft's colour for this request only; nothing is
    // stored here.
    const std::optional<LogoFormRequest> request =
        logoFitRequest(draft.logoForms, draft.logoPinned, background.value_or(draft.backgroundColor));
    if (!request) {
        // The logo already suits this background: answers asked for an older one no longer apply.
        treatmentScope_.cancel();
        co_return;
    }
    co_await applyLogoForm(request->role, request->pinned, request->color);
}

QCoro::Task<> WizardDesignController::applyLogoForm(QString role, bool pinned, std::optional<QString> color)
{
    const TemplateDraft& draft = wizard_.draft();
    if (!draft.logoForms || !draft.logo || !draft.logo->fileId) {
        co_return;
    }
    // Copied before the wait, because draft refers to the wizard's live draft, which other edits
    // can replace while the call is out.
    const LogoForms forms = *draft.logoForms;
    const QString fileId = *draft.logo->fileId;
    // A colour is sent for "onecolor" alone: the given one, else the one oneColourFor() picks for
    // the draft's background. For other roles it stays empty.
    std::optional<QString> sent;
    if (role == QLatin1String("onecolor")) {
        sent = color ? color : std::optional<QString>(oneColourFor(forms, draft.backgroundColor));
    }
    // A newer treatment ends this one's wait.
    TaskScope& scope = treatmentScope_.restart();
    ++treatments_;
    emit busyChanged();
    try {
        auto treat = [logoForm = services_.logoForm, fileId, sent, role] { return logoForm(fileId, sent, role); };
        TemplateFile file = co_await scope.run(treat);
        TemplateDraftEdit edit;
        edit.logo = WizardImage{std::nullopt, file.id, file.url};
        // When the answer carries no analysis, the forms known before the call are carried on
        // under the new role.
        edit.logoForms = file.logo ? *file.logo : forms.asRole(role, color);
        edit.logoPinned = pinned;
        setDraft(edit);
    } catch (const std::exception& error) {
        if (!isCancellation(std::current_exception())) {
            report(error, kTreatmentNoticeMs);
        }
    }
    --treatments_;
    emit busyChanged();
}

QCoro::Task<> WizardDesignController::loadLogoForms()
{
    const TemplateDraft& draft = wizard_.draft();
    if (!draft.logo || !draft.logo->fileId || draft.logoForms || !services_.getFile) {
        co_return;
    }
    const QString fileId = *draft.logo->fileId;
    try {
        TemplateFile file = co_await services_.getFile(fileId);
        // The draft is read again after the wait: the forms are taken only if the same file is
        // still the logo, so an answer for a replaced logo is dropped.
        const TemplateDraft& now = wizard_.draft();
        if (file.logo && now.logo && now.logo->fileId == fileId) {
            TemplateDraftEdit edit;
            edit.logoForms = file.logo;
            setDraft(edit);
        }
    } catch (const std::exception&) {
    }
}

void WizardDesignController::chooseColor(const QString& hex)
{
    TemplateDraftEdit edit;
    edit.backgroundColor = hex;
    setDraft(edit);
    // The colour is already in the draft here, so the page can show it while the fit runs on its
    // own. If a treatment is asked for, its answer arrives as a second edit.
    scope_.start([this, hex]() { return fitLogo(hex); });
}

void WizardDesignController::chooseLogoForm(const QString& role)
{
    if (busy()) {
        return;
    }
    // The role is pinned because the user picked it, and fitLogo() passes that flag to
    // logoFitRequest() at the next background change. No colour is given, so "onecolor" takes one
    // suited to the draft's background.
    scope_.start([this, role]() { return applyLogoForm(role, true, std::nullopt); });
}

} // namespace merovin
