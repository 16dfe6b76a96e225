/*
 * Finds the template a pass belongs to and, when that template is not active, builds the row
 * naming it. The selected record is tried first, then the items in their order. The match carries
 * its own copies of record and design, so the row needs only the match and a label.
 */
#include "app/services/scan/scan_template_match.h"
#include "platform/errors/error.h"

#include <stdexcept>

namespace merovin {

std::optional<ScanTemplateMatch> matchScanTemplate(const QStringList& selectedIds,
                                                   const std::optional<QString>& templateId,
                                                   const TemplateRecord& selectedRecord,
                                                   const firestore::Map& passDesign,
                                                   const std::vector<TemplateItem>& items)
{
    if (!templateId || templateId->isEmpty()) {
        return std::nullopt;
    }
    if (templateText(selectedRecord, "id") == *templateId) {
        return ScanTemplateMatch{selectedRecord, passDesign, true};
    }
    for (const TemplateItem& item : items) {
        if (item.templateId == *templateId || templateText(item.templateRecord, "id") == *templateId) {
            TemplateRecord record = item.templateRecord;
            // An item can match by its own id while its record has none; the id is filled in so
            // that a reader of the record finds one.
            if (!record.contains("id")) {
                record.set("id", item.templateId.toStdString());
            }
            // Active follows the item's id, not the template id: item "a" whose record says "b"
            // matches "b" but is active only when "a" is selected.
            return ScanTemplateMatch{std::move(record), item.passDesign, selectedIds.contains(item.templateId)};
        }
    }
    return std::nullopt;
}

std::optional<DetailRow> scanTemplateDetailRow(const ScanTemplateMatch& match, const QString& label)
{
    const firestore::Value* name = match.templateRecord.find("name");
    // Checked before the active test, so a malformed name throws even for a match that would give
    // no row.
    if (name && !name->isNull() && !name->isString()) {
        throw Error({"scan", "malformed"}, "template name is not a text");
    }
    const QString trimmed = name && name->isString() ? QString::fromStdString(name->asString()).trimmed() : QString();
    if (match.active || trimmed.isEmpty()) {
        return std::nullopt;
    }
    return DetailRow{{"label", label.toStdString()}, {"value", trimmed.toStdString()}, {"fieldKey", "scanTemplate"}};
}

} // namespace merovin
