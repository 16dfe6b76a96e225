#include "app/screens/reader/reader_screen_services.h"

#include "app/providers/card_reader_provider.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"

namespace merovin {

ReaderScreenServices ReaderScreenServices::of(CardReaderProvider* reader, UserDataProvider* user,
                                              TemplatesProvider* templates, GlobalTemplateProvider* selection)
{
    ReaderScreenServices services;
    services.reader = reader;
    QPointer<UserDataProvider> person(user);
    QPointer<TemplatesProvider> list(templates);
    QPointer<GlobalTemplateProvider> chosen(selection);
    services.isEmployee = [person] { return person && person->isEmployee(); };
    services.mayEditSettings = [person] {
        return !person || person->hasMembershipPermission(QStringLiteral("settings.edit"));
    };
    services.readerOrder = [person] { return person ? person->templateReaderOrder() : QStringList(); };
    services.saveReaderOrder = [person](QStringList ids) -> QCoro::Task<> {
        if (person) {
            co_await person->updateTemplateReaderOrder(std::move(ids));
        }
    };
    services.templates = [list] { return list ? list->templates() : TemplateList(); };
    services.selectedTemplateIds = [chosen]() -> std::optional<QStringList> {
        if (!chosen) {
            return std::nullopt;
        }
        return chosen->selectedTemplateIds();
    };
    services.selectedTemplateId = [chosen] { return chosen ? chosen->selectedTemplateId() : std::nullopt; };
    services.selectedTemplateData = [chosen] { return chosen ? chosen->selectedTemplateData() : std::nullopt; };
    services.accountDomain = [person] { return person ? person->customDomain() : std::nullopt; };
    services.changeSources = {user, templates, selection};
    return services;
}

void ReaderScreenServices::follow(QObject* receiver, std::function<void()> onChange) const
{
    auto* relay = new ReaderChangeRelay(std::move(onChange), receiver);
    QList<QObject*> sources;
    for (const QPointer<QObject>& source : changeSources) {
        if (source) {
            sources.append(source);
        }
    }
    if (reader) {
        sources.append(reader.data());
    }
    for (QObject* source : sources) {
        if (source->metaObject()->indexOfSignal("changed()") >= 0) {
            QObject::connect(source, SIGNAL(changed()), relay, SLOT(fire()));
        }
    }
}

} // namespace merovin
