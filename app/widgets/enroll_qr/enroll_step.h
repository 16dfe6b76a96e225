#pragma once

#include "app/models/enroll_config.h"
#include "app/models/enroll_presets.h"
#include "app/models/template_draft.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace merovin {

class AppLocalizations;
class MerovinTextController;

// What the sign-up page shows; the host keeps the working copy and hands it back after every change.
struct EnrollStepInputs {
    QString presetId;
    std::vector<EnrollPreset> presets;
    EnrollConfig config;
    std::optional<EnrollMethod> method;
    QString businessName;
    QImage logo;
    std::optional<QString> country;
    bool readOnly = false;
};

// The localised name of a preset id; an unknown id is its own name.
QString enrollPresetLabel(const AppLocalizations& texts, const QString& id);

// The page that shapes a template's sign-up form: title, look, fields, agreement and programme link, or,
// for a public form with a method, its preview first. It owns no data and reports every change.
class EnrollStep : public QWidget {
    Q_OBJECT
public:
    EnrollStep(EnrollStepInputs inputs, std::function<void(const QString&)> onPreset,
               std::function<void(const EnrollConfig&)> onConfig, QWidget* parent = nullptr);
    ~EnrollStep() override;

    // Shows a new configuration and preset; the text inputs keep what was typed.
    void setState(const EnrollConfig& config, const QString& presetId);
    // Shows the business's logo in the preview once it has loaded.
    void setLogo(const QImage& logo);

private:
    void rebuild();
    QWidget* buildEditor();
    QWidget* buildPreview();
    QWidget* buildPresetRow();
    QWidget* buildFieldRows();
    QWidget* textInput(const QString& key, int index);
    void changeText(int index, const QString& text);
    void report(const EnrollConfig& next);

    EnrollStepInputs inputs_;
    std::function<void(const QString&)> onPreset_;
    std::function<void(const EnrollConfig&)> onConfig_;
    std::unique_ptr<AppLocalizations> texts_;
    std::vector<MerovinTextController*> controllers_;
    bool editing_ = false;
    QVBoxLayout* layout_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* presetRow_ = nullptr;
    QWidget* fieldRows_ = nullptr;
    QWidget* preview_ = nullptr;
};

} // namespace merovin
