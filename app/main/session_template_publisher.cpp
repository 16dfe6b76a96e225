/*
 * Wires a template publisher to the running session: a callback that reads the session's access,
 * the sinks that publishing writes to, and the log prefix.
 */
#include "app/main/session_template_publisher.h"

#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/providers/locations_provider.h"
#include "app/providers/template_publish_sinks.h"
#include "app/providers/template_publisher.h"
#include "app/services/templates/template_publish_flow.h"

#include <QPointer>

namespace merovin {

std::shared_ptr<TemplatePublisher> sessionTemplatePublisher(AppContext& context, QString logPrefix)
{
    QPointer<SignInState> person(context.signIn());
    // Access is read at each call, so a changed account or permission shows in the next one. The
    // weak pointer covers a publisher that outlives the sign-in holder: it then gets default
    // access.
    auto access = [person]() -> PublishAccess {
        if (!person) {
            return {};
        }
        return {person->authedHttp(), person->hasMembershipPermission(QStringLiteral("templates.create")),
                person->effectiveAccountId().value_or(QString())};
    };
    return std::make_shared<TemplatePublisher>(
        access,
        templatePublishSinks(context.holderAs<LocationsProvider>(QStringLiteral("LocationsProvider")),
                             context.templateSelection(), context.templates()),
        std::move(logPrefix));
}

} // namespace merovin
