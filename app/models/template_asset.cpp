#include "app/models/template_asset.h"

#include "app/models/template_api_error.h"
#include "platform/json/document_value.h"

namespace merovin {

namespace {

QString optionalText(const firestore::Map& data, const char* key)
{
    const firestore::Value* value = data.find(key);
    if (!value) {
        return QString();
    }
    if (!value->isString()) {
        throw TemplateFormatError(std::string("template asset: ") + key + " is not a text");
    }
    return QString::fromStdString(value->asString());
}

} // namespace

TemplateAsset TemplateAsset::fromMap(const firestore::Map& data, const QString& id)
{
    optionalText(data, "useCase");
    optionalText(data, "kind");
    optionalText(data, "title");
    return {id, optionalText(data, "url"), optionalText(data, "thumbUrl")};
}

} // namespace merovin
