/*
 * Builds the sign-up form step of a wizard, as a preview with an edit button or as a full editor.
 * The step keeps its state in inputs_ but does not change the form itself: an edit makes a changed
 * copy and hands it to onConfig_, and the host answers through setState. setState then refreshes
 * the preview and swaps only the rows whose data changed. Text fields are left alone, since their
 * controllers hold what the user types. Callbacks hold a QPointer to the step, so they do nothing
 * once it is gone.
 */
#include "app/widgets/enroll_qr/enroll_step.h"

#include "app/design/theme/enroll_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/models/template_wizard_rules.h"
#include "app/widgets/enroll_qr/enroll_form_preview.h"
#include "app/widgets/enroll_qr/enroll_resources.h"
#include "app/widgets/enroll_qr/wizard_info_button.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The seven inputs, in the order the controllers are kept.
enum TextInput { titleInput, subtitleInput, consentInput, privacyInput, termsInput, programTextInput, programUrlInput };

// Maps an input's index to its place in the form. It returns a reference into the given config, so
// it serves both to read the first text and to store an edit, and is valid only while that config
// lives. Index 6 and anything unlisted land on programUrl.
std::optional<QString>& configText(EnrollConfig& config, int index)
{
    switch (index) {
    case titleInput:
        return config.title;
    case subtitleInput:
        return config.subtitle;
    case consentInput:
        return config.consentText;
    case privacyInput:
        return config.privacyUrl;
    case termsInput:
        return config.termsUrl;
    case programTextInput:
        return config.programLabel;
    default:
        return config.programUrl;
    }
}

QColor presetColor(const QString& hex, const QColor& fallback)
{
    // A colour that cannot be parsed falls back, so a card is drawn even for a preset with a
    // missing or malformed value.
    return hexToColor(hex).value_or(fallback);
}

// A 56 x 56 miniature of a look: its background, a bar in its title colour and a pill in its button colour.
class PresetCard : public MerovinTapTarget {
public:
    // The selection is fixed at construction, so a new choice needs new cards; setState rebuilds
    // the row for that.
    PresetCard(const EnrollPreset& preset, const QString& label, bool selected)
        : preset_(preset), label_(label), selected_(selected)
    {
        setObjectName(QStringLiteral("enroll-preset-") + preset.id);
        // Leaves room under the miniature for one line of label.
        setMinimumHeight(kEnrollMetrics.presetCardSide + 2 * kEnrollMetrics.captionSize);
        setRadius(kEnrollMetrics.presetCardRadius);
    }
    bool selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints first so that the miniature lies on top of its fill and border.
        MerovinTapTarget::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = kEnrollMetrics.presetCardSide;
        // The 2 pixels above leave room for the selection dot, which starts 2 pixels above the
        // miniature and so at the widget's top edge.
        const QRectF mini((width() - side) / 2.0, 2, side, side);
        painter.setPen(selected_ ? QPen(palette::color(palette::kAccent), kEnrollMetrics.presetBorderWidth)
                                 : QPen(palette::color(palette::kLine), 1));
        painter.setBrush(presetColor(preset_.backgroundColor, palette::color(palette::kLine)));
        painter.drawRoundedRect(mini, kEnrollMetrics.presetCardRadius, kEnrollMetrics.presetCardRadius);
        painter.setPen(Qt::NoPen);
        QColor bar = presetColor(preset_.titleColor, Qt::white);
        bar.setAlphaF(0.8F);
        painter.setBrush(bar);
        // Offsets are measured from the miniature's corner. With a side of 56 the bar is 40 wide
        // and the pill below it 28, both centred.
        painter.drawRoundedRect(QRectF(mini.left() + 8, mini.top() + 16, side - 16, 4), 2, 2);
        painter.setBrush(presetColor(preset_.buttonColor, palette::color(palette::kAccent)));
        painter.drawRoundedRect(QRectF(mini.left() + 14, mini.top() + 30, side - 28, 10), 5, 5);
        if (selected_) {
            painter.setBrush(palette::color(palette::kAccent));
            // The dot covers the upper right corner, reaching 2 pixels beyond both edges.
            painter.drawEllipse(QRectF(mini.right() - 10, mini.top() - 2, 12, 12));
        }
        painter.setPen(palette::color(selected_ ? palette::kWhite : palette::kSecondary));
        painter.setFont(merovinFont(selected_ ? MerovinFontRole::captionBold : MerovinFontRole::caption));
        painter.drawText(QRectF(0, mini.bottom() + 4, width(), kEnrollMetrics.captionSize + 6), Qt::AlignCenter,
                         painter.fontMetrics().elidedText(label_, Qt::ElideRight, width()));
    }

private:
    EnrollPreset preset_;
    QString label_;
    bool selected_;
};

// The "Required" chip: lit when required; dimmed and inert when the field is not asked for.
MerovinTapTarget* requiredChip(const QString& key, const QString& text, bool lit, bool active,
                               std::function<void()> onTap)
{
    auto* chip = new MerovinTapTarget();
    chip->setObjectName(key);
    // Stores the state under a name, so it can be read from the widget without comparing colours.
    chip->setProperty("lit", lit);
    chip->setRadius(kEnrollMetrics.chipRadius);
    chip->setFixedHeight(kEnrollMetrics.chipHeight);
    chip->setFill(lit ? palette::color(palette::kAccent) : QColor(Qt::transparent));
    chip->setBorder(lit ? palette::color(palette::kAccent) : palette::color(palette::kStrongLine), 1);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(kEnrollMetrics.chipPaddingX, 0, kEnrollMetrics.chipPaddingX, 0);
    row->addWidget(new MerovinText(text, merovinFont(MerovinFontRole::captionStrong),
                                   palette::color(lit ? palette::kPage : palette::kSecondary)));
    // An inactive chip is given no tap handler at all, and the dimming shows it.
    if (active) {
        chip->setOnTap(std::move(onTap));
    } else {
        chip->setDimmed(true);
    }
    return chip;
}

MerovinText* caption(const QString& text)
{
    return new MerovinText(text, merovinFont(kEnrollMetrics.stepHeading), palette::color(palette::kSecondary));
}

} // namespace

// Known preset ids get a translated label; any other id is shown as it is.
QString enrollPresetLabel(const AppLocalizations& texts, const QString& id)
{
    if (id == QLatin1String("yours")) {
        return texts.wizardEnrollPresetYours();
    }
    if (id == QLatin1String("brand")) {
        return texts.wizardEnrollPresetBrand();
    }
    if (id == QLatin1String("dark")) {
        return texts.wizardEnrollPresetDark();
    }
    if (id == QLatin1String("light")) {
        return texts.wizardEnrollPresetLight();
    }
    return id;
}

// Takes over the inputs and builds the first page at once. The seven controllers start as null and
// are made by textInput when a field first needs them, so a step that shows only the preview
// creates none.
EnrollStep::EnrollStep(EnrollStepInputs inputs, std::function<void(const QString&)> onPreset,
                       std::function<void(const EnrollConfig&)> onConfig, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), onPreset_(std::move(onPreset)), onConfig_(std::move(onConfig)),
      texts_(lookupAppLocalizations(AppL10n::locale())), controllers_(7, nullptr)
{
    setObjectName(QStringLiteral("enroll-step"));
    // Must come before rebuild, whose widgets use the icons.
    ensureEnrollResources();
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(QMargins());
    rebuild();
}

EnrollStep::~EnrollStep() = default;

// Takes the host's current form and preset. The preview is refreshed on each call, the preset row
// and field rows only when their own data changed. A text that differs from what was typed reaches
// the preview but not the text field.
void EnrollStep::setState(const EnrollConfig& config, const QString& presetId)
{
    // Both comparisons have to be made before inputs_ is overwritten, or nothing would ever count
    // as changed.
    const bool presetChanged = presetId != inputs_.presetId;
    const bool fieldsChanged = config.fields != inputs_.config.fields;
    inputs_.config = config;
    inputs_.presetId = presetId;
    if (preview_ != nullptr) {
        // The list of presets must not be empty. An id that matches none of them falls back to the
        // first preset.
        const EnrollPreset* preset = &inputs_.presets.front();
        for (const EnrollPreset& candidate : inputs_.presets) {
            if (candidate.id == presetId) {
                preset = &candidate;
            }
        }
        // The cast holds because buildPreview and buildEditor store nothing but an
        // EnrollFormPreview in preview_.
        static_cast<EnrollFormPreview*>(preview_)->setContent(*preset, config);
    }
    if (presetChanged && presetRow_ != nullptr) {
        // Built after inputs_.presetId was updated, as the new cards read their selection from it.
        QWidget* fresh = buildPresetRow();
        presetRow_->parentWidget()->layout()->replaceWidget(presetRow_, fresh);
        // Deletion waits for the event loop because the tap that led here may still be running
        // inside a card of the old row.
        presetRow_->deleteLater();
        presetRow_ = fresh;
        fresh->show();
    }
    if (fieldsChanged && fieldRows_ != nullptr) {
        QWidget* fresh = buildFieldRows();
        fieldRows_->parentWidget()->layout()->replaceWidget(fieldRows_, fresh);
        // Deferred for the same reason: the check box or chip that caused the change may still be
        // sending its signal.
        fieldRows_->deleteLater();
        fieldRows_ = fresh;
        fresh->show();
    }
}

void EnrollStep::setLogo(const QImage& logo)
{
    // Stored as well as passed on, so that a preview built later starts with the same logo.
    inputs_.logo = logo;
    if (preview_ != nullptr) {
        static_cast<EnrollFormPreview*>(preview_)->setLogo(logo);
    }
}

// Replaces the whole page, unlike setState, which swaps single rows. It runs once from the
// constructor and again when the user chooses to edit.
void EnrollStep::rebuild()
{
    if (body_ != nullptr) {
        // The edit button that triggers a rebuild sits inside the old page, so the page must
        // outlive the click handler.
        body_->deleteLater();
    }
    // A missing method also compares unequal, so it counts as public here. The next line then
    // sends it to the editor: no method gives the full editor, emailOrMessage the short one, and
    // any other method the preview until editing starts.
    const bool isPublic = inputs_.method != EnrollMethod::emailOrMessage;
    body_ = isPublic && inputs_.method && !editing_ ? buildPreview() : buildEditor();
    layout_->addWidget(body_);
    body_->show();
}

// The page shown before editing: the form as it stands and one button that switches to the editor.
QWidget* EnrollStep::buildPreview()
{
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(QMargins());
    column->setSpacing(kEnrollMetrics.sectionSpacing);
    column->addWidget(new MerovinText(texts_->wizardEnrollPreviewTitle(), merovinFont(MerovinFontRole::heading),
                                      palette::color(palette::kWhite)));
    const EnrollPreset* preset = &inputs_.presets.front();
    for (const EnrollPreset& candidate : inputs_.presets) {
        if (candidate.id == inputs_.presetId) {
            preset = &candidate;
        }
    }
    // Kept in preview_ so that setState and setLogo can update it in place.
    preview_ = new EnrollFormPreview(*preset, inputs_.config, inputs_.businessName, inputs_.logo, inputs_.country);
    preview_->setFixedWidth(kEnrollMetrics.previewWidth);
    column->addWidget(preview_, 0, Qt::AlignHCenter);
    QPointer<EnrollStep> self(this);
    auto* edit = MerovinButton::secondary(texts_->wizardEnrollEditForm(), [self] {
        if (self) {
            // Set before rebuild, which reads it to choose the page.
            self->editing_ = true;
            // The old preview is about to be deleted with its page, so the pointer is cleared
            // before buildEditor stores a new one.
            self->preview_ = nullptr;
            self->rebuild();
        }
    });
    edit->setObjectName(QStringLiteral("enroll-edit-form"));
    column->addWidget(edit, 0, Qt::AlignHCenter);
    return page;
}

// Builds one labelled text field for the given index. The key names the field itself, even when
// the returned widget is a row that wraps it together with an info button.
QWidget* EnrollStep::textInput(const QString& key, int index)
{
    struct InputLook {
        QString label;
        QString hint;
        MerovinKeyboardType keyboard;
        int lines;
        QString info;
    };
    const AppLocalizations& t = *texts_;
    // Looked up by index, so the rows must stay in the order of the TextInput values; a swapped
    // pair would put a label on the wrong setting.
    const InputLook looks[] = {
        {t.enrollFormTitleLabel(), t.enrollFormTitleHint(), MerovinKeyboardType::text, 1, t.infoBodyFormTitle()},
        {t.enrollFormSubtitleLabel(), t.enrollFormSubtitleHint(), MerovinKeyboardType::text, 1, t.infoBodySubtitle()},
        {t.enrollConsentTextLabel(), t.enrollConsentHint(), MerovinKeyboardType::multiline, 2, {}},
        {t.enrollPrivacyHint(), t.enrollUrlHint(), MerovinKeyboardType::url, 1, {}},
        {t.enrollTermsHint(), t.enrollUrlHint(), MerovinKeyboardType::url, 1, {}},
        {t.enrollProgramTextHint(), t.enrollProgramTextHint(), MerovinKeyboardType::text, 1, {}},
        {t.enrollProgramUrlHint(), t.enrollProgramUrlHint(), MerovinKeyboardType::url, 1, {}},
    };
    const InputLook& look = looks[index];
    // A controller is filled from the form only when it is made. Later calls reuse it, so typed
    // text wins over the stored config. Its parent is the step, not the page, so it outlives the
    // page its field sits on.
    if (controllers_[index] == nullptr) {
        controllers_[index] = new MerovinTextController(configText(inputs_.config, index).value_or(QString()), this);
    }
    MerovinTextFieldOptions options;
    options.controller = controllers_[index];
    options.label = look.label;
    options.placeholder = look.hint;
    options.keyboardType = look.keyboard;
    options.maxLines = look.lines;
    options.minLines = look.lines;
    options.readOnly = inputs_.readOnly;
    if (look.keyboard == MerovinKeyboardType::url) {
        // Copied into a string so that the validator does not depend on the step or its texts.
        const QString error = t.invalidFormat();
        options.autovalidateMode = MerovinAutovalidateMode::onUserInteraction;
        options.validator = [error](const QString& text) -> std::optional<QString> {
            // A blank link passes, since these links may be left out. The check only decides
            // whether the error shows; changeText receives the text either way.
            if (text.trimmed().isEmpty() || normalizeWebsiteUrl(text)) {
                return std::nullopt;
            }
            return error;
        };
    }
    QPointer<EnrollStep> self(this);
    options.onChanged = [self, index](const QString& text) {
        if (self) {
            self->changeText(index, text);
        }
    };
    auto* field = new MerovinTextField(options);
    field->setObjectName(key);
    if (look.info.isEmpty()) {
        return field;
    }
    auto* row = new QWidget();
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(QMargins());
    line->setSpacing(kEnrollMetrics.rowSpacing);
    // The stretch gives the field all the width the button does not need.
    line->addWidget(field, 1);
    line->addWidget(new WizardInfoButton(look.label, look.info), 0, Qt::AlignVCenter);
    return row;
}

// Starts from a copy of the whole current form, so that one field's edit carries the others along.
void EnrollStep::changeText(int index, const QString& text)
{
    EnrollConfig next = inputs_.config;
    // The text is stored as typed, without trimming. Clearing a field leaves an empty string, not
    // an absent value.
    configText(next, index) = text;
    report(next);
}

// Sends the form out without storing it here. If the host did not answer with setState, the next
// edit would start from the old form: a subtitle typed after a title would then be reported
// without that title.
void EnrollStep::report(const EnrollConfig& next)
{
    // The host hands the new form back through setState, which refreshes the rows built from it.
    if (onConfig_) {
        onConfig_(next);
    }
}

// One card per preset, sharing the width equally. The tap reports only the id, and the selection
// moves when the host calls setState.
QWidget* EnrollStep::buildPresetRow()
{
    auto* row = new QWidget();
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(QMargins());
    line->setSpacing(kEnrollMetrics.rowSpacing);
    QPointer<EnrollStep> self(this);
    for (const EnrollPreset& preset : inputs_.presets) {
        auto* card = new PresetCard(preset, enrollPresetLabel(*texts_, preset.id), preset.id == inputs_.presetId);
        // In read-only mode the cards still show the selection but get no handler.
        if (!inputs_.readOnly) {
            // The id is copied for the handler, which runs long after the loop's reference has
            // gone.
            const QString id = preset.id;
            card->setOnTap([self, id] {
                if (self && self->onPreset_) {
                    self->onPreset_(id);
                }
            });
        }
        line->addWidget(card, 1);
    }
    return row;
}

// Builds the name row and then one row for each optional field. Boxes and chips show the form as
// it was at build time, so setState makes new rows when the fields change.
QWidget* EnrollStep::buildFieldRows()
{
    auto* rows = new QWidget();
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(QMargins());
    column->setSpacing(kEnrollMetrics.rowSpacing);
    QPointer<EnrollStep> self(this);
    // Each edit applies to the form shown when it is made, never to the one these rows were built from.
    const auto edit = [self](std::function<EnrollConfig(const EnrollConfig&)> change) {
        if (self) {
            self->report(change(self->inputs_.config));
        }
    };
    const EnrollConfig& config = inputs_.config;
    const bool editable = !inputs_.readOnly;
    {
        // The name is not optional, so this row has a fixed check icon where the others have a
        // box, and only its required state can be changed.
        auto* row = new QWidget();
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(QMargins());
        line->addWidget(new MerovinIconView(MerovinIcon::rounded("check"), kEnrollMetrics.infoIconSize,
                                            palette::color(palette::kAccent)));
        auto* names = new QVBoxLayout();
        names->setSpacing(0);
        names->addWidget(new MerovinText(texts_->enrollFieldFullName(), merovinFont(MerovinFontRole::body),
                                         palette::color(palette::kWhite)));
        names->addWidget(new MerovinText(texts_->enrollOnThePass(), merovinFont(MerovinFontRole::caption),
                                         palette::color(palette::kSecondary)));
        line->addLayout(names, 1);
        const bool lit = config.requiredFor(EnrollFieldType::name);
        line->addWidget(
            requiredChip(QStringLiteral("enroll-required-name"), texts_->enrollRequired(), lit, editable, [edit] {
                edit([](const EnrollConfig& now) {
                    // The new value is worked out from the form passed in, not from lit, which
                    // belongs to the time the row was built.
                    return now.setRequired(EnrollFieldType::name, !now.requiredFor(EnrollFieldType::name));
                });
            }));
        column->addWidget(row);
    }
    // The order here is the order of the rows. The translated label also becomes part of the
    // widgets' object names, so those names follow the interface language.
    const std::pair<EnrollFieldType, QString> catalog[] = {
        {EnrollFieldType::email, texts_->enrollFieldEmail()},
        {EnrollFieldType::tel, texts_->enrollFieldPhone()},
        {EnrollFieldType::bday, texts_->enrollFieldBirthday()},
        {EnrollFieldType::sex, texts_->enrollFieldGender()},
    };
    for (const auto& [type, label] : catalog) {
        const bool included = config.includes(type);
        const bool required = config.requiredFor(type);
        auto* row = new QWidget();
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(QMargins());
        auto* box = new QCheckBox(label);
        box->setObjectName(QStringLiteral("enroll-include-") + label);
        // Set before the signal is connected, so that filling in the box is not taken for an edit
        // and reported to the host.
        box->setChecked(included);
        box->setEnabled(editable);
        box->setFont(merovinFont(MerovinFontRole::body));
        box->setStyleSheet(
            QStringLiteral("color: %1").arg(palette::color(included ? palette::kWhite : palette::kSecondary).name()));
        // Copies are needed because structured bindings cannot be captured by a lambda before
        // C++20, and the array ends with this method.
        const EnrollFieldType kind = type;
        const QString name = label;
        // The signal's own value is ignored: toggleField works on the current form. The box is the
        // connection's context, so the handler goes away with it.
        QObject::connect(box, &QCheckBox::toggled, box, [kind, name, edit](bool) {
            edit([kind, name](const EnrollConfig& now) { return now.toggleField(kind, name); });
        });
        line->addWidget(box, 1);
        line->addWidget(requiredChip(QStringLiteral("enroll-required-") + label, texts_->enrollRequired(),
                                     included && required, included && editable, [kind, edit] {
                                         edit([kind](const EnrollConfig& now) {
                                             return now.setRequired(kind, !now.requiredFor(kind));
                                         });
                                     }));
        column->addWidget(row);
    }
    return rows;
}

// Builds the editing page. The method emailOrMessage gets a heading, a short text and the field
// rows; otherwise the title, look, consent, program and preview sections are added around them.
QWidget* EnrollStep::buildEditor()
{
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(QMargins());
    column->setSpacing(kEnrollMetrics.columnSpacing);
    const bool isPublic = inputs_.method != EnrollMethod::emailOrMessage;
    const AppLocalizations& t = *texts_;
    column->addWidget(new MerovinText(isPublic ? t.wizardEnrollTitle() : t.wizardEnrollWhatDoYouNeed(),
                                      merovinFont(MerovinFontRole::heading), palette::color(palette::kWhite)));
    column->addWidget(new MerovinText(isPublic ? t.wizardEnrollSubtitle() : t.wizardEnrollAskedWhenAdding(),
                                      merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary), 0));
    if (isPublic) {
        column->addWidget(textInput(QStringLiteral("enroll-title-field"), titleInput));
        column->addWidget(textInput(QStringLiteral("enroll-subtitle-field"), subtitleInput));
        column->addSpacing(kEnrollMetrics.rowSpacing);
        column->addWidget(caption(t.enrollLookLabel()));
        // Kept so that setState can swap the row in place. On the short page it is not set, and
        // setState skips it.
        presetRow_ = buildPresetRow();
        column->addWidget(presetRow_);
    }
    column->addSpacing(kEnrollMetrics.rowSpacing);
    column->addWidget(caption(t.enrollFieldsLabel()));
    // Both kinds of page have these rows, so this assignment stays outside the public sections.
    fieldRows_ = buildFieldRows();
    column->addWidget(fieldRows_);
    if (isPublic) {
        column->addSpacing(kEnrollMetrics.rowSpacing);
        column->addWidget(caption(t.enrollConsentLabel()));
        column->addWidget(textInput(QStringLiteral("enroll-consent-field"), consentInput));
        column->addWidget(textInput(QStringLiteral("enroll-privacy-field"), privacyInput));
        column->addWidget(textInput(QStringLiteral("enroll-terms-field"), termsInput));
        auto* note = new QWidget();
        auto* noteLine = new QHBoxLayout(note);
        noteLine->setContentsMargins(QMargins());
        noteLine->addWidget(new MerovinIconView(MerovinIcon::outlined("info"), kEnrollMetrics.infoIconSize,
                                                palette::color(palette::kSecondary)),
                            0, Qt::AlignTop);
        noteLine->addWidget(new MerovinText(t.enrollConsentNote(), merovinFont(MerovinFontRole::caption),
                                            palette::color(palette::kSecondary), 0),
                            1);
        column->addWidget(note);
        column->addSpacing(kEnrollMetrics.rowSpacing);
        column->addWidget(caption(t.enrollProgramLabel()));
        column->addWidget(textInput(QStringLiteral("enroll-program-text-field"), programTextInput));
        column->addWidget(textInput(QStringLiteral("enroll-program-url-field"), programUrlInput));
        // The form as customers will see it, following every edit.
        const EnrollPreset* preset = &inputs_.presets.front();
        for (const EnrollPreset& candidate : inputs_.presets) {
            if (candidate.id == inputs_.presetId) {
                preset = &candidate;
            }
        }
        column->addSpacing(kEnrollMetrics.rowSpacing);
        column->addWidget(caption(t.wizardEnrollPreviewTitle()));
        // Stored in preview_, through which setState passes each accepted edit on to it.
        preview_ = new EnrollFormPreview(*preset, inputs_.config, inputs_.businessName, inputs_.logo, inputs_.country);
        // Only the width is fixed; the preview works out its height from it through
        // heightForWidth.
        preview_->setFixedWidth(kEnrollMetrics.previewWidth);
        column->addWidget(preview_, 0, Qt::AlignHCenter);
    }
    return page;
}

} // namespace merovin
