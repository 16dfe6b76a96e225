#pragma once

#include "platform/json/document_value.h"

#include <QCoroTask>
#include <QString>
#include <vector>

namespace merovin {

namespace firestore {
class Firestore;
}

// A built-in image the image choosers offer.
struct TemplateAsset {
    QString id;
    QString url;
    QString thumbUrl;

    // Throws TemplateFormatError on a non-text `useCase`, `kind`, `title`, `url` or `thumbUrl`.
    static TemplateAsset fromMap(const firestore::Map& data, const QString& id);
    bool operator==(const TemplateAsset&) const = default;
};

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
