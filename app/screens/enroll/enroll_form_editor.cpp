/*
 * Builds the editor of a template's sign-up form and writes the form back. The constructor decodes
 * the record into a configuration and a preset, and hands them to the step widget. Edits come back
 * from the step through changeConfig and changePreset, which update the fields, push the new state
 * to the step and refresh the save button. Saving encodes the current fields on top of the stored
 * form and sends them in the task scope.
 */
#include "app/screens/enroll/enroll_form_editor.h"

#include "app/design/theme/enroll_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/models/enroll_qr_brand.h"
#include "app/widgets/enroll_qr/enroll_step.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The pass colour as `hexToColor` reads it; none for an empty or unreadable text.
std::optional<QColor> passColour(const Json& pass, const char* key)
{
    const auto text = jsonString(pass, key);
    return text ? hexToColor(QString::fromStdString(*text)) : std::nullopt;
}

MerovinToastOptions toneOf(MerovinToastTone tone)
{
    MerovinToastOptions options;
    options.tone = tone;
    return options;
}

} // namespace

EnrollFormEditor::EnrollFormEditor(TemplateRecord record, EnrollHubServices services, QWidget* parent)
    : QWidget(parent), record_(std::move(record)), services_(std::move(services))
{
    setObjectName(QStringLiteral("enroll-form-editor"));
    const auto t = lookupAppLocalizations(AppL10n::locale());
    const EnrollQrBrand brand = EnrollQrBrand::fromTemplate(record_, services_.enrollHost);
    businessName_ = brand.businessName;
    bool unreadable = false;
    const firestore::Map passMap = templatePassDesign(record_, &unreadable);
    Json pass = Json::object();
    for (const char* key : {"labelColor", "backgroundColor"}) {
        // Only text values are copied; a missing colour or one of another type counts as absent.
        if (const firestore::Value* value = passMap.find(key); value != nullptr && value->isString()) {
            pass[key] = value->asString();
        }
    }
    // The presets come before decoding, which takes them as input. An unreadable label colour is
    // passed on as none, while the background falls back to the page colour.
    presets_ = enrollPresetsFor(passColour(pass, "labelColor"),
                                passColour(pass, "backgroundColor").value_or(palette::color(palette::kPage)),
                                t->wizardEnrollPresetYours());
    // Kept whole after decoding, because save encodes the changes against it.
    stored_ = decodeEnrollForm(record_, businessName_, t.get(), presets_);
    config_ = stored_.config;
    presetId_ = stored_.presetId;
    // Without a permission check in the services the form is view-only.
    canEdit_ = services_.hasMembershipPermission && services_.hasMembershipPermission(QStringLiteral("templates.edit"));

    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    const int margin = kEnrollMetrics.editorMargin;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(kEnrollMetrics.sectionSpacing);
    QPointer<EnrollFormEditor> self(this);
    // These are positional, so their order must match the struct's fields. A missing preset is
    // passed as an empty id, and the last value makes the step read-only.
    EnrollStepInputs inputs{presetId_.value_or(QString()),
                            presets_,
                            config_,
                            std::nullopt,
                            businessName_,
                            QImage(),
                            services_.country,
                            !canEdit_};
    step_ = new EnrollStep(
        inputs,
        [self](const QString& id) {
            if (self) {
                self->changePreset(id);
            }
        },
        [self](const EnrollConfig& config) {
            if (self) {
                self->changeConfig(config);
            }
        });
    column->addWidget(step_);
    // In view-only mode a note takes the button's place and saveButton_ stays null, which
    // refreshSaveButton allows for.
    if (canEdit_) {
        saveButton_ = new MerovinButton(t->save(), {});
        saveButton_->setObjectName(QStringLiteral("enroll-form-save"));
        saveButton_->setFixedHeight(kEnrollMetrics.saveHeight);
        column->addWidget(saveButton_);
    } else {
        auto* note = new MerovinText(t->enrollFormNoPermission(), merovinFont(MerovinFontRole::body),
                                     palette::color(palette::kSecondary), 0);
        note->setObjectName(QStringLiteral("enroll-form-no-permission"));
        column->addWidget(note);
    }
    column->addStretch(1);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(scroll);
    refreshSaveButton();
    // The pass logo's preview, else its icon's; only a web address is loaded.
    const std::optional<QString> logo = brand.logoUrl;
    // The prefix matches both http and https; any other address leaves the step with the empty
    // image it was given.
    if (logo && logo->startsWith(QLatin1String("http")) && services_.loadImage) {
        // The task holds copies of the loader and the address, so it does not reach into the
        // editor while it runs.
        const auto load = [loader = services_.loadImage, url = *logo] { return loader(url); };
        scope_.start(load, [this](const QImage& image) {
            // A null image is dropped, and the step keeps its look without a logo.
            if (!image.isNull()) {
                step_->setLogo(image);
            }
        });
    }
}

// Has to follow each change of unsaved_ or saving_, as the button holds no link to them. The
// button gets a press handler only when there is something to save and no save is running;
// otherwise it gets an empty function.
void EnrollFormEditor::refreshSaveButton()
{
    if (saveButton_ == nullptr) {
        return;
    }
    saveButton_->setBusy(saving_);
    QPointer<EnrollFormEditor> self(this);
    saveButton_->setOnPressed(unsaved_ && !saving_ ? std::function<void()>([self] {
        if (self) {
            self->save();
        }
    })
                                                   : std::function<void()>());
}

// The step reports edits and does not keep them on its own: the new configuration is stored here
// first and then handed back with the current preset id.
void EnrollFormEditor::changeConfig(const EnrollConfig& config)
{
    if (!canEdit_) {
        return;
    }
    config_ = config;
    unsaved_ = true;
    step_->setState(config_, presetId_.value_or(QString()));
    refreshSaveButton();
}

void EnrollFormEditor::changePreset(const QString& id)
{
    if (!canEdit_) {
        return;
    }
    presetId_ = id;
    // Records that a look was picked in this session, which save needs to tell it from the preset
    // found in the stored form.
    lookChosen_ = true;
    unsaved_ = true;
    step_->setState(config_, id);
    refreshSaveButton();
}

void EnrollFormEditor::save()
{
    const std::optional<QString> templateId = templateIdOf(record_);
    // Each of these cases returns without a toast and without saveFinished, so a caller must not
    // wait for the signal.
    if (!templateId || !services_.forms.canSave() || saving_) {
        return;
    }
    // Stays empty unless a look was picked here. Opening a form with a stored preset and editing
    // only its configuration therefore passes no preset to the encoder.
    std::optional<EnrollPreset> preset;
    if (lookChosen_) {
        for (const EnrollPreset& candidate : presets_) {
            if (presetId_ && candidate.id == *presetId_) {
                preset = candidate;
                break;
            }
        }
    }
    // Set before the task starts, so the button turns busy and a second call returns early.
    saving_ = true;
    refreshSaveButton();
    const auto t = lookupAppLocalizations(AppL10n::locale());
    // Encoded now, so edits made while the save runs are not part of what is sent.
    const Json form = encodeEnrollForm(stored_, config_, businessName_, t.get(), preset);
    const auto send = [forms = services_.forms, id = *templateId, form] { return forms.save(id, form); };
    // The result is the failure's text, so an empty one means success. A failure leaves unsaved_
    // as it is, and the button can be pressed again.
    scope_.start(send, [this](const std::optional<QString>& failure) {
        saving_ = false;
        // Looked up again, so the toast uses the locale in force when the save ends.
        const auto texts = lookupAppLocalizations(AppL10n::locale());
        if (failure) {
            showMerovinToast(this, *failure, toneOf(MerovinToastTone::error));
        } else {
            unsaved_ = false;
            showMerovinToast(this, texts->enrollFormSaved(), toneOf(MerovinToastTone::success));
        }
        refreshSaveButton();
        // Comes last, so a slot already sees saving() as false and the button updated.
        emit saveFinished(!failure);
    });
}

} // namespace merovin
