/*
 * Builds the desktop pages for login, templates, language and membership plans from a route
 * request. The template pages share one services struct, filled from the context and the shell,
 * through which they navigate, fetch images, check permissions and open the designer. The
 * designer's own inputs are gathered only when it is opened. Callbacks hold guarded pointers to
 * the context and sign-in state, or share ownership of the cloud clients, because they run after
 * the page function has returned. Records passed along with a navigation are turned into document
 * maps before a template page sees them.
 */
#include "app/main/desktop_screens.h"

#include "app/config/auth_endpoints.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/localization_provider.h"
#include "app/main/account_switching.h"
#include "app/main/analytics_screens.h"
#include "app/main/main_shell.h"
#include "app/main/place_lookup.h"
#include "app/main/preview_holder_name.h"
#include "app/main/session_template_publisher.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/desktop_active_templates.h"
#include "app/providers/locations_provider.h"
#include "app/providers/membership_plan_pricing.h"
#include "app/providers/sign_in/sign_in_flows.h"
#include "app/providers/template_publish_sinks.h"
#include "app/providers/template_publisher.h"
#include "app/screens/desktop/language_settings_screen_desktop.h"
#include "app/screens/login/login_screen.h"
#include "app/screens/membership_plans/membership_plans_screen.h"
#include "app/screens/template_designer/images/designer_image_pick.h"
#include "app/screens/template_designer/open_template_designer.h"
#include "app/screens/templates/active_templates_screen.h"
#include "app/screens/templates/template_analytics_page.h"
#include "app/screens/templates/template_picker_screen.h"
#include "app/screens/templates/template_screen.h"
#include "app/screens/templates/template_section_screen.h"
#include "app/screens/templates/templates_screen.h"
#include "app/services/ai/ai_template_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/integrations/meta_connection_service.h"
#include "app/services/locations/geocoding_service.h"
#include "app/services/memberships/membership_settings_service.h"
#include "app/services/templates/default_template_service.h"
#include "app/services/templates/pass_image_fetch.h"
#include "app/services/templates/template_files_service.h"
#include "app/services/templates/template_image_lookup.h"
#include "app/services/templates/template_publish_flow.h"
#include "platform/errors/error.h"
#include "platform/os/file_picker.h"
#include "platform/os/url_launcher.h"

#include <QApplication>
#include <QPointer>
#include <stdexcept>

namespace merovin {

namespace {

// The missing client is reported from inside the coroutine, so the caller meets it as a failure of
// the awaited upload, in the same place as an error of the upload itself. The arguments are values
// because they must outlive the caller's own variables while the upload is suspended.
QCoro::Task<TemplateFile> uploadDesignerImage(std::optional<AuthedHttp> api, QByteArray bytes, QString fileName,
                                              QString purpose)
{
    if (!api) {
        throw Error({"templates", "not-signed-in"}, "not signed in");
    }
    const TemplateFilesService files;
    TemplateFile file = co_await files.uploadImage(*api, std::move(bytes), std::move(fileName), std::move(purpose));
    co_return file;
}

// Gives the designer callback a finished task with no result, of the same type as the one returned
// when the designer does open, so both of its branches fit one return type.
QCoro::Task<std::optional<QString>> noDesigner()
{
    co_return std::nullopt;
}

// The designer's inputs from the run: the session's client and rights, the landed holders, the geocoder
// and the preview's image fetch.
DesignerScreenInputs designerInputs(AppContext& context)
{
    DesignerScreenInputs inputs;
    QPointer<SignInState> person(context.signIn());
    inputs.preview.holderName = previewHolderName(person).value_or(QString());
    if (person) {
        const std::optional<Json> user = person->userDocument();
        if (user && user->is_object() && (*user)["companyName"].is_string()) {
            inputs.companyName = QString::fromStdString((*user)["companyName"].get<std::string>());
        }
    }
    // The publisher is set outside the test for clients below, as are the current position, the
    // upload and the image pick; the searches, fetches and AI services stay at their defaults when
    // the context has no clients.
    inputs.publisher = sessionTemplatePublisher(context, QStringLiteral("Designer"));
    if (const std::shared_ptr<CloudClients> clients = context.clients) {
        inputs.location.search = [clients](QString text) { return searchPlaces(clients, text); };
        inputs.location.reverse = [clients](double lat, double lng) { return placeAt(clients, lat, lng); };
        inputs.preview.fetch = [clients](QString url) { return fetchTemplateImage(clients, url); };
        inputs.preview.downloadUrl = [clients](QString path) { return templateStorageUrl(clients, path); };
        // Copies the function assigned two lines above, so it must stay after that assignment;
        // copied earlier it would be empty.
        inputs.images.fetch = inputs.preview.fetch;
        inputs.images.assets = [clients](QString kind) { return templateLibraryImages(clients, kind); };
        inputs.ai.services.ai = std::make_shared<AiTemplateService>(clients);
        inputs.ai.services.meta = std::make_shared<MetaConnectionService>(clients);
        inputs.ai.launcher = std::shared_ptr<UrlLauncher>(createSystemUrlLauncher());
        inputs.ai.languageCode = AppL10n::locale().language;
    }
    // The position source is taken from the context now and stored in the closure, which therefore
    // does not need the context when the position is asked for.
    inputs.location.currentPosition = [source = positionSourceOf(context)] { return currentPlacePosition(source); };
    // The client is requested for each upload, so the designer can stay open across a change of
    // session. If the sign-in state is gone, the empty client makes uploadDesignerImage throw.
    inputs.images.upload = [person](QByteArray bytes, QString fileName, QString purpose) {
        std::optional<AuthedHttp> api = person ? person->authedHttp() : std::nullopt;
        return uploadDesignerImage(std::move(api), std::move(bytes), std::move(fileName), std::move(purpose));
    };
    std::shared_ptr<FilePicker> picker(createSystemFilePicker());
    // The closure keeps the picker alive, and the parent window is whichever is active at the
    // moment of the pick.
    inputs.images.pick = [picker]() { return pickDesignerImage(picker, QApplication::activeWindow(), QString()); };
    return inputs;
}

} // namespace

// Makes a fresh set of services at each call. The shell may be null, and desktopActive is then
// null as well; the context must exist, which the page functions check before calling.
TemplateScreenServices templateScreenServices(AppContext& context, MainShell* shell)
{
    TemplateScreenServices services;
    SignInState* user = context.signIn();
    services.account = user != nullptr ? user->accountSource() : nullptr;
    services.templates = context.templates();
    services.selection = context.templateSelection();
    services.desktopActive = shell != nullptr ? shell->activeTemplates() : nullptr;
    QPointer<AppContext> guard(&context);
    services.navigate = [guard](const QString& location) {
        if (guard && guard->router != nullptr) {
            guard->router->go(location);
        }
    };
    services.navigateWith = [guard](const QString& location, const QVariantMap& extra) {
        if (guard && guard->router != nullptr) {
            guard->router->go(location, extra);
        }
    };
    services.launcher = std::shared_ptr<UrlLauncher>(createSystemUrlLauncher());
    services.webHost = AuthEndpoints::current().webAppUrl;
    std::shared_ptr<CloudClients> clients = context.clients;
    // fetchImage stays unset unless the clients are initialised at this moment; clients that
    // become ready later do not add it to services already made.
    if (clients && clients->isInitialized()) {
        services.fetchImage = [clients](QString url) { return fetchTemplateImage(clients, std::move(url)); };
    }
    QPointer<SignInState> person(user);
    // Answers no once the sign-in state has been deleted, and otherwise asks it anew, so changed
    // rights apply at the next check.
    services.hasMembershipPermission = [person](const QString& permission) {
        return person && person->hasMembershipPermission(permission);
    };
    services.loadUserData = [person] {
        if (person) {
            person->loadUserData();
        }
    };
    services.switching = accountSwitchingOf(&context);
    // The parameter is the widget the designer opens from and hides the function's own context,
    // which is reached through the guard. The inputs are built here, at opening, so the company
    // name, holder name and language are those of that moment.
    services.openTemplateDesigner = [guard](QWidget* context) {
        if (!guard) {
            return noDesigner();
        }
        return openTemplateDesignerPage(context, designerInputs(*guard));
    };
    return services;
}

// Works without a context, unlike the template pages: the flows then get null clients and the two
// signals lead nowhere. The page is also the receiver of both connections, so they end when it is
// destroyed.
QWidget* loginPage(const RoutePageRequest& request)
{
    auto signIn = std::make_shared<SignInFlows>(request.context ? request.context->clients : nullptr);
    auto* page = new LoginScreen(std::move(signIn), {}, request.parent);
    QPointer<AppContext> guard(request.context);
    QObject::connect(page, &LoginScreen::signedIn, page, [guard] {
        if (guard && guard->router != nullptr) {
            guard->router->refresh();
        }
    });
    QObject::connect(page, &LoginScreen::homeRequested, page, [guard] {
        if (guard && guard->router != nullptr) {
            guard->router->go(QStringLiteral("/"));
        }
    });
    return page;
}

QWidget* templatePickerPage(const RoutePageRequest& request)
{
    if (request.context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new TemplatePickerScreen(templateScreenServices(*request.context, request.shell));
}

QWidget* activeTemplatesPage(const RoutePageRequest& request)
{
    if (request.context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new ActiveTemplatesScreen(templateScreenServices(*request.context, request.shell));
}

namespace {

// Declared ahead because this function and documentMapOf call each other to convert maps inside
// maps.
firestore::Value documentValueOf(const QVariant& value);

firestore::Map documentMapOf(const QVariantMap& map)
{
    firestore::Map out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        out.set(it.key().toStdString(), documentValueOf(it.value()));
    }
    return out;
}

// Goes by the variant's exact stored type. For example, {"name": "Gold", "style": {"stamps": 10}}
// becomes a map with a string and a nested map, where the int 10 is widened to 64 bits and stays a
// whole number rather than a double. A type not listed, such as a list, becomes null, so a new
// kind of field needs its own case here.
firestore::Value documentValueOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString().toStdString();
    case QMetaType::QVariantMap:
        return documentMapOf(value.toMap());
    default:
        return nullptr;
    }
}

// A record handed in the navigation's extra: a document map, or a plain variant map read as one.
firestore::Map extraRecord(const NavigationExtra& extra, const QString& key)
{
    if (!extra) {
        return {};
    }
    const QVariant value = extra->value(key);
    // The exact type is compared as well, since a variant that can merely be converted should take
    // the path below. There a missing key or a value that is not a map gives an empty QVariantMap,
    // and so an empty record.
    if (value.canConvert<firestore::Map>() && value.metaType() == QMetaType::fromType<firestore::Map>()) {
        return value.value<firestore::Map>();
    }
    return documentMapOf(value.toMap());
}

} // namespace

QWidget* templatesPage(const RoutePageRequest& request)
{
    if (request.context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new TemplatesScreen(templateScreenServices(*request.context, request.shell));
}

// Both records come from the navigation's extra and not from the route, so opening the page
// without an extra passes two empty records to the screen.
QWidget* templatePage(const RoutePageRequest& request)
{
    if (request.context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new TemplateScreen(extraRecord(request.extra, QStringLiteral("template")),
                              extraRecord(request.extra, QStringLiteral("passTemplate")),
                              templateScreenServices(*request.context, request.shell));
}

QWidget* templateSectionPage(const RoutePageRequest& request)
{
    const auto section = request.match.parameters.find(QStringLiteral("section"));
    // A route without a section gives an empty string, which goes on to the plain section screen.
    const QString shown = section != request.match.parameters.end() ? section->second : QString();
    const TemplateRecord record = extraRecord(request.extra, QStringLiteral("template"));
    // Only "analytics" has a page of its own, and it needs the context for its services. Without a
    // context, "analytics" falls through to the section screen like other names, which needs just
    // the section and the template's name.
    if (shown == QLatin1String("analytics") && request.context != nullptr) {
        return new TemplateAnalyticsPage(record, analyticsScreenServices(request.context));
    }
    return new TemplateSectionScreen(shown, templateText(record, "name").value_or(QString()));
}

QWidget* languagePage(const RoutePageRequest& request)
{
    auto* provider = request.context != nullptr
                         ? request.context->holderAs<LocalizationProvider>(QStringLiteral("LocalizationProvider"))
                         : nullptr;
    // Covers both a missing context and a context that holds no localization provider.
    if (provider == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new DesktopLanguageScreen(provider);
}

// The default template the preferences hold, none when either part is missing.
static QCoro::Task<std::optional<StoredDefaultTemplate>> storedDefaultTemplate()
{
    // Both parts are read one after the other before either is tested; an id without its record,
    // or a record without its id, counts as no default.
    const std::optional<QString> id = co_await DefaultTemplateService::getDefaultTemplateId();
    const std::optional<TemplateRecord> record = co_await DefaultTemplateService::getDefaultTemplateData();
    if (!id || !record) {
        co_return std::nullopt;
    }
    const std::optional<StoredDefaultTemplate> stored = StoredDefaultTemplate{*id, *record};
    co_return stored;
}

// Gathers the plans, the selection and the account from the context, and leaves permission checks,
// the end-of-day setting and the default template to callbacks that run when the screen asks.
QWidget* membershipPlansPage(const RoutePageRequest& request)
{
    if (request.context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    AppContext& context = *request.context;
    MembershipPlansScreenServices services;
    services.plans = context.membershipPlans();
    services.selection = context.templateSelection();
    SignInState* user = context.signIn();
    services.account = user != nullptr ? user->accountSource() : nullptr;
    QPointer<SignInState> person(user);
    services.hasMembershipPermission = [person](const QString& permission) {
        return person && person->hasMembershipPermission(permission);
    };
    std::shared_ptr<CloudClients> clients = context.clients;
    // Decided once, while the page is built. It also protects the call to firestore() below, which
    // is evaluated only when the clients exist and are initialised, so pricing receives both the
    // store and the clients or neither.
    const bool connected = clients && clients->isInitialized();
    services.pricing = std::make_shared<MembershipPlanPricing>(connected ? &clients->firestore() : nullptr,
                                                               connected ? clients : nullptr);
    // Reading and writing the setting use the same shared clients, kept alive by the closures; the
    // pointer is passed on even when it is null or not initialised.
    services.readEndOfDay = [clients] { return MembershipSettingsService::getNormalizeExpirationToEndOfDay(clients); };
    services.writeEndOfDay = [clients](bool value) {
        return MembershipSettingsService::setNormalizeExpirationToEndOfDay(clients, value);
    };
    services.storedDefaultTemplate = [] { return storedDefaultTemplate(); };
    return new MembershipPlansScreen(services);
}

} // namespace merovin
