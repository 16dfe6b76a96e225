/*
 * Fills a PublishSinks with callbacks that pass the publish flow's account writes on to the
 * holders. The holders are captured as QPointers, so a callback that runs after its holder went
 * finds null: adding a location then throws, while selecting and refreshing do nothing. The
 * default template goes through DefaultTemplateService and needs no holder.
 */
#include "app/providers/template_publish_sinks.h"

#include "app/providers/global_template_provider.h"
#include "app/providers/locations_provider.h"
#include "app/providers/templates_provider.h"
#include "app/services/templates/default_template_service.h"
#include "app/services/templates/template_publish_flow.h"
#include "platform/errors/error.h"

#include <QPointer>
#include <stdexcept>

namespace merovin {

PublishSinks templatePublishSinks(LocationsProvider* locations, GlobalTemplateProvider* selection,
                                  TemplatesProvider* templates)
{
    PublishSinks sinks;
    const QPointer<LocationsProvider> locationHolder(locations);
    sinks.addLocation = [locationHolder](LocationInput input, QString ownerId) -> QCoro::Task<> {
        if (!locationHolder) {
            throw Error({"locations", "no-holder"}, "no locations holder");
        }
        QCoro::Task<> adding = locationHolder->addLocation(std::move(input), std::move(ownerId));
        co_await std::move(adding);
    };
    sinks.setDefaultTemplate = [](TemplateRecord record) -> QCoro::Task<> {
        co_await DefaultTemplateService::setDefaultTemplate(std::move(record));
    };
    const QPointer<GlobalTemplateProvider> selectionHolder(selection);
    sinks.selectTemplate = [selectionHolder](QString id, TemplateRecord record) {
        if (selectionHolder) {
            selectionHolder->selectTemplate(id, record);
        }
    };
    // Without a list refreshTemplates is not set here at all; with a list that goes later the
    // callback is there and ends without work.
    if (templates) {
        const QPointer<TemplatesProvider> list(templates);
        sinks.refreshTemplates = [list]() -> QCoro::Task<> {
            if (list) {
                co_await list->refreshTemplates();
            }
        };
    }
    return sinks;
}

} // namespace merovin
