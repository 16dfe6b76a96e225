/*
 * Assembles what the template wizard needs from the application context and opens it.
 * templateWizardInputs copies the user's details once, then fills the inputs with callbacks for
 * navigation, logout, images, places and the AI services. These may run long after the call, so
 * they hold QPointers to the context's objects and shared ownership of the cloud clients. Without
 * clients the cloud callbacks stay unset, while navigation, file picking and the logout steps are
 * still provided.
 */
#include "app/main/template_wizard_screens.h"

#include "app/l10n/app_l10n.h"
#include "app/log/log_categories.h"
#include "app/main/enroll_screens.h"
#include "app/main/place_lookup.h"
#include "app/main/preview_holder_name.h"
#include "app/main/session_template_publisher.h"
#include "app/models/upload_rules.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/locations_provider.h"
#include "app/providers/template_publish_sinks.h"
#include "app/providers/template_publisher.h"
#include "app/providers/templates_provider.h"
#include "app/screens/enroll/enroll_qr_panel.h"
#include "app/screens/mobile/template_wizard/open_template_wizard.h"
#include "app/services/ai/ai_template_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/integrations/meta_connection_service.h"
#include "app/services/locations/geocoding_service.h"
#include "app/services/templates/default_template_service.h"
#include "app/services/templates/logo_accent.h"
#include "app/services/templates/pass_image_fetch.h"
#include "app/services/templates/template_files_service.h"
#include "app/services/templates/template_image_lookup.h"
#include "app/services/templates/template_publish_flow.h"
#include "platform/os/file_picker.h"
#include "platform/os/picked_file_reader.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

namespace merovin {
namespace {

// Gives no value for a missing document, one that is not an object, an absent key, a value that is
// not a string, or text that is blank after trimming. "  US " gives "US" and "   " gives nothing,
// so callers need no test for empty text.
std::optional<QString> trimmedText(const std::optional<Json>& document, const char* key)
{
    if (!document || !document->is_object() || !document->contains(key) || !(*document)[key].is_string()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString((*document)[key].get<std::string>()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QCoro::Task<std::optional<PickedImageFile>> pickImageFile(QPointer<QWidget> context)
{
    // The picker is a local of the coroutine, so it stays alive while the dialog is awaited.
    const std::unique_ptr<FilePicker> picker = createSystemFilePicker();
    std::optional<PickedFile> file;
    try {
        QCoro::Task<std::optional<PickedFile>> picking =
            picker->pickFile(context, QString(),
                             {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                              QStringLiteral("webp"), QStringLiteral("heic")},
                             kMaxTemplateUploadBytes);
        file = co_await std::move(picking);
    } catch (const PickedFileError& error) {
        // Not a regular file: refused like one over the limit.
        qCDebug(lcTemplates) << "Picked image refused:" << error.what();
        // A refusal is returned as a value with the too-large flag set and no bytes, so the caller
        // can name the file; an empty result would look like a cancelled dialog.
        std::optional<PickedImageFile> refused = PickedImageFile{{}, error.fileName(), true};
        co_return refused;
    }
    // No file and an empty file both count as nothing picked. A file over the limit goes on even
    // without bytes, because its flag has to reach the caller.
    if (!file || (!file->tooLarge && file->bytes.isEmpty())) {
        co_return std::nullopt;
    }
    std::optional<PickedImageFile> picked = PickedImageFile{file->bytes, file->name, file->tooLarge};
    co_return picked;
}

// Bytes already at hand are measured directly; otherwise the URL is fetched first. A failed fetch
// and data that Qt cannot decode both give no size instead of an error. The parameters are taken
// by value because the coroutine may be suspended after its caller has returned.
QCoro::Task<std::optional<QSize>> measureImage(std::shared_ptr<CloudClients> clients, PassImageSource source)
{
    QByteArray bytes = source.bytes;
    if (!source.isBytes()) {
        try {
            bytes = co_await fetchPassImage(clients->http(), source.url);
        } catch (const std::exception&) {
            co_return std::nullopt;
        }
    }
    const QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        co_return std::nullopt;
    }
    co_return image.size();
}

// The session's client, or an owner client with an empty key so the calls fail and say so.
AuthedHttp sessionApi(const QPointer<SignInState>& person, const std::shared_ptr<CloudClients>& clients)
{
    // The upload and file callbacks come here on each call, so they use the credentials of that
    // moment and not those from when the wizard was opened.
    if (person) {
        if (std::optional<AuthedHttp> api = person->authedHttp()) {
            return *api;
        }
    }
    return clients->ownerApi(QString());
}

} // namespace

TemplateWizardInputs templateWizardInputs(AppContext& context, bool showIntro)
{
    TemplateWizardInputs inputs;
    inputs.showIntro = showIntro;
    inputs.clock = context.clock;
    QPointer<SignInState> person(context.signIn());
    if (person) {
        inputs.uid = person->userId();
        inputs.email = person->email();
        inputs.companyName = person->accountName();
        const std::optional<Json> user = person->userDocument();
        inputs.holderName = previewHolderName(person);
        inputs.country = trimmedText(user, "country");
    }
    inputs.publisher = sessionTemplatePublisher(context, QStringLiteral("Wizard"));
    QPointer<AppContext> app(&context);
    inputs.navigate = [app](const QString& location) {
        if (app && app->router != nullptr) {
            app->router->go(location);
        }
    };
    inputs.markSkipped = [](std::optional<QString> uid) {
        return DefaultTemplateService::markTemplateSetupSkipped(uid);
    };
    // The providers are looked up when the logout starts, not when the inputs are built. Each step
    // tests its own pointer, so an object destroyed in the meantime turns that step into a no-op.
    inputs.logoutSteps = [app, person]() {
        WizardLogoutSteps steps;
        // Resolves the router when called and returns a function that no longer needs the context,
        // so navigation still works if the context goes away but the router remains.
        steps.takeRouter = [app]() -> std::function<void(const QString&)> {
            QPointer<Router> router(app ? app->router : nullptr);
            return [router](const QString& location) {
                if (router) {
                    router->go(location);
                }
            };
        };
        QPointer<GlobalTemplateProvider> selection(app ? app->templateSelection() : nullptr);
        QPointer<TemplatesProvider> templates(app ? app->templates() : nullptr);
        steps.clears = {[selection] {
                            if (selection) {
                                selection->clearSelection();
                            }
                        },
                        [templates] {
                            if (templates) {
                                templates->clear();
                            }
                        },
                        [person] {
                            if (person) {
                                person->clear();
                            }
                        }};
        // A coroutine lambda keeps its captures in the closure, not in the coroutine's frame.
        // `person` is read before the first suspension and not after it; code added behind the
        // co_await would need a local copy.
        steps.signOut = [person]() -> QCoro::Task<> {
            if (person) {
                co_await person->signOut();
            }
        };
        return steps;
    };
    // Each callback below captures its own copy of this shared pointer, so the clients live as
    // long as the inputs do, even if the context drops them.
    std::shared_ptr<CloudClients> clients = context.clients;
    if (clients) {
        inputs.sampleAccent = [clients](QString url) { return sampleLogoAccent(fetchPassImage(clients->http(), url)); };
        inputs.design.preview.fetch = [clients](QString url) { return fetchTemplateImage(clients, url); };
        inputs.design.preview.downloadUrl = [clients](QString path) { return templateStorageUrl(clients, path); };
        inputs.design.services.upload = [person, clients](QByteArray bytes, QString name,
                                                          std::optional<QString> purpose) {
            return TemplateFilesService().uploadImage(sessionApi(person, clients), bytes, name, purpose);
        };
        inputs.design.services.getFile = [person, clients](QString id) {
            return TemplateFilesService().getFile(id, sessionApi(person, clients));
        };
        inputs.design.services.logoForm = [person, clients](QString id, std::optional<QString> color, QString role) {
            return TemplateFilesService().logoForm(id, sessionApi(person, clients), color, role);
        };
        inputs.design.services.measure = [clients](PassImageSource source) { return measureImage(clients, source); };
        inputs.design.assets = [clients](QString kind) { return templateLibraryImages(clients, kind); };
        inputs.ai.ai = std::make_shared<AiTemplateService>(clients);
        inputs.ai.meta = std::make_shared<MetaConnectionService>(clients);
        inputs.location.search = [clients](QString text) { return searchPlaces(clients, text); };
        inputs.location.reverse = [clients](double lat, double lng) { return placeAt(clients, lat, lng); };
    }
    inputs.languageCode = [] { return AppL10n::locale().language; };
    // The position source is taken from the context now and stored in the lambda, so asking for
    // the position later does not touch the context.
    inputs.location.currentPosition = [source = positionSourceOf(context)] { return currentPlacePosition(source); };
    inputs.design.pickFile = pickImageFile;
    // The preview's holder name is set only for a person with a display name; it is the name
    // computed above, or empty text when there is none.
    if (person && person->displayName()) {
        inputs.design.preview.holderName = inputs.holderName.value_or(QString());
    }
    EnrollHubServices hub = enrollHubServices(context);
    // The services are captured by value, so each panel gets its own copy and the callback can be
    // used repeatedly. The new panel has no parent yet; whoever calls this takes it over.
    inputs.qrPanel = [hub](TemplateRecord record) -> QWidget* { return new EnrollQrPanel(std::move(record), hub); };
    return inputs;
}

QCoro::Task<> openTemplateWizard(QWidget* over, AppContext& context, bool showIntro)
{
    // The inputs are built before the coroutine first suspends, and the temporary lives until the
    // whole co_await expression ends, so it remains valid while the wizard is awaited.
    co_await openTemplateWizardPage(over, templateWizardInputs(context, showIntro));
}

} // namespace merovin
