/*
 * Sends a template's sign-up form to the template service and reports the result as an optional
 * text, where none means stored. The writer holds only a function that yields the current client,
 * so each call sees the sign-in state of that moment.
 */
#include "app/providers/enroll_form_writer.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/error_texts.h"
#include "app/models/template_api_error.h"
#include "app/services/auth/authed_http.h"
#include "app/services/templates/template_service.h"
#include "app/utils/friendly_error.h"
#include "platform/async/task_scope.h"

namespace merovin {

namespace {

// Takes its arguments by value: the coroutine outlives the call that made it, so references could
// dangle.
QCoro::Task<std::optional<QString>> sendForm(std::optional<AuthedHttp> api, QString templateId, Json form)
{
    const ScreenTexts texts(nullptr);
    if (!api) {
        co_return texts::errorNotSignedIn(*texts);
    }
    // The patch body carries the form under this one key.
    const Json body{{"enrollForm", std::move(form)}};
    std::optional<QString> failure;
    try {
        const TemplateService service;
        QCoro::Task<> patching = service.patchDesign(templateId, body, *api);
        co_await std::move(patching);
    } catch (const TemplateApiException& error) {
        // An API refusal shows its status code as the detail; other failures show their friendly
        // text.
        failure = texts::errorWithDetail(*texts, error.statusCode());
    } catch (const std::exception& error) {
        failure = texts::errorWithDetail(*texts, friendlyErrorMessage(error, *texts));
    }
    co_return failure;
}

} // namespace

EnrollFormWriter::EnrollFormWriter(ApiSource api) : api_(std::move(api))
{
}

bool EnrollFormWriter::canSave() const
{
    // The source itself may be unset in a default-made writer, and calling an empty std::function
    // throws.
    return api_ && api_().has_value();
}

QCoro::Task<std::optional<QString>> EnrollFormWriter::save(QString templateId, Json form) const
{
    // The client is fetched here, not in the coroutine, so the returned task doesn't refer to the
    // writer. Signing out after canSave() leaves none, which gives the not-signed-in text.
    std::optional<AuthedHttp> api = api_ ? api_() : std::nullopt;
    return sendForm(std::move(api), std::move(templateId), std::move(form));
}

} // namespace merovin
