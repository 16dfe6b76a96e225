/*
 * Shows a summary of the draft and asks for the template's name before creation. Typing reports
 * the new name, and Enter calls the onCreate function passed in. refresh works out all the summary
 * texts anew from the draft and passes them to the kept rows, so the summary holds no state of its
 * own to keep in step.
 */
#include "app/screens/template_designer/steps/designer_review_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/designer_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/review_texts.h"
#include "app/l10n/texts/stamp_texts.h"
#include "app/l10n/texts/template_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/enroll_presets.h"
#include "app/screens/template_designer/designer_metrics.h"
#include "app/screens/templates/template_review_texts.h"

#include <QVBoxLayout>

namespace merovin {
// The name box is filled here once, from this->draft(), because the parameter of the same name has
// already been moved into the base. refresh does not write to the box, so it leaves the user's
// typing alone.
DesignerReviewStep::DesignerReviewStep(TemplateDraft draft, DraftChanged onChanged, std::function<void()> onCreate,
                                       QWidget* parent)
    : DesignerStepView(std::move(draft), std::move(onChanged), parent),
      name_(new MerovinTextController(this->draft().name, this)), summary_(new QVBoxLayout())
{
    const ScreenTexts texts(this);
    addTitle(texts::wizardReviewTitle(*texts), texts::wizardReviewSubtitle(*texts));
    MerovinTextFieldOptions options;
    options.controller = name_;
    options.label = texts::templateNameLabel(*texts);
    options.placeholder = texts::templateNameHint(*texts);
    // The cursor goes to the name box only if the name is still missing; a name of blanks counts
    // as missing, as it does for the note below the field.
    options.autofocus = this->draft().name.trimmed().isEmpty();
    options.onChanged = [this](const QString& text) { report(this->draft().copyWith({.name = text})); };
    // The handler keeps its own copy of onCreate. It must hold a callable, since calling an empty
    // std::function throws.
    options.onSubmitted = [onCreate](const QString&) { onCreate(); };
    auto* field = new MerovinTextField(options);
    field->setObjectName(QStringLiteral("review-name-field"));
    column()->addWidget(field);
    nameNote_ = new MerovinText(texts::designerNameRequired(*texts), merovinFont(MerovinFontRole::label),
                                palette::color(palette::kSecondary), 0);
    column()->addWidget(nameNote_);
    summary_->setSpacing(kDesignerMetrics.smallGap);
    column()->addLayout(summary_);
    column()->addStretch(1);
    refresh();
}

void DesignerReviewStep::refresh()
{
    const ScreenTexts texts(this);
    const TemplateDraft& d = draft();
    nameNote_->setVisible(d.name.trimmed().isEmpty());
    QStringList fields = {texts::memberName(*texts), texts::points(*texts)};
    // For the points subtype the list reads name, points, member ID. Any other subtype gets stamps
    // as well, placed before the member ID, so the order of these appends is the order shown.
    if (d.subtype != LoyaltySubtype::points) {
        fields.append(texts::stamps(*texts));
    }
    fields.append(texts::reviewMemberIdLabel(*texts));
    // The order of this array is the order on screen, and it also fixes the keys: the type row is
    // review-row-0 and the location row review-row-5. A row inserted in the middle shifts the keys
    // of those after it.
    const std::pair<QString, QString> rows[] = {
        {texts::reviewTypeLabel(*texts),
         texts::reviewLoyaltyLabel(*texts) + QStringLiteral(" · ") + reviewSubtypeText(*texts.operator->(), d.subtype)},
        {texts::reviewRedemptionLabel(*texts), reviewBarcodeText(*texts.operator->(), d.barcodeType)},
        {texts::reviewFieldsLabel(*texts), fields.join(QStringLiteral(", "))},
        {texts::reviewBackLinksLabel(*texts), texts::reviewBackLinksCount(*texts, static_cast<int>(d.links.size()))},
        {texts::reviewSignUpLabel(*texts), publishedEnrollPreset(d.enrollPresetId).label},
        {texts::reviewLocationLabel(*texts), designerReviewLocationText(*texts.operator->(), d)},
    };
    kept_.begin();
    QList<QWidget*> shown;
    int index = 0;
    for (const auto& entry : rows) {
        const QString& caption = entry.first;
        const QString& value = entry.second;
        const QString key = QStringLiteral("review-row-%1").arg(index++);
        // Caption and value together are the content compared under this key. No function for
        // updating in place is passed here, unlike in the links step, only one that builds the
        // row.
        shown << kept_.row(key, std::pair<QString, QString>(caption, value), [&] {
            auto* row = new QWidget();
            row->setObjectName(key);
            auto* layout = new QVBoxLayout(row);
            layout->setContentsMargins(kDesignerMetrics.notePadding);
            layout->addWidget(new MerovinText(caption, merovinFont(MerovinFontRole::caption),
                                              palette::color(palette::kSecondary), 1));
            layout->addWidget(
                new MerovinText(value, merovinFont(MerovinFontRole::bodyStrong), palette::color(palette::kWhite), 0));
            return row;
        });
    }
    QWidget* box =
        kept_.box(QStringLiteral("review-summary"), Qt::Vertical, shown, QMargins(), kDesignerMetrics.smallGap);
    // The box is added to the layout on the first pass only, and later passes find it there.
    if (summary_->indexOf(box) < 0) {
        summary_->addWidget(box);
    }
    kept_.finish();
}

} // namespace merovin
