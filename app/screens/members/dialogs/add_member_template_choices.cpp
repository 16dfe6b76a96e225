/*
 * Joins the active ids to the template records by a nested scan, so the ids set the order: ids a,
 * b, a with records b, a give a, b.
 */
#include "app/screens/members/dialogs/add_member_template_choices.h"

namespace merovin {

TemplateList activeTemplateChoices(const QStringList& activeIds, const TemplateList& templates)
{
    TemplateList choices;
    QStringList taken;
    for (const QString& id : activeIds) {
        if (taken.contains(id)) {
            continue;
        }
        for (const TemplateRecord& record : templates) {
            const std::optional<QString> recordId =
                record.contains("id") ? templateText(record, "id") : templateText(record, "templateId");
            if (recordId == id) {
                TemplateRecord copy = record;
                // A record matched through templateId can then be read by id too.
                copy.set("id", id.toStdString());
                choices.push_back(std::move(copy));
                taken.append(id);
                break;
            }
        }
    }
    return choices;
}

} // namespace merovin
