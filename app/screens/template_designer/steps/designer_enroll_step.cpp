#include "app/screens/template_designer/steps/designer_enroll_step.h"

#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts.h"
#include "app/models/enroll_presets.h"
#include "app/services/templates/template_publish_flow.h"

#include <QVBoxLayout>

namespace merovin {

DesignerEnrollStep::DesignerEnrollStep(TemplateDraft draft, DraftChanged onChanged, QWidget* parent)
    : DesignerStepView(std::move(draft), std::move(onChanged), parent), presets_(new QVBoxLayout()),
      title_(new MerovinTextController(this->draft().enroll.title.value_or(QString()), this)),
      subtitle_(new MerovinTextController(this->draft().enroll.subtitle.value_or(QString()), this))
{
    const ScreenTexts texts(this);
    addTitle(texts->enrollQrDesignSignUp(), QString());
    presets_->setContentsMargins(QMargins());
    column()->addLayout(presets_);
    const auto field = [this](MerovinTextController* controller, const QString& label, const char* key,
                              std::function<void(EnrollConfig&, const QString&)> write) {
        MerovinTextFieldOptions options;
        options.controller = controller;
        options.label = label;
        options.onChanged = [this, write](const QString& text) {
            EnrollConfig config = this->draft().enroll;
            write(config, text);
            report(this->draft().copyWith({.enroll = config}));
        };
        auto* widget = new MerovinTextField(options);
        widget->setObjectName(QString::fromLatin1(key));
        column()->addWidget(widget);
    };
    field(title_, texts->enrollFormTitleLabel(), "enroll-title-field",
          [](EnrollConfig& config, const QString& text) { config.title = text; });
    field(subtitle_, texts->enrollFormSubtitleLabel(), "enroll-subtitle-field",
          [](EnrollConfig& config, const QString& text) { config.subtitle = text; });
    column()->addStretch(1);
    refresh();
}

void DesignerEnrollStep::refresh()
{
    clear(presets_);
    const QString selected = publishedEnrollPreset(draft().enrollPresetId).id;
    std::vector<Card> cards;
    for (const EnrollPreset& preset : fixedEnrollPresets()) {
        const QString id = preset.id;
        cards.push_back({QStringLiteral("designer-enroll-preset-") + id, preset.label, id == selected,
                         [this, id] { report(draft().copyWith({.enrollPresetId = id})); }});
    }
    presets_->addWidget(cardRow(cards));
}

} // namespace merovin
