#include "app/screens/templates/templates_error_state.h"

#include "app/design/widgets/merovin_display.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/providers/templates_provider.h"
#include "platform/async/task_scope.h"

#include <QPointer>

namespace merovin {

QString templatesErrorText(const AppLocalizations& texts, const QString& error)
{
    return error == TemplatesProvider::kAuthenticationRequired ? texts::authenticationRequired(texts) : error;
}

QWidget* templatesErrorState(TemplatesProvider* store, const QString& message, const QString& retryKey,
                             const QString& objectName)
{
    QPointer<TemplatesProvider> target = store;
    auto* error = new MerovinErrorState(
        message,
        [target] {
            if (target) {
                TaskScope::application().start([target] { return target->refreshTemplates(); });
            }
        },
        {}, retryKey);
    error->setObjectName(objectName);
    return error;
}

} // namespace merovin
