/*
 * Decides whether the stored default template can become the desk's selection. templateInAccount()
 * builds the check, which tries the document id first and the "id" field second, and
 * selectDefaultTemplate() runs it between reading the preferences and selecting. A negative check
 * erases the stored default, so errors that leave the question open are thrown instead of being
 * counted as "not held".
 */
#include "app/providers/default_template_gate.h"

#include "app/providers/global_template_provider.h"
#include "app/services/templates/default_template_service.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"

namespace merovin {

namespace {

// The document `id` when it is one of `scope`'s templates; a refused read is another account's or none.
QCoro::Task<bool> documentInAccount(firestore::Firestore* db, std::string scope, std::string id)
{
    bool held = false;
    try {
        const firestore::DocumentSnapshot document = co_await db->collection("templates").doc(id).get();
        // A missing document, a missing owner or an owner that is not a string all count as not
        // held.
        const firestore::Value* owner = document.exists() ? document.get("userId") : nullptr;
        held = owner != nullptr && owner->isString() && owner->asString() == scope;
    } catch (const firestore::FirestoreError& error) {
        // A refusal or a not-found still lets the field query run; an outage, for example, is
        // rethrown and so cannot cost the user the stored default.
        if (error.errorCode() != firestore::FirestoreErrorCode::permissionDenied &&
            error.errorCode() != firestore::FirestoreErrorCode::notFound) {
            throw;
        }
    }
    co_return held;
}

QCoro::Task<bool> heldByAccount(firestore::Firestore* db, std::optional<QString> scope, QString id)
{
    if (!scope || db == nullptr) {
        co_return true;
    }
    const std::string account = scope->toStdString();
    const bool byDocument = co_await documentInAccount(db, account, id.toStdString());
    if (byDocument) {
        co_return true;
    }
    // One match settles the question, hence the limit of 1.
    const firestore::QuerySnapshot byField = co_await db->collection("templates")
                                                 .where("userId", "==", account)
                                                 .where("id", "==", id.toStdString())
                                                 .limit(1)
                                                 .get();
    co_return !byField.empty();
}

} // namespace

TemplateExists templateInAccount(firestore::Firestore* db, std::optional<QString> scope)
{
    // The lambda passes copies into the coroutine's parameters, so a running check does not depend
    // on the function object staying alive.
    return [db, scope](QString id) { return heldByAccount(db, scope, std::move(id)); };
}

QCoro::Task<DefaultTemplateOutcome> selectDefaultTemplate(QPointer<GlobalTemplateProvider> selection,
                                                          TemplateExists stillExists, bool keepSelection)
{
    if (keepSelection && selection && selection->selectedTemplateId()) {
        co_return DefaultTemplateOutcome::alreadySelected;
    }
    const std::optional<QString> id = co_await DefaultTemplateService::getDefaultTemplateId();
    const std::optional<TemplateRecord> data = co_await DefaultTemplateService::getDefaultTemplateData();
    // The id and the record are stored separately; if either is missing there is no usable
    // default.
    if (!id || !data) {
        co_return DefaultTemplateOutcome::noDefault;
    }
    const bool exists = co_await stillExists(*id);
    if (!exists) {
        co_await DefaultTemplateService::clearDefaultTemplate();
        co_return DefaultTemplateOutcome::vanished;
    }
    // The provider may have been destroyed during the awaits above, which the QPointer shows as
    // null.
    if (selection) {
        selection->selectTemplate(*id, *data);
    }
    co_return DefaultTemplateOutcome::selected;
}

} // namespace merovin
