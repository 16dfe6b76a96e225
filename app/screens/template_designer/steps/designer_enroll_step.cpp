/*
 * Builds the sign-up form step: preset cards, text boxes and rows of check boxes that edit one
 * draft. An edit takes the current draft, changes a copy and hands the whole draft to report(). In
 * the other direction, refresh() reads the draft back into the cards and check boxes, making them
 * on first use and changing them in place after that. The text boxes are filled once, by the
 * constructor, and refresh() leaves them alone, so typing is not disturbed.
 */
#include "app/screens/template_designer/steps/designer_enroll_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/enroll_texts.h"
#include "app/l10n/texts/info_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/enroll_presets.h"
#include "app/models/template_wizard_rules.h"
#include "app/screens/template_designer/designer_metrics.h"
#include "app/widgets/enroll_qr/wizard_info_button.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace merovin {
namespace {

inline constexpr int kPanelHeight = 56;
inline constexpr int kBarHeight = 5;
inline constexpr double kBarWidth = 0.7;
inline constexpr int kPillWidth = 44;
inline constexpr int kPillHeight = 12;
inline constexpr int kConsentLines = 2;

struct FieldRowSpec {
    EnrollFieldType type;
    const char* key;
    // The label a newly added field stores, in English whatever the interface language.
    const char* storedLabel;
};

// The order here is the order on screen. The name row's include box stays disabled, so its stored
// label is never passed on; the other labels go to toggleField() when their box is clicked.
constexpr FieldRowSpec kFieldRows[] = {{EnrollFieldType::name, "enroll-field-name", ""},
                                       {EnrollFieldType::email, "enroll-field-email", "E-mail"},
                                       {EnrollFieldType::tel, "enroll-field-tel", "Phone number"},
                                       {EnrollFieldType::bday, "enroll-field-bday", "Birthday"},
                                       {EnrollFieldType::sex, "enroll-field-sex", "Gender"}};

QColor presetColor(const QString& text, QRgb fallback)
{
    return hexToColor(text).value_or(QColor::fromRgba(fallback));
}

// A look card: the miniature form in the preset's colours above the preset's own label.
class PresetCard : public MerovinTapTarget {
public:
    PresetCard(const EnrollPreset& preset, bool selected) : preset_(preset), selected_(selected)
    {
        setRadius(kDesignerMetrics.tileRadius);
        // The base's hover fill is turned off because paintEvent() shows hover as a stronger
        // outline instead, which is why hoverChanged has to ask for a repaint.
        setHoverFill(Qt::transparent);
        setFixedHeight(kDesignerMetrics.cardHeight);
        setMinimumWidth(kDesignerMetrics.cardMinWidth / 2);
        setAccessibleName(preset.label);
        connect(this, &MerovinTapTarget::hoverChanged, this, [this](bool) { update(); });
    }
    void setSelected(bool selected)
    {
        if (selected_ != selected) {
            selected_ = selected;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline is centred on this rectangle's edge, so the inset of one pixel keeps it
        // inside the widget: the widest pen, 1.5, reaches 0.75 outward.
        const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QColor accent = palette::color(palette::kAccent);
        QColor fill = selected_ ? accent : palette::color(palette::kSurface);
        if (selected_) {
            fill.setAlphaF(0.1);
        }
        painter.setPen(
            QPen(selected_ ? accent : palette::color(hovered() || hasFocus() ? palette::kStrongLine : palette::kLine),
                 selected_ ? 1.5 : 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(card, kDesignerMetrics.tileRadius, kDesignerMetrics.tileRadius);
        const qreal pad = kDesignerMetrics.smallGap;
        const QRectF panel(card.left() + pad, card.top() + pad, card.width() - 2 * pad, kPanelHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(presetColor(preset_.backgroundColor, palette::kLine));
        painter.drawRoundedRect(panel, kDesignerMetrics.smallGap, kDesignerMetrics.smallGap);
        QColor title = presetColor(preset_.titleColor, palette::kWhite);
        title.setAlphaF(0.8);
        painter.setBrush(title);
        // The bar is centred: on a panel 100 wide it is 70 wide and starts 15 from the left.
        // Vertically it takes 14 to 19 of the panel's 56 and the pill takes 30 to 42, so both keep
        // 14 from their nearer edge.
        const qreal barWidth = panel.width() * kBarWidth;
        painter.drawRoundedRect(QRectF(panel.center().x() - barWidth / 2, panel.top() + 14, barWidth, kBarHeight), 2,
                                2);
        painter.setBrush(presetColor(preset_.buttonColor, palette::kAccent));
        painter.drawRoundedRect(
            QRectF(panel.center().x() - kPillWidth / 2.0, panel.bottom() - 14 - kPillHeight, kPillWidth, kPillHeight),
            kPillHeight / 2.0, kPillHeight / 2.0);
        painter.setPen(selected_ ? accent : palette::color(palette::kLight));
        painter.setFont(merovinFont(MerovinFontRole::captionBold));
        painter.drawText(QRectF(card.left(), panel.bottom(), card.width(), card.bottom() - panel.bottom()),
                         Qt::AlignCenter, preset_.label);
    }

private:
    EnrollPreset preset_;
    bool selected_;
};

QString rowLabel(const AppLocalizations& texts, EnrollFieldType type)
{
    // With no default case, a compiler that checks enum switches can point out a new type. `text`
    // has no entry in kFieldRows, so of the two that leave the switch only `sex` arrives from this
    // step.
    switch (type) {
    case EnrollFieldType::name:
        return texts::enrollFieldFullName(texts);
    case EnrollFieldType::email:
        return texts::enrollFieldEmail(texts);
    case EnrollFieldType::tel:
        return texts::enrollFieldPhone(texts);
    case EnrollFieldType::bday:
        return texts::enrollFieldBirthday(texts);
    case EnrollFieldType::sex:
    case EnrollFieldType::text:
        break;
    }
    return texts::enrollFieldGender(texts);
}

} // namespace

DesignerEnrollStep::DesignerEnrollStep(TemplateDraft draft, DraftChanged onChanged, QWidget* parent)
    : DesignerStepView(std::move(draft), std::move(onChanged), parent), presets_(new QHBoxLayout()),
      fieldRows_(new QVBoxLayout())
{
    const ScreenTexts texts(this);
    // `this->` matters: the parameter `draft` hides the method and has been moved from above, so
    // the values have to come from the base.
    const EnrollConfig& config = this->draft().enroll;
    addTitle(texts::wizardEnrollTitle(*texts), texts::wizardEnrollSubtitle(*texts));
    addSection(texts::enrollLookLabel(*texts));
    presets_->setContentsMargins(QMargins());
    presets_->setSpacing(kDesignerMetrics.smallGap);
    column()->addLayout(presets_);
    // The function handed to field() writes a single member. Clearing a box stores an empty text,
    // not std::nullopt, so code that reads these members has to treat both as not filled in.
    column()->addWidget(field(config.title.value_or(QString()), "enroll-title-field",
                              texts::enrollFormTitleLabel(*texts), texts::enrollFormTitleHint(*texts),
                              texts::infoBodyFormTitle(*texts), 1,
                              [](EnrollConfig& c, const QString& text) { c.title = text; }));
    column()->addWidget(field(config.subtitle.value_or(QString()), "enroll-subtitle-field",
                              texts::enrollFormSubtitleLabel(*texts), texts::enrollFormSubtitleHint(*texts),
                              texts::infoBodySubtitle(*texts), 1,
                              [](EnrollConfig& c, const QString& text) { c.subtitle = text; }));
    addSection(texts::enrollFieldsLabel(*texts));
    fieldRows_->setContentsMargins(QMargins());
    fieldRows_->setSpacing(kDesignerMetrics.smallGap);
    column()->addLayout(fieldRows_);

    addSection(texts::enrollConsentLabel(*texts));
    column()->addWidget(field(config.consentText.value_or(QString()), "enroll-consent-field",
                              texts::enrollConsentTextLabel(*texts), texts::enrollConsentHint(*texts), QString(),
                              kConsentLines, [](EnrollConfig& c, const QString& text) { c.consentText = text; }));
    auto* links = new QHBoxLayout();
    links->setSpacing(kDesignerMetrics.rowGap);
    links->addWidget(field(
                         config.privacyUrl.value_or(QString()), "enroll-privacy-field",
                         texts::enrollPrivacyHint(*texts), texts::enrollUrlHint(*texts), QString(), 1,
                         [](EnrollConfig& c, const QString& text) { c.privacyUrl = text; }, true),
                     1);
    links->addWidget(field(
                         config.termsUrl.value_or(QString()), "enroll-terms-field", texts::enrollTermsHint(*texts),
                         texts::enrollUrlHint(*texts), QString(), 1,
                         [](EnrollConfig& c, const QString& text) { c.termsUrl = text; }, true),
                     1);
    column()->addLayout(links);
    auto* note = new QHBoxLayout();
    note->setSpacing(kDesignerMetrics.smallGap);
    note->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("info")), kDesignerMetrics.noteIcon,
                                        palette::color(palette::kSecondary)),
                    0, Qt::AlignTop);
    note->addWidget(new MerovinText(texts::enrollConsentNote(*texts), merovinFont(MerovinFontRole::caption),
                                    palette::color(palette::kSecondary), 0),
                    1);
    column()->addLayout(note);

    addSection(texts::enrollProgramLabel(*texts));
    auto* program = new QHBoxLayout();
    program->setSpacing(kDesignerMetrics.rowGap);
    program->addWidget(field(config.programLabel.value_or(QString()), "enroll-program-text-field", std::nullopt,
                             texts::enrollProgramTextHint(*texts), QString(), 1,
                             [](EnrollConfig& c, const QString& text) { c.programLabel = text; }),
                       1);
    program->addWidget(field(
                           config.programUrl.value_or(QString()), "enroll-program-url-field", std::nullopt,
                           texts::enrollProgramUrlHint(*texts), QString(), 1,
                           [](EnrollConfig& c, const QString& text) { c.programUrl = text; }, true),
                       1);
    column()->addLayout(program);
    column()->addStretch(1);
    // Comes after both layouts are in the column, so the cards and rows land in their places. A
    // virtual call in a constructor reaches this class's own version, not one from a subclass.
    refresh();
}

// Makes one text box in a host of its own and ties it to the draft through `write`. Where the
// label goes depends on `info`: with both, a heading row carries the label and an info button;
// with a label alone, the text field gets it as an option; with no label, as for the two programme
// boxes, there is neither.
QWidget* DesignerEnrollStep::field(const QString& value, const QString& key, const std::optional<QString>& label,
                                   const QString& placeholder, const QString& info, int lines, Write write,
                                   bool webAddress)
{
    auto* host = new QWidget();
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(kDesignerMetrics.smallGap / 2);
    if (label && !info.isEmpty()) {
        auto* heading = new QHBoxLayout();
        heading->setSpacing(kDesignerMetrics.smallGap / 2);
        heading->addWidget(
            new MerovinText(*label, merovinFont(MerovinFontRole::labelStrong), palette::color(palette::kLight), 1));
        heading->addWidget(new WizardInfoButton(*label, info));
        heading->addStretch(1);
        layout->addLayout(heading);
    }
    MerovinTextFieldOptions options;
    options.controller = new MerovinTextController(value, host);
    if (label && info.isEmpty()) {
        options.label = label;
    }
    options.placeholder = placeholder;
    if (webAddress) {
        options.keyboardType = MerovinKeyboardType::url;
    }
    if (lines > 1) {
        options.keyboardType = MerovinKeyboardType::multiline;
        options.minLines = lines;
        options.maxLines = lines;
    }
    // The keys decide which boxes are checked; `webAddress` only picks the keyboard. They must
    // match the keys invalidEnrollLinkField() returns, and the test below must stay the same as
    // the one there, or the box marked here and the link named there could differ.
    if (key == QLatin1String("enroll-privacy-field") || key == QLatin1String("enroll-terms-field") ||
        key == QLatin1String("enroll-program-url-field")) {
        // A link the form cannot use says so at once instead of being left out of the form.
        options.keyboardType = MerovinKeyboardType::url;
        options.autovalidateMode = MerovinAutovalidateMode::always;
        const QString invalid = texts::wizardAiUrlInvalid(*ScreenTexts(host));
        options.validator = [invalid](const QString& text) -> std::optional<QString> {
            if (text.trimmed().isEmpty() || normalizeWebsiteUrl(text)) {
                return std::nullopt;
            }
            return invalid;
        };
    }
    // Starts from the draft at the time of the edit, not from the one seen when the box was made;
    // otherwise typing a title and then a subtitle would put the old title back. Nothing is
    // checked here, so an unusable link goes into the draft as typed.
    options.onChanged = [this, write](const QString& text) {
        EnrollConfig config = draft().enroll;
        write(config, text);
        update(std::move(config));
    };
    auto* box = new MerovinTextField(options);
    box->setObjectName(key);
    layout->addWidget(box);
    return host;
}

void DesignerEnrollStep::update(EnrollConfig config)
{
    report(draft().copyWith({.enroll = std::move(config)}));
}

void DesignerEnrollStep::refresh()
{
    // Only what changed is made again, so the form keeps its height and scroll position while typing.
    if (shownPreset_ != draft().enrollPresetId) {
        shownPreset_ = draft().enrollPresetId;
        // The cards are made once; a new choice moves the mark in place, so the focus on a card stays.
        if (presets_->count() == 0) {
            for (const EnrollPreset& preset : fixedEnrollPresets()) {
                const QString id = preset.id;
                auto* card = new PresetCard(preset, false);
                card->setObjectName(QStringLiteral("enroll-preset-") + id);
                // A tap only reports the id; the mark moves in the loop below once refresh() finds
                // a new id in the draft. Tapping the marked card reports the same id and moves
                // nothing.
                card->setOnTap([this, id] { report(draft().copyWith({.enrollPresetId = id})); });
                presets_->addWidget(card, 1);
            }
        }
        for (int i = 0; i < presets_->count(); ++i) {
            if (auto* card = dynamic_cast<PresetCard*>(presets_->itemAt(i)->widget())) {
                // Cards are matched by object name, so the prefix must be the same here and where
                // the card is made. An id without a card leaves none marked.
                card->setSelected(card->objectName() == QStringLiteral("enroll-preset-") + draft().enrollPresetId);
            }
        }
    }
    if (rows_.empty()) {
        buildFieldRows();
    }
    showFieldRows();
}

// Makes the rows without their state: showFieldRows() has to follow, as it sets the ticks, the
// label colours and whether a required box can be used.
void DesignerEnrollStep::buildFieldRows()
{
    const ScreenTexts texts(this);
    const QString boxStyle = QStringLiteral("QCheckBox{color:%1;}").arg(palette::color(palette::kLight).name());
    for (const FieldRowSpec& spec : kFieldRows) {
        const bool name = spec.type == EnrollFieldType::name;
        auto* row = new QHBoxLayout();
        row->setSpacing(kDesignerMetrics.rowGap);
        auto* include = new QCheckBox();
        include->setObjectName(QString::fromLatin1(spec.key));
        include->setEnabled(!name);
        include->setAccessibleName(rowLabel(*texts.operator->(), spec.type));
        const EnrollFieldType type = spec.type;
        const QString stored = QString::fromLatin1(spec.storedLabel);
        // The new tick is ignored and the draft's own state is flipped, which works only while box
        // and draft agree; showFieldRows() brings them together. Ticking the e-mail box, for
        // example, passes EnrollFieldType::email with "E-mail".
        connect(include, &QCheckBox::toggled, this,
                [this, type, stored](bool) { update(draft().enroll.toggleField(type, stored)); });
        row->addWidget(include);
        auto* label = new MerovinText(rowLabel(*texts.operator->(), spec.type), merovinFont(MerovinFontRole::body),
                                      palette::color(palette::kWhite), 1);
        row->addWidget(label);
        if (name) {
            row->addWidget(new MerovinText(texts::enrollOnThePass(*texts), merovinFont(MerovinFontRole::caption),
                                           palette::color(palette::kSecondary), 1));
        }
        row->addStretch(1);
        auto* required = new QCheckBox(texts::enrollRequired(*texts));
        required->setObjectName(QString::fromLatin1(spec.key) + QStringLiteral("-required"));
        required->setStyleSheet(boxStyle);
        connect(required, &QCheckBox::toggled, this,
                [this, type](bool on) { update(draft().enroll.setRequired(type, on)); });
        row->addWidget(required);
        fieldRows_->addLayout(row);
        rows_.push_back({spec.type, include, label, required});
    }
}

// Copies the draft into the check boxes. The name is ticked and required, with both boxes locked.
// A phone field left out is unticked, its label dimmed and its required box cleared and locked;
// once included but optional, its required box is clear and usable.
void DesignerEnrollStep::showFieldRows()
{
    const EnrollConfig& config = draft().enroll;
    for (const FieldRow& row : rows_) {
        const bool name = row.type == EnrollFieldType::name;
        const bool included = name || config.includes(row.type);
        // setChecked() emits toggled when the tick changes. Without the blocker, a draft that
        // newly includes the e-mail would tick the box, and the handler would flip the field out
        // again. The blocker lasts until the end of this loop pass.
        const QSignalBlocker quietInclude(row.include);
        row.include->setChecked(included);
        row.label->setColor(palette::color(included ? palette::kWhite : palette::kSecondary));
        const QSignalBlocker quietRequired(row.required);
        // A field left out is shown as not required whatever requiredFor() says; with signals
        // blocked, this alters the display and not the draft.
        row.required->setChecked(name || (included && config.requiredFor(row.type)));
        row.required->setEnabled(!name && included);
    }
}

} // namespace merovin
