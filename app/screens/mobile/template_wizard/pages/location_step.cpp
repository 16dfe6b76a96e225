/*
 * Edits the location part of the wizard's draft: a name, an address with live suggestions, a pin
 * and two check boxes. Input goes through report, which hands the controller a changed copy of the
 * draft, and the controller's changed signal brings refresh back to redraw the pin, the boxes and
 * the notes. Suggestions run on a second path, from LocationSearch to showSuggestions. The pin is
 * set in just two places, choose and useCurrentLocation, which both cancel the search before they
 * write the address.
 */
#include "app/screens/mobile/template_wizard/pages/location_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/business_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/info_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/pages/wizard_page_parts.h"
#include "app/screens/mobile/template_wizard/wizard_controller.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"
#include "app/screens/mobile/template_wizard/wizard_resources.h"
#include "app/widgets/enroll_qr/wizard_info_button.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {
namespace {

// The icon is aligned to the top so that it stays beside the first line when the text wraps, and
// the text takes all the remaining width. The caller owns the row until it is put in a layout.
QWidget* note(const QString& icon, const QString& text, const QColor& color)
{
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(kWizardMetrics.gap);
    layout->addWidget(new MerovinIconView(MerovinIcon::outlined(icon), kWizardMetrics.avatarIcon, color), 0,
                      Qt::AlignTop);
    layout->addWidget(new MerovinText(text, merovinFont(MerovinFontRole::label), color, 0), 1);
    return row;
}

// The box comes from the caller, which keeps the pointer to read clicks and set the state; the
// layout here only gives it a parent. The title and body go to the info button, so they can differ
// from the box's own text.
QWidget* checkRow(QCheckBox* box, const QString& title, const QString& body)
{
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(0);
    box->setStyleSheet(QStringLiteral("QCheckBox{color:%1;}").arg(palette::color(palette::kLight).name()));
    layout->addWidget(box, 1);
    layout->addWidget(new WizardInfoButton(title, body));
    return row;
}

} // namespace

// search_ is built from the member services_, not from the parameter, which has already been moved
// from by then. This relies on services_ being declared before search_ in the class. The texts and
// the coordinates are read from the draft once, here; refresh never writes the draft's name or
// address back into the fields, so typing is not disturbed.
LocationStep::LocationStep(WizardController& wizard, DesignerLocationServices services, QWidget* parent)
    : QWidget(parent), wizard_(wizard), services_(std::move(services)),
      name_(new MerovinTextController(wizard.draft().locationName.value_or(QString()), this)),
      address_(new MerovinTextController(wizard.draft().locationAddress.value_or(QString()), this)),
      search_(new LocationSearch(services_.search, Clock::instance(), this)), suggestions_(new QVBoxLayout()),
      lat_(wizard.draft().lat), lng_(wizard.draft().lng)
{
    ensureWizardResources();
    setObjectName(QStringLiteral("wizard-location-step"));
    const ScreenTexts texts(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    column->setSpacing(kWizardMetrics.introGapSmall);
    column->addWidget(wizardTitle(texts::wizardLocationTitle(*texts)));
    column->addWidget(wizardSubtitle(texts::wizardLocationSubtitle(*texts)));
    QWidget* more =
        note(QStringLiteral("info"), texts::locationAddMoreNote(*texts), palette::color(palette::kSecondary));
    more->setObjectName(QStringLiteral("location-more-note"));
    column->addWidget(more);

    MerovinTextFieldOptions nameOptions;
    nameOptions.controller = name_;
    nameOptions.label = texts::locationNameLabel(*texts);
    nameOptions.placeholder = texts::locationNameHint(*texts);
    nameOptions.onChanged = [this](const QString& text) { report({.locationName = text}); };
    auto* nameField = new MerovinTextField(nameOptions);
    nameField->setObjectName(QStringLiteral("location-name-field"));
    column->addWidget(nameField);

    MerovinTextFieldOptions addressOptions;
    addressOptions.controller = address_;
    addressOptions.label = texts::locationAddressLabel(*texts);
    addressOptions.placeholder = texts::locationAddressHint(*texts);
    addressOptions.onChanged = [this](const QString& text) {
        // A change that arrives while setAddressText runs was not typed. Without this guard,
        // choosing a suggestion could be reported a second time and start a new search for its own
        // label.
        if (settingAddress_) {
            return;
        }
        // Typing changes the address and starts a search but sets no coordinates; the pin moves
        // only when a suggestion is chosen or the position is found.
        report({.locationAddress = text});
        search_->setText(text);
    };
    auto* addressField = new MerovinTextField(addressOptions);
    addressField->setObjectName(QStringLiteral("location-address-field"));
    column->addWidget(addressField);

    // The panel adopts suggestions_, which was created without a parent. Hiding the panel takes
    // the whole list out of the column at once.
    suggestionPanel_ = new QWidget();
    suggestionPanel_->setObjectName(QStringLiteral("location-suggestions"));
    suggestionPanel_->setLayout(suggestions_);
    suggestions_->setContentsMargins(QMargins());
    suggestions_->setSpacing(kWizardMetrics.halfGap);
    column->addWidget(suggestionPanel_);
    connect(search_, &LocationSearch::changed, this, &LocationStep::showSuggestions);

    auto* locate = MerovinButton::secondary(
        texts::useCurrentLocation(*texts), [this] { scope_.start([this] { return useCurrentLocation(); }); },
        MerovinButtonSize::regular, MerovinIcon::outlined(QStringLiteral("my_location")));
    locate->setObjectName(QStringLiteral("use-current-location-button"));
    // Kept so that refresh can disable the button while a position is being looked up.
    locate_ = locate;
    column->addWidget(locate);
    permissionNote_ = note(QStringLiteral("location_off"), texts::locationPermissionNeeded(*texts),
                           palette::color(wizard_colors::kWarning));
    permissionNote_->setObjectName(QStringLiteral("location-permission-note"));
    column->addWidget(permissionNote_);

    pinCard_ = new QWidget();
    pinCard_->setObjectName(QStringLiteral("location-pin-card"));
    auto* pin = new QHBoxLayout(pinCard_);
    pin->setContentsMargins(QMargins());
    pin->setSpacing(kWizardMetrics.gap);
    pin->addWidget(new MerovinIconView(MerovinIcon::outlined(QStringLiteral("location_on")), kWizardMetrics.avatarIcon,
                                       palette::color(palette::kAccent)),
                   0, Qt::AlignTop);
    auto* pinTexts = new QVBoxLayout();
    pinTexts->setSpacing(0);
    pinTexts->addWidget(new MerovinText(texts::locationCaptured(*texts), merovinFont(MerovinFontRole::bodyStrong),
                                        palette::color(palette::kWhite)));
    // Created empty; refresh fills it once both coordinates are there.
    pinText_ =
        new MerovinText(QString(), merovinFont(MerovinFontRole::label, true), palette::color(palette::kSecondary));
    pinTexts->addWidget(pinText_);
    pin->addLayout(pinTexts, 1);
    column->addWidget(pinCard_);

    trigger_ = new QCheckBox(texts::notifyNearbyPassholders(*texts));
    trigger_->setObjectName(QStringLiteral("location-trigger-checkbox"));
    // clicked comes from the user's action and not from setChecked, so refresh can set the box
    // without reporting back. The new value is the opposite of the draft's, not the box's own
    // state, which keeps the draft the one source of truth.
    connect(trigger_, &QCheckBox::clicked, this,
            [this] { report({.addLocationTrigger = !wizard_.draft().addLocationTrigger}); });
    column->addWidget(checkRow(trigger_, texts::notifyNearbyPassholders(*texts), texts::infoBodyNotifyNearby(*texts)));
    confirm_ = new QCheckBox(texts::addLocation(*texts));
    confirm_->setObjectName(QStringLiteral("location-confirm-checkbox"));
    connect(confirm_, &QCheckBox::clicked, this,
            [this] { report({.locationConfirmed = !wizard_.draft().locationConfirmed}); });
    confirmRow_ = checkRow(confirm_, texts::businessLocations(*texts), texts::businessLocationsDescription(*texts));
    column->addWidget(confirmRow_);
    column->addStretch(1);
    // refresh uses the pin card, both boxes, the permission note and the locate button, so it can
    // be connected and called only after all of them exist. The first showSuggestions call sets
    // whether the empty panel is visible.
    connect(&wizard_, &WizardController::changed, this, [this] { refresh(); });
    refresh();
    showSuggestions();
}

// Each edit is applied to the draft as it stands at the call, so earlier edits from other fields
// are kept.
void LocationStep::report(const TemplateDraftEdit& edit)
{
    wizard_.setDraft(wizard_.draft().copyWith(edit));
}

void LocationStep::refresh()
{
    // The pin card follows the page's own lat_ and lng_, while the confirm row follows the draft's
    // coordinates.
    const TemplateDraft& d = wizard_.draft();
    // This tests that the values are present, not that they differ from zero, so a point on the
    // equator at 0.0 still counts as pinned.
    const bool pinned = lat_ && lng_;
    pinCard_->setVisible(pinned);
    if (pinned) {
        // Five decimals are about one metre of latitude: 52.52 and 13.405 show as "52.52000,
        // 13.40500".
        pinText_->setText(QString::number(*lat_, 'f', 5) + QStringLiteral(", ") + QString::number(*lng_, 'f', 5));
    }
    // setChecked emits toggled when the state changes; the blockers hold that back until the
    // function returns. The boxes still repaint.
    const QSignalBlocker quietTrigger(trigger_);
    trigger_->setChecked(d.addLocationTrigger);
    const QSignalBlocker quietConfirm(confirm_);
    confirm_->setChecked(d.locationConfirmed);
    confirmRow_->setVisible(d.lat && d.lng);
    permissionNote_->setVisible(permissionNeeded_);
    locate_->setEnabled(!locating_);
}

// Rebuilds the list between kept_.begin() and kept_.finish(), with a row() call for each line to
// show and the layout filled before finish.
void LocationStep::showSuggestions()
{
    const ScreenTexts texts(this);
    const std::vector<PlaceSuggestion>& places = search_->suggestions();
    suggestionPanel_->setVisible(!places.empty() || search_->searching());
    kept_.begin();
    std::vector<WizardPlace> shown;
    // The searching line appears only when there is nothing else to show. While a new search runs
    // over an older list, the older places stay visible.
    if (places.empty() && search_->searching()) {
        const QString searching = texts::locationSearching(*texts);
        shown.push_back({kept_.row(QStringLiteral("location-searching"), searching, [&searching] {
            return new MerovinText(searching, merovinFont(MerovinFontRole::label), palette::color(palette::kSecondary),
                                   1);
        })});
    }
    // A place still suggested keeps its row, and the focus on it.
    for (std::size_t i = 0; i < places.size(); ++i) {
        // The button's click handler takes its own copy of the place, since it runs long after
        // this loop and the search may have replaced its list by then. The build lambda borrows
        // the locals by reference and so must run within this iteration.
        const PlaceSuggestion place = places[i];
        const QString name = QStringLiteral("location-suggestion-%1").arg(i);
        shown.push_back({kept_.row(name, place,
                                   [&] {
                                       auto* row = MerovinButton::text(
                                           place.label, [this, place] { choose(place); }, MerovinButtonSize::regular,
                                           MerovinIcon::outlined(QStringLiteral("place")));
                                       row->setObjectName(name);
                                       return row;
                                   }),
                         Qt::AlignLeft});
    }
    showWizardRows(suggestions_, shown);
    kept_.finish();
}

// Raises settingAddress_ around the change so that the address field's onChanged ignores it.
// Callers must therefore report the new address themselves, as choose and useCurrentLocation do.
void LocationStep::setAddressText(const QString& text)
{
    settingAddress_ = true;
    address_->setText(text);
    settingAddress_ = false;
}

void LocationStep::choose(const PlaceSuggestion& place)
{
    // A pending search must not bring its list back over the choice.
    search_->cancel();
    setAddressText(place.label);
    // Takes the focus off the page's field once the choice is made; focusWidget() is null when no
    // child has had the focus.
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    // The pin is set before the report, because the refresh that follows a draft change draws from
    // lat_ and lng_.
    lat_ = place.latitude;
    lng_ = place.longitude;
    // Address and coordinates travel in one edit, so the draft never holds the new address with
    // the old position.
    report({.locationAddress = place.label, .lat = place.latitude, .lng = place.longitude});
}

// Finds the position, then an address for it if it can, and reports both in one edit. locating_
// stays true across both waits, which keeps the button disabled and turns a second call away.
QCoro::Task<> LocationStep::useCurrentLocation()
{
    // Without a position service the tap does nothing, and no permission note appears.
    if (locating_ || !services_.currentPosition) {
        co_return;
    }
    locating_ = true;
    permissionNeeded_ = false;
    // A late search result must not open the list over the address found here.
    search_->cancel();
    refresh();
    const std::optional<std::pair<double, double>> position = co_await services_.currentPosition();
    // No position shows the permission note whatever the cause. The pin, the address and the draft
    // keep their values, and the button is enabled again for another try.
    if (!position) {
        locating_ = false;
        permissionNeeded_ = true;
        refresh();
        co_return;
    }
    std::optional<PlaceSuggestion> place;
    // The reverse lookup is optional: if the service is absent or finds nothing, the coordinates
    // are still used and the address field keeps its text.
    if (services_.reverse) {
        place = co_await services_.reverse(position->first, position->second);
    }
    if (place) {
        setAddressText(place->label);
    }
    // The flags and the pin change before report, so that the refresh it leads to enables the
    // button and draws the new pin.
    locating_ = false;
    permissionNeeded_ = false;
    lat_ = position->first;
    lng_ = position->second;
    TemplateDraftEdit edit;
    edit.lat = position->first;
    edit.lng = position->second;
    // Without a found place the draft's current address is used. It is read after the waits, so
    // text typed in the meantime is kept.
    edit.locationAddress = place ? std::optional<QString>(place->label) : wizard_.draft().locationAddress;
    report(edit);
}

} // namespace merovin
