#pragma once

#include <QString>

namespace merovin {

namespace firestore {
class Map;
}

// A built-in image the image choosers offer.
struct TemplateAsset {
    QString id;
    QString url;
    QString thumbUrl;

    // Throws DocumentFormatError on a non-text `useCase`, `kind`, `title`, `url` or `thumbUrl`.
    static TemplateAsset fromMap(const firestore::Map& data, const QString& id);
    bool operator==(const TemplateAsset&) const = default;
};

} // namespace merovin
