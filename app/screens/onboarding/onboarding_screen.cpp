/*
 * Builds the onboarding form and runs its coroutines for the prefill, the country choice, the
 * register lookup and the save. Typed text lives in the text controllers and the rest in members;
 * a method changes that state and then calls refreshNow(), while refresh() turns the state into
 * the list of rows. Typing a tax id, choosing a country and the arriving prefill all lead to
 * onTaxIdChanged(), which drops outdated answers and starts the delayed lookup. Continue or Enter
 * goes through finish() to runFinish(), which validates, saves and then asks the router to move
 * on.
 */
#include "app/screens/onboarding/onboarding_screen.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_choice_sheet.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_field_decoration.h"
#include "app/design/widgets/merovin_form.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/models/tax_id.h"
#include "app/providers/onboarding/onboarding_form.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/onboarding/onboarding_metrics.h"
#include "app/screens/onboarding/onboarding_rules.h"
#include "app/widgets/account/account_avatar.h"
#include "app/widgets/account/account_avatar_button.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/auth/firebase_auth.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Looks the texts up for the locale current at each call. Callbacks that run later call this again
// instead of keeping the constructor's copy, which is destroyed when the constructor returns.
std::unique_ptr<AppLocalizations> appTexts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

// The key becomes the object name, by which other code finds the field: makeTaxRow() looks for
// "onboarding-company" to move the focus. An empty validator leaves the text unchecked.
MerovinTextField* textField(MerovinTextController* controller, const QString& label, const char* key,
                            std::function<std::optional<QString>(const QString&)> validator,
                            std::function<void(const QString&)> onSubmitted, MerovinKeyboardType keyboard,
                            bool autofocus = false)
{
    MerovinTextFieldOptions options;
    options.controller = controller;
    options.label = label;
    options.validator = std::move(validator);
    options.keyboardType = keyboard;
    options.autofocus = autofocus;
    options.onSubmitted = std::move(onSubmitted);
    auto* field = new MerovinTextField(options);
    field->setObjectName(QString::fromLatin1(key));
    return field;
}

} // namespace

// Creates the controllers first, since the fields are bound to them, then the lasting rows, and
// starts the prefill last. The tax id row, the company card and the error banner are left to
// refresh(), because they depend on state that changes.
OnboardingScreen::OnboardingScreen(OnboardingScreenServices services, QWidget* parent)
    : ScreenBase(parent), services_(std::move(services))
{
    ensureAccountResources();
    setObjectName(QStringLiteral("onboarding-screen"));
    // A form handed in by the caller is kept; otherwise one is made on the switching provider.
    if (!services_.onboarding) {
        services_.onboarding = std::make_shared<OnboardingForm>(services_.switching.provider);
    }
    const auto t = appTexts();
    businessName_ = new MerovinTextController(QString(), this);
    fullName_ = new MerovinTextController(QString(), this);
    taxId_ = new MerovinTextController(QString(), this);
    country_ = countryByCode(QStringLiteral("HR"));
    // The phone starts as the bare dial code of the preset country, or empty if there is none.
    // Later steps treat a bare dial code as "nothing typed yet".
    phone_ = new MerovinTextController(dialCodeOf(country_).value_or(QString()), this);
    const std::optional<auth::AuthUser> user =
        services_.switching.provider ? services_.switching.provider->signedInUser() : std::nullopt;
    if (user) {
        fullName_->setText(QString::fromStdString(user->displayName));
    }

    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, palette::color(palette::kPage));
    setPalette(colours);

    frame_ = new QWidget();
    auto* outer = new QVBoxLayout(frame_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(kOnboardingMetrics.barPadding);
    bar->addStretch(1);
    bar->addWidget(new AccountAvatarButton(services_.switching));
    outer->addLayout(bar);

    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget();
    body->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(body);
    centre->setContentsMargins(kOnboardingMetrics.bodyPadding);
    form_ = new MerovinForm();
    form_->setMaximumWidth(kOnboardingMetrics.formMaxWidth);
    form_->setMinimumWidth(kOnboardingMetrics.formMinWidth);
    column_ = new QVBoxLayout(form_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kOnboardingMetrics.formGap);
    centre->addStretch(1);
    // The form takes four of six shares of the width within its minimum and maximum: of 600 px to
    // share, 400 go to the form and 100 to each side.
    centre->addWidget(form_, 4);
    centre->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* title =
        new MerovinText(t->businessDetails(), merovinFont(MerovinFontRole::display), palette::color(palette::kWhite));
    auto* subtitle = new MerovinText(t->onboardingCompanySubtitle(), merovinFont(MerovinFontRole::body),
                                     palette::color(palette::kSecondary), 3);
    head_ << title << subtitle;
    // Trims before testing, so a text of blanks alone counts as missing.
    const auto required = [](const QString& text) -> std::optional<QString> {
        if (!text.trimmed().isEmpty()) {
            return std::nullopt;
        }
        return appTexts()->fieldRequired();
    };
    // Enter in the name, business name or phone field submits the form; in the tax id field it
    // moves the focus on instead.
    const auto submit = [this](const QString&) {
        if (!saving_) {
            finish();
        }
    };
    head_ << textField(fullName_, t->fullName(), "onboarding-name", required, submit, MerovinKeyboardType::name, true);

    MerovinFieldDecoration countryDecoration;
    countryDecoration.label = t->country();
    countryBox_ = new MerovinPickerBox(
        countryDecoration,
        country_ ? std::optional<QString>(country_->flag + QStringLiteral("  ") + country_->name) : std::nullopt,
        t->country(), [this] { scope_.start([this] { return pickCountry(); }); });
    countryBox_->setObjectName(QStringLiteral("onboarding-country"));
    head_ << countryBox_;

    middle_ << textField(businessName_, t->businessName(), "onboarding-company", required, submit,
                         MerovinKeyboardType::name);
    middle_ << textField(phone_, t->phoneOptional(), "onboarding-phone", {}, submit, MerovinKeyboardType::phone);

    submit_ = new MerovinButton(t->continueLabel(), [this] { finish(); });
    submit_->setObjectName(QStringLiteral("onboarding-submit"));
    submit_->setFixedHeight(kOnboardingMetrics.submitHeight);
    submit_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Needs submit_ and the row lists in place, as refresh() uses them without a null check.
    refreshNow();
    column_->addStretch(1);

    // Comes last because the prefill writes to the controllers and to countryBox_.
    scope_.start([this] { return loadPrefill(); });
}

OnboardingScreen::~OnboardingScreen()
{
    // The waiting timer's callback holds this, so it must not fire once the screen is gone.
    debounce_.cancel();
}

QString OnboardingScreen::countryCode() const
{
    return country_ ? country_->code : QStringLiteral("HR");
}

// Lists the rows from top to bottom: the name and country, the tax id, the company found, the
// business name and phone, the error, the button. Optional rows are simply left out of the list
// when their state is empty.
void OnboardingScreen::refresh()
{
    QList<QWidget*> rows = head_;
    // The tax id box is made anew when the kind of id changes; it keeps the typed text and hands the focus on.
    rows << row(QStringLiteral("onboarding-tax-row"), static_cast<int>(taxIdKindFor(countryCode())),
                [this] { return makeTaxRow(); });
    // The row is keyed by the kind of id alone, so a lookup starting or ending does not rebuild it
    // and the spinner has to be switched here. The QPointer turns null when the spinner is deleted
    // with an old row.
    if (taxSpinner_) {
        taxSpinner_->setVisible(lookupRunning_);
    }
    if (lookupResult_) {
        // The texts the card displays serve as the row's value, so a different company or address
        // counts as a change.
        const QStringList found{lookupResult_->legalName.value_or(QString()), lookupResult_->addressLine()};
        rows << row(QStringLiteral("onboarding-company-found"), found, [this] { return makeFoundCard(); });
    }
    rows << middle_;
    if (errorText_) {
        rows << row(QStringLiteral("onboarding-error"), *errorText_, [this] {
            auto* banner = new MerovinNotice(MerovinNoticeTone::error, *errorText_);
            banner->setObjectName(QStringLiteral("onboarding-error"));
            return banner;
        });
    }
    rows << submit_;
    QWidget* column =
        box(QStringLiteral("onboarding-column"), Qt::Vertical, rows, QMargins(), kOnboardingMetrics.formGap);
    // indexOf() gives -1 for a column not yet in the layout. It goes in at index 0, above the
    // stretch that takes the spare height.
    if (column_->indexOf(column) < 0) {
        column_->insertWidget(0, column);
    }
    showBody(frame_);
    submit_->setBusy(saving_);
    // An empty handler while saving keeps a second press from reaching finish().
    submit_->setOnPressed(saving_ ? std::function<void()>() : [this] { finish(); });
}

// Can run many times in the screen's life, so nothing lasting may be kept in the row: the text
// stays in taxId_ and the spinner's state in lookupRunning_. The callbacks ask for countryCode()
// when they run, which keeps them right when the country changes but the kind, and so the row,
// does not.
QWidget* OnboardingScreen::makeTaxRow()
{
    const auto t = appTexts();
    auto* taxRow = new QWidget();
    taxRow->setObjectName(QStringLiteral("onboarding-tax-row"));
    auto* layout = new QHBoxLayout(taxRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kOnboardingMetrics.taxGap);
    const MerovinKeyboardType keyboard =
        taxIdKindFor(countryCode()) == TaxIdKind::oib ? MerovinKeyboardType::number : MerovinKeyboardType::text;
    MerovinTextFieldOptions options;
    options.controller = taxId_;
    options.label = taxIdFieldLabel(*t, countryCode());
    options.keyboardType = keyboard;
    options.validator = [this](const QString& text) { return taxIdError(*appTexts(), text, countryCode()); };
    options.onChanged = [this](const QString& text) { onTaxIdChanged(text); };
    options.onSubmitted = [this](const QString&) {
        // Found by name at the moment Enter is pressed, so the row needs no pointer to a field of
        // another row.
        if (auto* next = findChild<MerovinTextField*>(QStringLiteral("onboarding-company"))) {
            next->editorWidget()->setFocus();
        }
    };
    auto* field = new MerovinTextField(options);
    field->setObjectName(QStringLiteral("onboarding-tax-id"));
    layout->addWidget(field, 1);
    auto* spinner = new MerovinSpinner(kOnboardingMetrics.taxSpinner, palette::color(palette::kAccent));
    spinner->setObjectName(QStringLiteral("onboarding-tax-spinner"));
    // A row made while a lookup runs must show its spinner at once.
    spinner->setVisible(lookupRunning_);
    layout->addWidget(spinner, 0, Qt::AlignVCenter);
    taxSpinner_ = spinner;
    return taxRow;
}

// Fills in stored answers without overwriting what the user typed while they were loading. The
// country goes before the phone, because applyCountry() may rewrite the dial code that the phone
// test compares with.
QCoro::Task<> OnboardingScreen::loadPrefill()
{
    const OnboardingPrefill prefill = co_await services_.onboarding->prefill();
    if (prefill.isEmpty()) {
        co_return;
    }
    if (prefill.companyName && businessName_->text().trimmed().isEmpty()) {
        businessName_->setText(*prefill.companyName);
    }
    // "hr" is looked up as "HR"; a code such as "HRV" is skipped, and one absent from the
    // catalogue leaves the country as it is.
    if (prefill.country && prefill.country->size() == 2) {
        if (const auto entry = countryByCode(prefill.country->toUpper())) {
            applyCountry(*entry);
        }
    }
    if (prefill.phone) {
        const QString current = phone_->text().trimmed();
        // If the country's dial code is "+385", a box holding "" or "+385" takes the stored phone,
        // and one holding "+385 91" keeps its text.
        if (current.isEmpty() || current == dialCodeOf(country_)) {
            phone_->setText(*prefill.phone);
        }
    }
    // applyCountry() starts no lookup itself, so an id already in the box is judged here against
    // the country now set.
    onTaxIdChanged(taxId_->text());
}

// Runs on each change of the id and after each change of country. It first stops the waiting
// timer, then ends a lookup or result that no longer fits, and last sets a new timer if the id is
// worth looking up.
void OnboardingScreen::onTaxIdChanged(const QString& text)
{
    debounce_.cancel();
    const QString code = countryCode();
    const QString normalized = normalizeTaxId(text, code);
    const std::optional<QString> target = taxIdToLookUp(text, code);
    // A lookup for another country or id than the box now holds ends, so its answer never shows.
    const bool stale = lookingUp_ && *lookingUp_ != std::pair(code, normalized);
    if (stale) {
        lookups_.cancel();
        lookingUp_.reset();
    }
    // A cancelled lookup does not get to clear its own flags, so the running state is reset here;
    // otherwise the spinner would keep turning. A shown company also goes as soon as the id
    // differs from the one it was found for.
    if ((lookupResult_ && lookupResult_->taxId != normalized) || (!target && lookupRunning_) || stale) {
        lookupResult_.reset();
        lookupRunning_ = false;
        refreshNow();
    }
    if (target) {
        // Typing again within 400 ms cancels this timer, so a burst of changes leads to one
        // lookup. The code and id are captured by value and stay those of the last change.
        debounce_ = Clock::instance().singleShot(400, [this, code, id = *target] {
            lookups_.restart().start([this, code, id] { return lookup(code, id); });
        });
    }
}

// The parameters are taken by value because the coroutine goes on using them after its caller has
// returned.
QCoro::Task<> OnboardingScreen::lookup(QString code, QString taxId)
{
    // Set before the first suspension, so that onTaxIdChanged() can tell what is being looked up
    // while the answer is awaited.
    lookingUp_ = std::pair(code, taxId);
    lookupRunning_ = true;
    refreshNow();
    const std::optional<CompanyLookup> answer = co_await services_.onboarding->lookup(code, taxId);
    lookingUp_.reset();
    lookupRunning_ = false;
    // makeFoundCard() reads legalName without a check, so an answer lacking one must not be
    // stored.
    const bool keep = answer && answer->found == true && answer->legalName && !answer->legalName->isEmpty();
    lookupResult_ = keep ? answer : std::nullopt;
    if (lookupResult_ && lookupResult_->name) {
        const QString current = businessName_->text().trimmed();
        // Fills an empty box or replaces the name an earlier lookup put there. After "Alfa" was
        // filled in, a lookup giving "Beta" replaces it, but a box edited to "Alfa 2" is left
        // alone.
        if (current.isEmpty() || (lastFilledName_ && businessName_->text() == *lastFilledName_)) {
            businessName_->setText(*lookupResult_->name);
        }
        lastFilledName_ = lookupResult_->name;
    }
    refreshNow();
}

// Call it only while lookupResult_ is set; refresh() tests that first.
QWidget* OnboardingScreen::makeFoundCard() const
{
    auto* card = new MerovinBox(palette::color(palette::kSurface), palette::color(palette::kLine), 1,
                                kOnboardingMetrics.companyRadius);
    card->setObjectName(QStringLiteral("onboarding-company-found"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(kOnboardingMetrics.companyPadding);
    row->setSpacing(kOnboardingMetrics.companyGap);
    row->addWidget(new MerovinIconView(MerovinIcon::outlined(QStringLiteral("check_circle")),
                                       kOnboardingMetrics.companyIcon, palette::color(palette::kAccent)),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(kOnboardingMetrics.companyTextGap);
    auto* legal = new MerovinText(*lookupResult_->legalName, merovinFont(MerovinFontRole::bodyStrong),
                                  palette::color(palette::kWhite), 2);
    legal->setObjectName(QStringLiteral("onboarding-company-legal-name"));
    texts->addWidget(legal);
    const QString address = lookupResult_->addressLine();
    // Without an address the line is left out, so no empty row or gap remains.
    if (!address.isEmpty()) {
        texts->addWidget(
            new MerovinText(address, merovinFont(MerovinFontRole::caption), palette::color(palette::kSecondary), 2));
    }
    row->addLayout(texts, 1);
    return card;
}

// The choices are added in catalogue order, so the index the sheet returns is also the index into
// the catalogue. A selected value of -1 means no entry matches the current country.
QCoro::Task<> OnboardingScreen::pickCountry()
{
    QList<MerovinChoiceText> choices;
    int selected = -1;
    const QList<CountryEntry>& catalogue = countryCatalogue();
    for (qsizetype i = 0; i < catalogue.size(); ++i) {
        choices.append({catalogue[i].flag + QStringLiteral("  ") + catalogue[i].name, std::nullopt, std::nullopt});
        if (country_ && catalogue[i].code == country_->code) {
            selected = static_cast<int>(i);
        }
    }
    QCoro::Task<std::optional<int>> sheet =
        showMerovinChoiceSheetIndex(this, choices, selected, appTexts()->country(), true);
    const std::optional<int> picked = co_await std::move(sheet);
    // No choice, or an index outside the catalogue, leaves the country and the lookup untouched.
    if (!picked || *picked < 0 || *picked >= catalogue.size()) {
        co_return;
    }
    setCountry(catalogue[*picked]);
}

// Changes the country and what is shown for it but leaves the tax id alone; both callers run
// onTaxIdChanged() afterwards.
void OnboardingScreen::applyCountry(const CountryEntry& country)
{
    // Must come before country_ is assigned, since it needs the old dial code as well as the new
    // one.
    phone_->setText(phoneAfterCountryChange(phone_->text(), dialCodeOf(country_), dialCodeOf(country)));
    country_ = country;
    lookupResult_.reset();
    countryBox_->setValueText(country.flag + QStringLiteral("  ") + country.name);
    refreshNow();
}

void OnboardingScreen::setCountry(const CountryEntry& country)
{
    applyCountry(country);
    // A lookup running for "HR" and this id no longer matches once another country is set, so it
    // is cancelled here and a new one is timed if the id is valid there.
    onTaxIdChanged(taxId_->text());
}

void OnboardingScreen::finish()
{
    if (saving_) {
        return;
    }
    scope_.start([this] { return runFinish(); });
}

QCoro::Task<> OnboardingScreen::runFinish()
{
    // Checked before saving_ is set, so a form that fails validation stays usable.
    if (!form_->validate() || !country_) {
        co_return;
    }
    saving_ = true;
    // Takes the banner of an earlier failure away while the new attempt runs.
    errorText_.reset();
    refreshNow();
    OnboardingAnswers answers;
    answers.companyName = businessName_->text();
    answers.fullName = fullName_->text();
    answers.phone = onboardingPhone(phone_->text(), dialCodeOf(country_));
    answers.country = country_->code;
    answers.taxId = normalizeTaxId(taxId_->text(), country_->code);
    const QPointer<OnboardingScreen> self(this); // the router may leave the page at once
    // Held in the coroutine's frame because complete() gets a raw pointer and may use the texts
    // until it has finished.
    const std::unique_ptr<AppLocalizations> t = appTexts();
    QCoro::Task<std::optional<QString>> completing = services_.onboarding->complete(answers, t.get());
    const std::optional<QString> error = co_await std::move(completing);
    if (!error && services_.refreshRouter) {
        services_.refreshRouter();
    }
    // The router call above may have deleted the screen, so no member may be touched before this
    // test.
    if (!self) {
        co_return;
    }
    // None after success, which keeps the banner away; after a failure it holds the message that
    // refresh() shows.
    errorText_ = error;
    saving_ = false;
    refreshNow();
}

} // namespace merovin
