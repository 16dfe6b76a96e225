/*
 * Declares the editor that holds a template's sign-up form between decoding and saving.
 */
#pragma once

#include "app/models/enroll_form_codec.h"
#include "app/screens/enroll/enroll_hub_services.h"
#include "platform/async/task_scope.h"

#include <QWidget>
#include <optional>

namespace merovin {

class EnrollStep;
class MerovinButton;

// The sign-up form of one template, decoded once and saved on request; view-only without the right to
// edit templates.
class EnrollFormEditor : public QWidget {
    Q_OBJECT
public:
    EnrollFormEditor(TemplateRecord record, EnrollHubServices services, QWidget* parent = nullptr);

    const EnrollConfig& config() const { return config_; }
    bool hasUnsavedChanges() const { return unsaved_; }
    bool saving() const { return saving_; }
    bool canEdit() const { return canEdit_; }
    // Starts the save and returns at once; the result comes with saveFinished.
    void save();

signals:
    void saveFinished(bool ok);

private:
    void refreshSaveButton();
    void changeConfig(const EnrollConfig& config);
    void changePreset(const QString& id);

    TemplateRecord record_;
    EnrollHubServices services_;
    QString businessName_;
    std::vector<EnrollPreset> presets_;
    // The form as decoded at construction, the base that save encodes against.
    StoredEnrollForm stored_;
    EnrollConfig config_;
    std::optional<QString> presetId_;
    // True once a preset was picked in this editor; a preset read from the record does not set it.
    bool lookChosen_ = false;
    bool unsaved_ = false;
    bool saving_ = false;
    bool canEdit_ = false;
    EnrollStep* step_ = nullptr;
    MerovinButton* saveButton_ = nullptr;
    // Declared last, so it is destroyed before the fields its callbacks use.
    TaskScope scope_{this};
};

} // namespace merovin
