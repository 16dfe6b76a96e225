/*
 * Turns a pass's fields into the labelled rows shown after a scan. scanTemplateRows flattens the
 * pass design into one list of row descriptions, and scanPassFieldDetails takes such a list to
 * choose order and labels, then adds the remaining fields that the design does not mention.
 */
#include "app/services/scan/scan_pass_details.h"

#include "app/models/pass_display_fields.h"
#include "platform/errors/error.h"

#include <QSet>
#include <stdexcept>

namespace merovin {

namespace {

using firestore::Array;
using firestore::Map;
using firestore::Value;

// Flattens one level only: rows [[a, b], c] become a, b, c, while a list inside a or b stays as it
// is. A missing or null key adds nothing, and another type throws.
void appendList(Array& out, const Map& design, const char* key, bool flatten)
{
    const Value* value = design.find(key);
    if (!value || value->isNull()) {
        return;
    }
    if (!value->isArray()) {
        throw Error({"scan", "malformed"}, std::string("pass design ") + key + " is not a list");
    }
    for (const Value& element : value->asArray()) {
        if (flatten && element.isArray()) {
            out.insert(out.end(), element.asArray().begin(), element.asArray().end());
        } else {
            out.push_back(element);
        }
    }
}

QString capitalizeFirst(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// A field without a template row keeps its bare key as label, so "tier" stays "tier". With a row
// whose label is missing or blank it becomes "Tier".
DetailRow detailRow(const QString& key, const Value* value, const Map* templateRow, const PassDateFormatter& formatDate)
{
    QString text = passFieldText(value);
    QString label = key;
    if (templateRow) {
        const Value* isDate = templateRow->find("isDate");
        if (isDate && isDate->isBoolean() && isDate->asBool() && value) {
            try {
                // The assignment happens only if the formatter returns, so after a throw `text`
                // still holds the raw value set above.
                text = formatDate(*value);
            } catch (...) {
                // Synchronous: no await in its try.
                // the raw text stands
            }
        }
        const Value* rowLabel = templateRow->find("label");
        const bool labelled =
            rowLabel && rowLabel->isString() && !QString::fromStdString(rowLabel->asString()).trimmed().isEmpty();
        label = labelled ? QString::fromStdString(rowLabel->asString()) : capitalizeFirst(key);
    }
    return Map{{"label", label.toStdString()}, {"value", text.toStdString()}, {"fieldKey", key.toStdString()}};
}

} // namespace

// The order matters to scanPassFieldDetails, where the first row with a given id wins: rows come
// before the header, and the header before the link rows.
Array scanTemplateRows(const Map& passDesign)
{
    Array rows;
    appendList(rows, passDesign, "rows", true);
    if (const Value* header = passDesign.find("header"); header && !header->isNull()) {
        rows.push_back(*header);
    }
    appendList(rows, passDesign, "linkRows", false);
    return rows;
}

// Works in two rounds, template rows first and leftover fields second, with `claimed` keeping a
// key from appearing twice and `shown` collecting the texts already displayed.
std::vector<DetailRow> scanPassFieldDetails(const Map& passFields, const PassDateFormatter& formatDate,
                                            const Array& templateRows)
{
    std::vector<DetailRow> rows;
    QStringList shown;
    QSet<QString> claimed;
    auto add = [&](DetailRow row) {
        // The text must be copied before the row is moved away on the next line.
        shown.append(QString::fromStdString(row.find("value")->asString()));
        rows.push_back(std::move(row));
    };
    for (const Value& templateRow : templateRows) {
        if (!templateRow.isMap()) {
            continue;
        }
        const Value* id = templateRow.asMap().find("id");
        if (!id || id->isNull()) {
            continue;
        }
        const QString key = passFieldText(id);
        if (isPassStatusKey(key) || claimed.contains(key)) {
            continue;
        }
        // Two template rows with the id "tier" give one row, labelled by the first, and the second
        // round skips the key as well.
        claimed.insert(key);
        const Value* value = passFields.find(key.toStdString());
        if (isDisplayablePassField(key, value)) {
            add(detailRow(key, value, &templateRow.asMap(), formatDate));
        }
    }
    for (const auto& entry : passFields) {
        const QString key = QString::fromStdString(entry.key);
        // Leftover fields are also dropped when they repeat a shown value. `shown` grows in this
        // loop too, so the order of passFields decides which of two such fields stays.
        if (isPassStatusKey(key) || claimed.contains(key) || !isDisplayablePassField(key, &entry.value) ||
            repeatsShownValue(&entry.value, shown)) {
            continue;
        }
        add(detailRow(key, &entry.value, nullptr, formatDate));
    }
    return rows;
}

} // namespace merovin
