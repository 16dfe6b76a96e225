/*
 * Lists built-in images from the template_assets collection with one query per call and no cache.
 * Exceptions end here as an empty list, so callers cannot tell a failure from a kind without
 * images.
 */
#include "app/services/templates/template_assets_service.h"

#include "app/log/log_categories.h"
#include "platform/async/scope_link.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"

namespace merovin {

QCoro::Task<std::vector<TemplateAsset>> TemplateAssetsService::forUseCase(QString kind) const
{
    if (!db_) {
        co_return std::vector<TemplateAsset>{};
    }
    try {
        // Firestore leaves out documents that lack the order field, and equality filters sorted by
        // another field need a composite index; without it the query fails and the list is empty.
        const firestore::Query query = db_->collection("template_assets")
                                           .where("active", "==", true)
                                           .where("useCase", "==", "loyalty")
                                           .where("kind", "==", kind.toStdString())
                                           .orderBy("order");
        const firestore::QuerySnapshot snapshot = co_await query.get();
        std::vector<TemplateAsset> assets;
        for (const auto& document : snapshot.docs) {
            // If fromMap throws, the images gathered so far are dropped too, so a partial list is
            // not returned.
            assets.push_back(TemplateAsset::fromMap(document.data(), QString::fromStdString(document.id())));
        }
        co_return assets;
    } catch (const std::exception&) {
        qCDebug(lcTemplates) << "Built-in images could not be listed for" << kind;
        co_return std::vector<TemplateAsset>{};
    }
}

} // namespace merovin
