/*
 * Holds the wizard's draft, page index and logo accent, and reports changes through signals.
 * Outside edits replace the whole draft through setDraft(), and navigation runs through goTo(),
 * which clamps the target and starts the accent sampling on the way into the method or sign-up
 * page. The sampled colour arrives later and feeds brandAccent(), from which the enroll presets
 * are built.
 */
#include "app/screens/mobile/template_wizard/wizard_controller.h"

#include "app/design/theme/merovin_palette.h"
#include "app/models/enroll_presets.h"
#include "app/models/hex_color.h"
#include "app/models/template_wizard_rules.h"

#include <QRegularExpression>
#include <algorithm>

namespace merovin {
namespace {

// The text that identifies a logo for sampling: a preview wins over a url, and an empty string
// counts as missing.
std::optional<QString> logoKey(const std::optional<WizardImage>& logo)
{
    if (!logo) {
        return std::nullopt;
    }
    if (logo->preview && !logo->preview->isEmpty()) {
        return logo->preview;
    }
    if (logo->url && !logo->url->isEmpty()) {
        return logo->url;
    }
    return std::nullopt;
}

} // namespace

TemplateDraft WizardController::initialDraft()
{
    return TemplateDraft{};
}

// The initialisers rely on the declaration order inputs_, firstPage_, index_. Without the intro,
// firstPage_ is 1 and neither back() nor goTo() can reach page 0.
WizardController::WizardController(WizardControllerInputs inputs, QObject* parent)
    : QObject(parent), inputs_(std::move(inputs)), firstPage_(inputs_.showIntro ? 0 : 1), index_(firstPage_)
{
    if (inputs_.companyName) {
        draft_.issuerName = *inputs_.companyName;
    }
}

void WizardController::setDraft(TemplateDraft draft)
{
    draft_ = std::move(draft);
    emit changed();
}

// Compares count, order, type and label only; a change to anything else in a field still counts as
// untouched.
bool WizardController::enrollFieldsUntouched() const
{
    const std::vector<EnrollFieldSpec>& initial = EnrollConfig::defaults().fields;
    const std::vector<EnrollFieldSpec>& fields = draft_.enroll.fields;
    if (fields.size() != initial.size()) {
        return false;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type != initial[i].type || fields[i].label != initial[i].label) {
            return false;
        }
    }
    return true;
}

void WizardController::applyLocalizedDefaults(const PassRowLabels& rowLabels,
                                              const std::vector<EnrollFieldSpec>& fields)
{
    if (localizedDefaultsApplied_) {
        return;
    }
    // Set even when the fields turn out to be edited, so that a later call cannot overwrite the
    // row labels or the fields.
    localizedDefaultsApplied_ = true;
    draft_.rowLabels = rowLabels;
    if (enrollFieldsUntouched()) {
        draft_.enroll.fields = fields;
    }
    emit changed();
}

void WizardController::goTo(int target)
{
    // Clamping lets callers add to the index freely: skipEnrollMethod() on page 4 gives 6, while a
    // target of 9 would give 7. pageChanged is emitted even if the index stays the same.
    target = std::clamp(target, firstPage_, kLastPage);
    if (target == kMethodPage || target == kSignUpPage) {
        refreshLogoAccent();
    }
    index_ = target;
    emit pageChanged(index_);
}

void WizardController::next()
{
    if (index_ >= kLastPage) {
        if (continueEnabled(index_)) {
            emit createRequested();
        }
        return;
    }
    goTo(index_ + 1);
}

WizardBack WizardController::back()
{
    if (index_ > firstPage_) {
        goTo(index_ - 1);
        return WizardBack::previousPage;
    }
    return WizardBack::close;
}

void WizardController::chooseManualDesign()
{
    manualDesign_ = true;
    emit changed();
}

bool WizardController::isDesignChoice(int page) const
{
    return page == kDesignPage && !draft_.aiDesign && !manualDesign_;
}

bool WizardController::continueEnabled(int page) const
{
    // Pages before the last never hold the user back; the draft rules are asked on the last page
    // alone.
    return page != kLastPage || templateDraftCanCreate(draft_);
}

void WizardController::refreshLogoAccent()
{
    const std::optional<QString> key = logoKey(draft_.logo);
    // The key is stored before the task starts, so coming back to a page neither repeats a
    // sampling under way nor retries one that found no colour. Until a new logo's answer arrives,
    // the previous accent stays in use.
    if (!key || key == accentLogoKey_ || !inputs_.sampleAccent) {
        return;
    }
    accentLogoKey_ = key;
    scope_.start([sample = inputs_.sampleAccent, url = *key]() { return sample(url); },
                 [this, sampled = *key](std::optional<QColor> accent) {
                     // A newer logo started its own sampling: this answer is stale.
                     if (accentLogoKey_ != sampled) {
                         return;
                     }
                     logoAccent_ = accent;
                     emit changed();
                 });
}

std::optional<QColor> WizardController::brandAccent() const
{
    // The # is optional, but six digits are required: "1A2B3C" passes, while "#abc" falls through
    // to the logo accent.
    static const QRegularExpression hex(QStringLiteral("^#?[0-9a-fA-F]{6}$"));
    if (draft_.aiDesign && draft_.aiDesign->is_object() && draft_.aiDesign->contains("labelColor")) {
        const Json& label = (*draft_.aiDesign)["labelColor"];
        if (label.is_string()) {
            const QString text = QString::fromStdString(label.get<std::string>());
            if (hex.match(text).hasMatch()) {
                return hexToColor(text);
            }
        }
    }
    return logoAccent_;
}

QColor WizardController::passBackground() const
{
    return hexToColor(draft_.backgroundColor).value_or(palette::color(palette::kPage));
}

std::vector<EnrollPreset> WizardController::enrollPresets(const QString& yoursLabel) const
{
    return enrollPresetsFor(brandAccent(), passBackground(), yoursLabel);
}

EnrollPreset WizardController::chosenEnrollPreset(const QString& yoursLabel) const
{
    const std::vector<EnrollPreset> presets = enrollPresets(yoursLabel);
    const auto found = std::find_if(presets.begin(), presets.end(),
                                    [this](const EnrollPreset& preset) { return preset.id == draft_.enrollPresetId; });
    // front() relies on enrollPresetsFor() returning at least one preset; an id that is not
    // offered gets the first one.
    return found != presets.end() ? *found : presets.front();
}

} // namespace merovin
