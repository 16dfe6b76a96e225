/*
 * Binds the reader's context to the application's state holders. The three functions read their
 * holder anew on each call, so the caller gets the present values, and the three source pointers
 * name the same holders as plain objects whose changes can be listened to.
 */
#include "app/providers/card_reader_context.h"

#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"

namespace merovin {

CardReaderContext CardReaderContext::of(UserDataProvider* user, TemplatesProvider* templates,
                                        GlobalTemplateProvider* selection)
{
    CardReaderContext context;
    // The functions below capture guarded pointers, not raw ones: a holder that is null now or
    // deleted later reads as null, and the function answers none.
    QPointer<UserDataProvider> userRef(user);
    QPointer<TemplatesProvider> templatesRef(templates);
    QPointer<GlobalTemplateProvider> selectionRef(selection);
    context.userSource = user;
    context.templatesSource = templates;
    context.selectionSource = selection;
    context.account = [userRef]() -> std::optional<ReaderAccountInputs> {
        if (!userRef) {
            return std::nullopt;
        }
        // Built field by field from one holder within a single call, without a wait in between, so
        // the values belong to the same moment.
        ReaderAccountInputs inputs;
        inputs.effectiveAccountId = userRef->effectiveUserId();
        inputs.collaborator = userRef->isCollaborator();
        inputs.actingAccountId = userRef->actingAccountId();
        inputs.privateKeyPem = userRef->privateKeyPem();
        inputs.privateKeyHex = userRef->privateKeyHex();
        inputs.readerKey = userRef->readerKey();
        inputs.collectorId = userRef->smartTapCollectorId();
        inputs.keyVersion = userRef->smartTapKeyVersion();
        inputs.templateReaderOrder = userRef->templateReaderOrder();
        return inputs;
    };
    context.templates = [templatesRef]() -> std::optional<TemplateList> {
        if (!templatesRef) {
            return std::nullopt;
        }
        return templatesRef->templates();
    };
    context.selectedTemplateIds = [selectionRef]() -> std::optional<QStringList> {
        if (!selectionRef) {
            return std::nullopt;
        }
        return selectionRef->selectedTemplateIds();
    };
    return context;
}

} // namespace merovin
