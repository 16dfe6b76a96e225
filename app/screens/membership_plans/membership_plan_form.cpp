/*
 * Builds the editing column for one membership plan and hands its contents back as plain values.
 * Texts live in nine controllers, while the kind, the duration unit and the two switches live in
 * state_, which their callbacks update as the user acts; values() joins the two halves. A stored
 * plan enters through MembershipPlanFormValues::of(), and the constructor spreads those values
 * over the controllers and state_. A change of kind goes through selectType(), which updates
 * state_ before showKind() shows or hides the dependent fields. Validators read the kind at the
 * moment they run, so a hidden field does not hold up validation.
 */
#include "app/screens/membership_plans/membership_plan_form.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_choice_controls.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/employee_texts.h"
#include "app/l10n/texts/enter_texts.h"
#include "app/l10n/texts/plan_texts.h"
#include "app/l10n/texts/vat_texts.h"
#include "app/screens/membership_plans/membership_plan_form_rules.h"
#include "app/screens/membership_plans/membership_plan_metrics.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Indexes into controllers_. The order must match startTexts in the constructor, which fills the
// controllers by position. A new field needs its start text at the same place there and a larger
// controllers_ array, which has room for exactly these nine.
enum Field { name, nameEnglish, description, descriptionEnglish, arrivals, duration, price, dailyLimit, vat };

// A missing map and a missing key both give an empty text, so a plan without an English entry
// opens with a blank English field.
QString entryOf(const std::optional<TextMap>& texts, const char* key)
{
    if (!texts) {
        return {};
    }
    const auto it = texts->find(QString::fromLatin1(key));
    return it == texts->end() ? QString() : it->second;
}

} // namespace

MembershipPlanFormValues MembershipPlanFormValues::of(const MembershipPlan& plan)
{
    MembershipPlanFormValues values;
    values.name = plan.name;
    values.nameEnglish = entryOf(plan.localizedNames, "en");
    values.description = plan.description;
    values.descriptionEnglish = entryOf(plan.localizedDescriptions, "en");
    // No quantity gives a blank field rather than "0", which the validators refuse. The daily
    // limit below follows the same pattern, and there blank is itself an accepted answer.
    values.arrivals = plan.quantity ? QString::number(*plan.quantity) : QString();
    values.duration = QString::number(plan.duration);
    // Formatted so that the text can be parsed again by the field's validator: 99.5 becomes
    // "99.50", and a VAT rate of 25 becomes "25.0".
    values.price = priceFieldText(plan.price);
    values.dailyLimit = plan.dailyEntranceLimit ? QString::number(*plan.dailyEntranceLimit) : QString();
    values.vat = vatFieldText(plan.vatPercentage);
    values.type = plan.type;
    values.unit = plan.durationUnit;
    values.priceIncludesVat = plan.priceIncludesVat;
    values.requiresVerification = plan.requiresVerification;
    return values;
}

// The validators keep the address of texts, so it must outlive the form. Most widgets here are
// created without a parent and get the form as theirs once their layout is attached to its column.
MembershipPlanForm::MembershipPlanForm(const MembershipPlanFormValues& initial, const AppLocalizations& texts,
                                       QWidget* parent)
    : MerovinForm(parent), state_(initial)
{
    setObjectName(QStringLiteral("membership-plan-form"));
    const QStringList startTexts{initial.name,     initial.nameEnglish, initial.description, initial.descriptionEnglish,
                                 initial.arrivals, initial.duration,    initial.price,       initial.dailyLimit,
                                 initial.vat};
    for (int i = 0; i < static_cast<int>(controllers_.size()); ++i) {
        // The form is the parent and deletes the controllers; each field is only handed a pointer
        // through its options.
        controllers_[i] = new MerovinTextController(startTexts[i], this);
    }
    const AppLocalizations* t = &texts;
    // The options arrive by value, so setting the controller here leaves the caller's copy
    // untouched. That copy can then serve as the base of another field, as priceField does for
    // vatField.
    const auto field = [this](Field which, const char* key, MerovinTextFieldOptions options) {
        options.controller = controllers_[which];
        auto* made = new MerovinTextField(options);
        made->setObjectName(QString::fromLatin1(key));
        return made;
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    column->setSpacing(kMembershipPlanMetrics.fieldGap);

    MerovinTextFieldOptions nameField;
    nameField.label = texts::planName(*t);
    nameField.placeholder = texts::enterPlanName(*t);
    nameField.required = true;
    nameField.keyboardType = MerovinKeyboardType::name;
    nameField.validator = [t](const QString& text) { return requiredTextError(text, *t); };
    column->addWidget(field(name, "membership-plan-name", nameField));
    // No required mark and no validator: the English name may stay blank, and localizedPlanTexts()
    // treats an empty English text as no translation at all.
    MerovinTextFieldOptions englishName;
    englishName.label = texts::planNameEnglish(*t);
    englishName.placeholder = texts::enterPlanNameInEnglish(*t);
    column->addWidget(field(nameEnglish, "membership-plan-name-en", englishName));
    MerovinTextFieldOptions descriptionField;
    descriptionField.label = texts::description(*t);
    descriptionField.placeholder = texts::enterDescription(*t);
    descriptionField.keyboardType = MerovinKeyboardType::multiline;
    descriptionField.maxLines = 3;
    descriptionField.minLines = 3;
    column->addWidget(field(description, "membership-plan-description", descriptionField));
    // Copies the multiline keyboard and the fixed three lines, so both descriptions behave alike;
    // only the label and the placeholder differ.
    MerovinTextFieldOptions englishDescription = descriptionField;
    englishDescription.label = texts::planDescriptionEnglish(*t);
    englishDescription.placeholder = texts::enterDescriptionInEnglish(*t);
    column->addWidget(field(descriptionEnglish, "membership-plan-description-en", englishDescription));

    auto* prices = new QHBoxLayout();
    prices->setSpacing(kMembershipPlanMetrics.pairGap);
    MerovinTextFieldOptions priceField;
    priceField.label = texts::price(*t);
    priceField.placeholder = QStringLiteral("0.00");
    priceField.required = true;
    priceField.keyboardType = MerovinKeyboardType::decimal;
    priceField.validator = [t](const QString& text) { return planPriceError(text, *t); };
    prices->addWidget(field(price, "membership-plan-price", priceField), 1);
    // The copy brings along the required mark and the decimal keyboard. The validator has to be
    // replaced as well, or a rate of 120 would pass as a valid price.
    MerovinTextFieldOptions vatField = priceField;
    vatField.label = texts::vatRatePercent(*t);
    vatField.placeholder = QStringLiteral("25.0");
    vatField.validator = [t](const QString& text) { return membershipPlanVatError(text, *t); };
    prices->addWidget(field(vat, "membership-plan-vat", vatField), 1);
    column->addLayout(prices);

    MerovinSwitchTileData includesVat;
    includesVat.title = texts::priceIncludesVat(*t);
    includesVat.subtitle = texts::priceIncludesVatHint(*t);
    includesVat.value = state_.priceIncludesVat;
    // A switch has no controller, so its value is written to state_ on each change and values()
    // picks it up from there.
    includesVat.onChanged = [this](bool value) { state_.priceIncludesVat = value; };
    QWidget* includesVatRow = makeMerovinSwitchTile(includesVat);
    includesVatRow->setObjectName(QStringLiteral("membership-plan-includes-vat"));
    MerovinSwitchTileData verification;
    verification.title = texts::requiresDocumentVerification(*t);
    verification.subtitle = texts::verificationRequiredHint(*t);
    verification.value = state_.requiresVerification;
    verification.onChanged = [this](bool value) { state_.requiresVerification = value; };
    QWidget* verificationRow = makeMerovinSwitchTile(verification);
    verificationRow->setObjectName(QStringLiteral("membership-plan-verification"));
    MerovinSectionData settings;
    settings.title = texts::settings(*t);
    settings.rows = {includesVatRow, verificationRow};
    settings.dividers = true;
    column->addWidget(new MerovinSection(settings));

    column->addWidget(new MerovinText(texts::planType(*t) + QStringLiteral(" *"), merovinFont(MerovinFontRole::body),
                                      palette::color(palette::kLight)));
    kinds_ = {
        {MembershipType::timeOnly, texts::timeBasedPlan(*t), MerovinIcon::outlined(QStringLiteral("calendar_today"))},
        {MembershipType::timeWithQuantity, texts::quantityBasedPlan(*t), MerovinIcon::outlined(QStringLiteral("sell"))},
        {MembershipType::employee, texts::employeePlanType(*t), MerovinIcon::outlined(QStringLiteral("people"))},
    };
    // kinds_ has to be filled by now, since buildKindSelector() reads it together with the current
    // type.
    kindSelector_ = buildKindSelector();
    column->addWidget(kindSelector_);

    MerovinTextFieldOptions arrivalsOptions;
    arrivalsOptions.label = texts::numberOfArrivals(*t);
    arrivalsOptions.placeholder = texts::enterNumberOfArrivals(*t);
    arrivalsOptions.required = true;
    arrivalsOptions.keyboardType = MerovinKeyboardType::number;
    // Captures this to read the type when validation runs, not when the field is built. A plan
    // that is not quantity-based leaves this field hidden and blank, and without the check the
    // required rule would refuse it with an error the user cannot see.
    arrivalsOptions.validator = [this, t](const QString& text) -> std::optional<QString> {
        return state_.type == MembershipType::timeWithQuantity ? requiredNumberError(text, *t) : std::nullopt;
    };
    arrivalsField_ = field(arrivals, "membership-plan-arrivals", arrivalsOptions);
    column->addWidget(arrivalsField_);

    auto* notice = new MerovinNotice(MerovinNoticeTone::info, texts::employeePlanValidityInfo(*t));
    notice->setObjectName(QStringLiteral("membership-plan-employee-info"));
    employeeNotice_ = notice;
    column->addWidget(notice);

    // One container holds the daily limit, the duration and its unit, so that showKind() can hide
    // them together for an employee plan without leaving their gaps in the column.
    auto* period = new QWidget();
    auto* periodColumn = new QVBoxLayout(period);
    periodColumn->setContentsMargins(QMargins());
    periodColumn->setSpacing(kMembershipPlanMetrics.fieldGap);
    MerovinTextFieldOptions limitOptions;
    limitOptions.label = texts::dailyEntranceLimit(*t);
    limitOptions.placeholder = texts::enterDailyEntranceLimit(*t);
    limitOptions.helper = texts::dailyEntranceLimitDescription(*t);
    limitOptions.keyboardType = MerovinKeyboardType::number;
    // The daily limit and the duration below are skipped for an employee plan only, matching the
    // visibility of their container. For the other two kinds the limit may be blank, but the
    // duration may not.
    limitOptions.validator = [this, t](const QString& text) -> std::optional<QString> {
        return state_.type == MembershipType::employee ? std::nullopt : dailyLimitError(text, *t);
    };
    periodColumn->addWidget(field(dailyLimit, "membership-plan-daily-limit", limitOptions));
    auto* durationRow = new QHBoxLayout();
    durationRow->setSpacing(kMembershipPlanMetrics.pairGap);
    MerovinTextFieldOptions durationOptions;
    durationOptions.label = texts::duration(*t);
    durationOptions.placeholder = QStringLiteral("1");
    durationOptions.required = true;
    durationOptions.keyboardType = MerovinKeyboardType::number;
    durationOptions.validator = [this, t](const QString& text) -> std::optional<QString> {
        return state_.type == MembershipType::employee ? std::nullopt : requiredNumberError(text, *t);
    };
    durationRow->addWidget(field(duration, "membership-plan-duration", durationOptions), 1);
    const QList<MerovinChoice<DurationUnit>> units{
        {DurationUnit::day, texts::days(*t), std::nullopt, std::nullopt},
        {DurationUnit::week, texts::weeks(*t), std::nullopt, std::nullopt},
        {DurationUnit::month, texts::months(*t), std::nullopt, std::nullopt},
        {DurationUnit::year, texts::years(*t), std::nullopt, std::nullopt},
    };
    MerovinDropdownOptions unitOptions;
    unitOptions.key = QStringLiteral("membership-plan-duration-unit");
    unitOptions.label = texts::durationUnit(*t);
    durationRow->addWidget(new MerovinDropdownField<DurationUnit>(
                               [this](const std::optional<DurationUnit>& unit) {
                                   // An empty choice is ignored and the previous unit stays, so
                                   // state_.unit holds a usable value at any time.
                                   if (unit) {
                                       state_.unit = *unit;
                                   }
                               },
                               units, state_.unit, unitOptions),
                           2);
    periodColumn->addLayout(durationRow);
    periodFields_ = period;
    column->addWidget(period);
    // Runs last because it uses all three kind-dependent widgets, and they must already sit in the
    // form: showing a widget that has no parent would open it as a window of its own.
    showKind();
}

MembershipPlanForm::~MembershipPlanForm() = default;

MembershipPlanFormValues MembershipPlanForm::values() const
{
    // The copy supplies the type, the unit and the switches, which are current in state_. Its
    // texts are still those the form was opened with, since typing changes only the controllers,
    // so each of the nine must be overwritten here. The texts are returned as typed, neither
    // trimmed nor validated.
    MembershipPlanFormValues values = state_;
    values.name = controllers_[name]->text();
    values.nameEnglish = controllers_[nameEnglish]->text();
    values.description = controllers_[description]->text();
    values.descriptionEnglish = controllers_[descriptionEnglish]->text();
    values.arrivals = controllers_[arrivals]->text();
    values.duration = controllers_[duration]->text();
    values.price = controllers_[price]->text();
    values.dailyLimit = controllers_[dailyLimit]->text();
    values.vat = controllers_[vat]->text();
    return values;
}

MerovinSegmented<MembershipType>* MembershipPlanForm::buildKindSelector()
{
    auto* kind = new MerovinSegmented<MembershipType>(
        kinds_, state_.type, [this](const MembershipType& type) { selectType(type); }, true);
    kind->setObjectName(QStringLiteral("membership-plan-type"));
    return kind;
}

void MembershipPlanForm::selectType(MembershipType type)
{
    // Set before anything else, because showKind() and the validators decide by state_.type.
    state_.type = type;
    // In place, so the focus and the sheet's scroll stay where the click left them.
    if (kindSelector_) {
        kindSelector_->setSelected(type);
    }
    // Only the arrivals are cleared. After typing 10 arrivals and a duration of 3, switching to
    // employee and back to the quantity kind shows a blank arrivals field, but the 3 is still
    // there. For the same reason values() can carry a duration and a daily limit for an employee
    // plan, so a caller has to look at the type first.
    if (type != MembershipType::timeWithQuantity) {
        controllers_[arrivals]->setText(QString());
    }
    showKind();
}

// A time-only plan shows the period fields, a quantity plan shows the arrivals and the period
// fields, and an employee plan shows just the notice.
void MembershipPlanForm::showKind()
{
    arrivalsField_->setVisible(state_.type == MembershipType::timeWithQuantity);
    employeeNotice_->setVisible(state_.type == MembershipType::employee);
    periodFields_->setVisible(state_.type != MembershipType::employee);
    // Hiding or showing rows changes the height the form asks for. updateGeometry() tells the
    // enclosing layout, and resized() lets the holder of the form adjust its own size; it is
    // emitted on each call, even when the kind stays the same.
    updateGeometry();
    emit resized();
}

void MembershipPlanForm::setEnabledForEditing(bool enabled)
{
    // Qt passes the disabled state on to the child widgets, so one call covers the whole form.
    // values() can still be read meanwhile.
    setEnabled(enabled);
}

} // namespace merovin
