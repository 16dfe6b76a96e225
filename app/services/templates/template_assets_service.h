#pragma once

#include "app/models/template_asset.h"
#include "platform/json/document_value.h"

#include <QCoroTask>
#include <QString>
#include <vector>

namespace merovin {

namespace firestore {
class Firestore;
}

// The active loyalty images of one kind, in their order; never fails: an empty list without a store, on
// any failure, or when one document is malformed.
class TemplateAssetsService {
public:
    explicit TemplateAssetsService(firestore::Firestore* db) : db_(db) {}

    QCoro::Task<std::vector<TemplateAsset>> forUseCase(QString kind) const;

private:
    firestore::Firestore* db_;
};

} // namespace merovin
