#pragma once

#include "app/screens/template_designer/steps/designer_step_view.h"

#include <optional>
#include <vector>

class QCheckBox;
class QHBoxLayout;

namespace merovin {

class MerovinText;
class MerovinTextController;

// The sign-up page: its look (brand, dark, light), title and subtitle, the fields asked for, the agreement
// with its links and the programme link. Boxes are filled once; every edit reports the whole form.
class DesignerEnrollStep : public DesignerStepView {
public:
    DesignerEnrollStep(TemplateDraft draft, DraftChanged onChanged, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    using Write = std::function<void(EnrollConfig&, const QString&)>;
    QWidget* field(const QString& value, const QString& key, const std::optional<QString>& label,
                   const QString& placeholder, const QString& info, int lines, Write write, bool webAddress = false);
    void update(EnrollConfig config);
    void buildFieldRows();
    void showFieldRows();

    struct FieldRow {
        EnrollFieldType type;
        QCheckBox* include;
        MerovinText* label;
        QCheckBox* required;
    };

    QHBoxLayout* presets_;
    QVBoxLayout* fieldRows_;
    std::vector<FieldRow> rows_;
    std::optional<QString> shownPreset_;
};

} // namespace merovin
