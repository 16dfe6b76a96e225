/*
 * Turns a stored document into an image choice; a field of the wrong kind fails it even when
 * unused, while missing addresses become empty texts.
 */
#include "app/models/template_asset.h"

#include "app/models/document_fields.h"

namespace merovin {

TemplateAsset TemplateAsset::fromMap(const firestore::Map& data, const QString& id)
{
    const DocumentFields fields("template_assets", data);
    // Checked for their kinds only.
    static_cast<void>(fields.text("useCase"));
    static_cast<void>(fields.text("kind"));
    static_cast<void>(fields.text("title"));
    return {id, fields.text("url").value_or(QString()), fields.text("thumbUrl").value_or(QString())};
}

} // namespace merovin
