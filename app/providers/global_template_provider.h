#pragma once

#include "app/models/template_record.h"

#include <QObject>
#include <QStringList>
#include <optional>

namespace merovin {

// The desk's template selection: the selected (default) template with its record and the active set.
// One for the whole run; emits changed() on every change.
class GlobalTemplateProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<QString>& selectedTemplateId() const { return selectedTemplateId_; }
    const std::optional<TemplateRecord>& selectedTemplateData() const { return selectedTemplateData_; }
    const QStringList& activeIds() const { return activeIds_; }
    // Empty without a selection; the active ids when they start with the selected id; else the selected id.
    QStringList selectedTemplateIds() const;

    // Nothing when `id` is already selected (the record is not replaced either).
    void selectTemplate(const QString& id, const TemplateRecord& record);
    void setSelectedTemplateIds(const QStringList& ids);
    // The set's first id becomes the selection (with `primaryRecord`); an empty set clears a selection.
    void setActiveTemplates(const QStringList& ids, const TemplateRecord& primaryRecord);
    // Replaces the selected record; notifies unless its type, name and pass equal the held ones.
    void refreshSelectedData(const TemplateRecord& record);
    void clearSelection();

signals:
    void changed();

private:
    std::optional<QString> selectedTemplateId_;
    std::optional<TemplateRecord> selectedTemplateData_;
    QStringList activeIds_;
};

} // namespace merovin
