/*
 * Holds the selected template, its record and the active set, and signals a change only when
 * something readers care about differs. The selection and the active set can be set apart or
 * together, so they may disagree; the combined getter settles that in favour of the selection. The
 * setters update all their fields before emitting, so listeners see a finished state.
 */
#include "app/providers/global_template_provider.h"

#include "app/log/log_categories.h"

#include <QDebug>

namespace merovin {

namespace {

// A field missing in both records counts as the same, one missing in only one as different.
bool sameField(const TemplateRecord& a, const TemplateRecord& b, const char* key)
{
    const auto* left = a.find(key);
    const auto* right = b.find(key);
    if (!left || !right) {
        return !left && !right;
    }
    return *left == *right;
}

} // namespace

QStringList GlobalTemplateProvider::selectedTemplateIds() const
{
    if (!selectedTemplateId_) {
        return {};
    }
    // selectTemplate() leaves the active ids alone, so they may belong to another selection. With
    // active A, B and C selected, the answer is just C; once A is selected again, it is A, B.
    if (!activeIds_.isEmpty() && activeIds_.first() == *selectedTemplateId_) {
        return activeIds_;
    }
    return {*selectedTemplateId_};
}

void GlobalTemplateProvider::selectTemplate(const QString& id, const TemplateRecord& record)
{
    if (selectedTemplateId_ == id) {
        return;
    }
    selectedTemplateId_ = id;
    selectedTemplateData_ = record;
    qCDebug(lcTemplates).noquote() << "GlobalTemplateProvider: Template changed to" << id;
    emit changed();
}

void GlobalTemplateProvider::setSelectedTemplateIds(const QStringList& ids)
{
    if (ids == activeIds_) {
        return;
    }
    activeIds_ = ids;
    emit changed();
}

void GlobalTemplateProvider::setActiveTemplates(const QStringList& ids, const TemplateRecord& primaryRecord)
{
    if (ids.isEmpty()) {
        // Without a selection an empty set changes nothing, so active ids set on their own stay
        // and no signal goes out.
        if (selectedTemplateId_) {
            clearSelection();
        }
        return;
    }
    // From A, B to A, C only the ids change and the held record stays; from A, B to B, A the
    // primary changes and `primaryRecord` is taken. The same ids in the same order emit nothing.
    const bool primaryChanges = selectedTemplateId_ != ids.first();
    if (!primaryChanges && ids == activeIds_) {
        return;
    }
    if (primaryChanges) {
        selectedTemplateId_ = ids.first();
        selectedTemplateData_ = primaryRecord;
        qCDebug(lcTemplates).noquote() << "GlobalTemplateProvider: Template changed to" << ids.first();
    }
    activeIds_ = ids;
    emit changed();
}

void GlobalTemplateProvider::refreshSelectedData(const TemplateRecord& record)
{
    // A record of another template is ignored, and without a selection nothing is stored, even if
    // the record has no id.
    if (templateText(record, "id") != selectedTemplateId_ || !selectedTemplateId_) {
        return;
    }
    // Copied before the replacement, as the comparison below needs the old record.
    const std::optional<TemplateRecord> held = selectedTemplateData_;
    selectedTemplateData_ = record;
    // The new record is already stored here: a change in other fields reaches readers at their
    // next look, without a signal.
    if (held && sameField(*held, record, "type") && sameField(*held, record, "name") &&
        sameField(*held, record, "pass")) {
        return;
    }
    emit changed();
}

void GlobalTemplateProvider::clearSelection()
{
    // Resets and emits even when nothing was selected; setActiveTemplates() checks for a selection
    // before calling.
    selectedTemplateId_.reset();
    selectedTemplateData_.reset();
    activeIds_.clear();
    qCDebug(lcTemplates) << "GlobalTemplateProvider: Template selection cleared";
    emit changed();
}

} // namespace merovin
