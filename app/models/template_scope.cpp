/*
 * Decides which templates a reader accepts and how they are ordered and named. A scope, the active
 * ids and the loaded records give a set of admitted ids, where no set at all means no limit. The
 * acceptance check relies on that difference. Sorting and naming work from the same records
 * through a temporary index by id.
 */
#include "app/models/template_scope.h"

#include <QHash>

namespace merovin {

using firestore::Value;

QString templateScopeName(TemplateScope scope)
{
    switch (scope) {
    case TemplateScope::all:
        return QStringLiteral("all");
    case TemplateScope::selected:
        return QStringLiteral("selected");
    case TemplateScope::sameType:
        return QStringLiteral("sameType");
    }
    // Reached only by a value outside the enum.
    return QStringLiteral("all");
}

std::optional<TemplateScope> templateScopeFromName(const QString& name)
{
    // Searching through the names keeps both directions in step, but a new scope must be added to
    // this list as well as to the switch.
    for (TemplateScope scope : {TemplateScope::all, TemplateScope::selected, TemplateScope::sameType}) {
        if (templateScopeName(scope) == name) {
            return scope;
        }
    }
    return std::nullopt;
}

TemplateScope defaultScopeFor(const QString& key)
{
    return key == kActivityTemplateScopeKey ? TemplateScope::sameType : TemplateScope::all;
}

TemplateFamily templateFamily(const TemplateRecord* record)
{
    if (!record) {
        return TemplateFamily::other;
    }
    const auto type = templateTypeOf(*record);
    if (type == QStringLiteral("loyalty")) {
        return TemplateFamily::loyalty;
    }
    // Checked before the "generic" type, so a generic template that collects stamps counts as
    // loyalty, not membership.
    const Value* stamps = record->find("useStampCollection");
    if (stamps && stamps->isBoolean() && stamps->asBool()) {
        return TemplateFamily::loyalty;
    }
    return type == QStringLiteral("generic") ? TemplateFamily::membership : TemplateFamily::other;
}

std::optional<QSet<QString>> templatesInScope(TemplateScope scope, const QStringList& activeIds,
                                              const TemplateList& records)
{
    // With no active ids every scope is unlimited, even `selected`; an empty set would admit
    // nothing.
    if (scope == TemplateScope::all || activeIds.isEmpty()) {
        return std::nullopt;
    }
    const QSet<QString> asSet(activeIds.begin(), activeIds.end());
    if (scope == TemplateScope::selected) {
        return asSet;
    }
    // The first active id sets the family, so the order of `activeIds` matters. With A (loyalty)
    // and B (generic) active and C (loyalty) also loaded, the result is A and C; B drops out.
    const TemplateRecord* primary = nullptr;
    for (const TemplateRecord& record : records) {
        if (templateText(record, "id") == activeIds.first()) {
            primary = &record;
            break;
        }
    }
    // Without the record the family is unknown, so the active ids themselves are admitted.
    if (!primary) {
        return asSet;
    }
    const TemplateFamily family = templateFamily(primary);
    QSet<QString> ids;
    for (const TemplateRecord& record : records) {
        const auto id = templateText(record, "id");
        if (id && templateFamily(&record) == family) {
            ids.insert(*id);
        }
    }
    return ids;
}

bool templateAccepted(const std::optional<QString>& templateId, TemplateScope scope, const QStringList& activeIds,
                      const TemplateList& records)
{
    const auto admitted = templatesInScope(scope, activeIds, records);
    if (!admitted) {
        return true;
    }
    // A missing template id passes only when there is no limit.
    return templateId && admitted->contains(*templateId);
}

TemplateList sortTemplatesByReaderOrder(const TemplateList& records, const QStringList& order)
{
    // The pointers lead into `records`, which must stay unchanged while the index is used.
    QHash<QString, const TemplateRecord*> index;
    for (const TemplateRecord& record : records) {
        if (const auto id = templateIdOf(record)) {
            index[*id] = &record;
        }
    }
    TemplateList sorted;
    QSet<QString> placed;
    // Ids in the reader's order come first, and the rest follow in record order: records a, b, c
    // with order c, x, a give c, a, b. Unknown ids are skipped, `placed` stops repeats, and
    // records without an id are left out.
    for (const QString& id : order) {
        const auto found = index.constFind(id);
        if (found != index.constEnd() && !placed.contains(id)) {
            sorted.push_back(**found);
            placed.insert(id);
        }
    }
    for (const TemplateRecord& record : records) {
        const auto id = templateIdOf(record);
        if (id && !placed.contains(*id)) {
            sorted.push_back(record);
            placed.insert(*id);
        }
    }
    return sorted;
}

QString readerTemplateName(const TemplateRecord& record)
{
    if (const auto name = templateText(record, "name"); name && !name->trimmed().isEmpty()) {
        return name->trimmed();
    }
    // Some records may hold their name one level down, under `data`; the id is the last resort,
    // and the result is empty without one.
    const Value* data = record.find("data");
    if (data && data->isMap()) {
        if (const auto name = templateText(data->asMap(), "name"); name && !name->trimmed().isEmpty()) {
            return name->trimmed();
        }
    }
    return templateIdOf(record).value_or(QString());
}

QString readerTemplateNames(const QStringList& ids, const TemplateList& records)
{
    QHash<QString, const TemplateRecord*> index;
    for (const TemplateRecord& record : records) {
        if (const auto id = templateIdOf(record)) {
            index[*id] = &record;
        }
    }
    QStringList names;
    // At most three names are shown, and an id without a record stands for itself. Three ids give
    // three names; five give the first three and an ellipsis.
    for (qsizetype i = 0; i < ids.size() && i < 3; ++i) {
        const auto found = index.constFind(ids[i]);
        names.append(found != index.constEnd() ? readerTemplateName(**found) : ids[i]);
    }
    QString joined = names.join(QStringLiteral(", "));
    if (ids.size() >= 4) {
        joined += QStringLiteral(", \u2026");
    }
    return joined;
}

} // namespace merovin
