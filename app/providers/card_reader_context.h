#pragma once

#include "app/models/template_record.h"
#include "app/providers/card_reader/terminal_config_rules.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

namespace merovin {

class GlobalTemplateProvider;
class TemplatesProvider;
class UserDataProvider;

// How the reader state holder reaches the signed-in account, its templates and the desk's template
// selection. Each source that exists emits changed(); an absent reader answers none.
struct CardReaderContext {
    std::function<std::optional<ReaderAccountInputs>()> account;
    std::function<std::optional<TemplateList>()> templates;
    std::function<std::optional<QStringList>()> selectedTemplateIds;
    QPointer<QObject> userSource;
    QPointer<QObject> templatesSource;
    QPointer<QObject> selectionSource;

    // The context over the application's state holders; `selection` may be null.
    static CardReaderContext of(UserDataProvider* user, TemplatesProvider* templates,
                                GlobalTemplateProvider* selection);
};

} // namespace merovin
