/*
 * Edits one business location and shows what the draft holds about it. Typing an address reports
 * it and feeds the search, whose changed signal redraws the suggestions. Choosing a suggestion or
 * using the current position fills the address box quietly and reports address and coordinates
 * together. refresh derives the pin line, the check boxes and the locate button from the draft and
 * from locating_, while showSuggestions depends on the search alone. Two flags keep the flows
 * apart: settingAddress_ marks text set by code, and locating_ marks a position request under way.
 */
#include "app/screens/template_designer/steps/designer_location_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_spinner.h"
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
#include "app/screens/template_designer/designer_metrics.h"
#include "app/widgets/enroll_qr/wizard_info_button.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {
namespace {

// A small icon and wrapping text in one colour.
QWidget* note(const QString& text, const QString& icon, const QColor& color, const QString& key)
{
    auto* host = new QWidget();
    host->setObjectName(key);
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(QMargins());
    row->setSpacing(kDesignerMetrics.smallGap);
    // Top alignment keeps the icon beside the first line when the text wraps over several lines.
    row->addWidget(new MerovinIconView(MerovinIcon::rounded(icon), kDesignerMetrics.noteIcon, color), 0, Qt::AlignTop);
    row->addWidget(new MerovinText(text, merovinFont(MerovinFontRole::label), color, 0), 1);
    return host;
}

QHBoxLayout* withInfo(QWidget* box, const QString& title, const QString& body)
{
    // The layout is returned without a parent; the caller's addLayout takes ownership and gives
    // the widgets in it their parent. The stretch at the end keeps the box and its info button
    // together at the left.
    auto* row = new QHBoxLayout();
    row->addWidget(box);
    row->addWidget(new WizardInfoButton(title, body));
    row->addStretch(1);
    return row;
}

} // namespace

// The parameter draft has been moved into the base by the time the members are set up, so the code
// reads this->draft() instead. search_ takes its function from services_, which works because the
// header declares services_ first; members are initialised in declaration order, whatever the
// order written here.
DesignerLocationStep::DesignerLocationStep(TemplateDraft draft, DraftChanged onChanged,
                                           DesignerLocationServices services, QWidget* parent)
    : DesignerStepView(std::move(draft), std::move(onChanged), parent), services_(std::move(services)),
      name_(new MerovinTextController(this->draft().locationName.value_or(QString()), this)),
      address_(new MerovinTextController(this->draft().locationAddress.value_or(QString()), this)),
      search_(new LocationSearch(services_.search, Clock::instance(), this)), suggestions_(new QVBoxLayout())
{
    const ScreenTexts texts(this);
    addTitle(texts::wizardLocationTitle(*texts), texts::wizardLocationSubtitle(*texts));
    column()->addWidget(note(texts::locationAddMoreNote(*texts), QStringLiteral("info"),
                             palette::color(palette::kSecondary), QStringLiteral("location-more-note")));

    MerovinTextFieldOptions nameOptions;
    nameOptions.controller = name_;
    nameOptions.label = texts::locationNameLabel(*texts);
    nameOptions.placeholder = texts::locationNameHint(*texts);
    nameOptions.onChanged = [this](const QString& text) { report(this->draft().copyWith({.locationName = text})); };
    auto* nameField = new MerovinTextField(nameOptions);
    nameField->setObjectName(QStringLiteral("location-name-field"));
    column()->addWidget(nameField);

    MerovinTextFieldOptions addressOptions;
    addressOptions.controller = address_;
    addressOptions.label = texts::locationAddressLabel(*texts);
    addressOptions.placeholder = texts::locationAddressHint(*texts);
    addressOptions.onChanged = [this](const QString& text) {
        // Text put in by setAddressText already belongs to a report made by the caller. Without
        // this return it would be reported a second time and would start a new search for the
        // address just chosen.
        if (settingAddress_) {
            return;
        }
        report(this->draft().copyWith({.locationAddress = text}));
        search_->setText(text);
    };
    auto* addressField = new MerovinTextField(addressOptions);
    addressField->setObjectName(QStringLiteral("location-address-field"));
    column()->addWidget(addressField);

    auto* panel = new QWidget();
    panel->setObjectName(QStringLiteral("location-suggestions"));
    panel->setLayout(suggestions_);
    suggestions_->setContentsMargins(QMargins());
    suggestions_->setSpacing(kDesignerMetrics.smallGap);
    column()->addWidget(panel);
    connect(search_, &LocationSearch::changed, this, &DesignerLocationStep::showSuggestions);

    // The request is a coroutine, so the click returns at the first wait and the rest runs later.
    // It is started through scope_, which is bound to this step.
    auto* locate = MerovinButton::secondary(
        texts::useCurrentLocation(*texts), [this] { scope_.start([this] { return useCurrentLocation(); }); },
        MerovinButtonSize::regular, MerovinIcon::rounded("my_location"));
    locate->setObjectName(QStringLiteral("use-current-location-button"));
    locateButton_ = locate;
    column()->addWidget(locate, 0, Qt::AlignLeft);
    failedNote_ = note(texts::locationPermissionNeeded(*texts), QStringLiteral("warning"),
                       palette::color(palette::kWarning), QStringLiteral("location-permission-note"));
    failedNote_->hide();
    column()->addWidget(failedNote_);
    pin_ = new QWidget();
    pin_->setObjectName(QStringLiteral("location-pin-card"));
    auto* pinRow = new QHBoxLayout(pin_);
    pinRow->setContentsMargins(QMargins());
    pinRow->setSpacing(kDesignerMetrics.smallGap);
    pinRow->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("check_circle")),
                                          kDesignerMetrics.noteIcon, palette::color(palette::kSuccess)));
    pinText_ =
        new MerovinText(QString(), merovinFont(MerovinFontRole::caption, true), palette::color(palette::kLight), 1);
    pinRow->addWidget(pinText_, 1);
    column()->addWidget(pin_);
    trigger_ = new QCheckBox(texts::notifyNearbyPassholders(*texts));
    trigger_->setObjectName(QStringLiteral("location-trigger-checkbox"));
    // toggled also fires when code changes the check mark, unlike clicked. That is why refresh has
    // to block the signals of both boxes before it sets them.
    connect(trigger_, &QCheckBox::toggled, this,
            [this](bool on) { report(this->draft().copyWith({.addLocationTrigger = on})); });
    column()->addLayout(
        withInfo(trigger_, texts::notifyNearbyPassholders(*texts), texts::infoBodyNotifyNearby(*texts)));
    confirm_ = new QCheckBox(texts::addLocation(*texts));
    confirm_->setObjectName(QStringLiteral("location-confirm-checkbox"));
    connect(confirm_, &QCheckBox::toggled, this,
            [this](bool on) { report(this->draft().copyWith({.locationConfirmed = on})); });
    confirmInfo_ = new WizardInfoButton(texts::businessLocations(*texts), texts::businessLocationsDescription(*texts));
    auto* confirmRow = new QHBoxLayout();
    confirmRow->addWidget(confirm_);
    confirmRow->addWidget(confirmInfo_);
    confirmRow->addStretch(1);
    column()->addLayout(confirmRow);
    const QString boxStyle = QStringLiteral("QCheckBox{color:%1;}").arg(palette::color(palette::kLight).name());
    trigger_->setStyleSheet(boxStyle);
    confirm_->setStyleSheet(boxStyle);
    column()->addStretch(1);
    // refresh uses the pin, both boxes, the info button, the failure note and the locate button
    // without null checks, so it can run only after all of them have been created.
    refresh();
    showSuggestions();
}

void DesignerLocationStep::refresh()
{
    const ScreenTexts texts(this);
    const TemplateDraft& d = draft();
    // Both coordinates must be present. The test is for presence and not for the number, so
    // latitude 0 still counts as a pin.
    const bool pinned = d.lat && d.lng;
    pin_->setVisible(pinned);
    if (pinned) {
        // Five decimals are shown, padded or rounded: 52.5 becomes 52.50000 and 47.1234567 becomes
        // 47.12346. The draft keeps the full value.
        pinText_->setText(texts::locationCaptured(*texts) + QStringLiteral(" · ") + QString::number(*d.lat, 'f', 5) +
                          QStringLiteral(", ") + QString::number(*d.lng, 'f', 5));
    }
    // Without the blockers, setChecked would emit toggled and report back a value that has just
    // come from the draft. They last until the end of this method.
    const QSignalBlocker quietTrigger(trigger_);
    trigger_->setChecked(d.addLocationTrigger);
    const QSignalBlocker quietConfirm(confirm_);
    confirm_->setChecked(d.locationConfirmed);
    // Without a pin the confirm box is hidden along with its info button, but its check mark still
    // follows the draft. The nearby notice box stays visible either way.
    confirm_->setVisible(pinned);
    confirmInfo_->setVisible(pinned);
    // A property that was never set reads as false, so the note starts hidden. After a failure it
    // stays up until the next attempt clears the property.
    failedNote_->setVisible(!locating_ && failedNote_->property("failed").toBool());
    locateButton_->setEnabled(!locating_);
    locateButton_->setBusy(locating_);
}

void DesignerLocationStep::showSuggestions()
{
    const ScreenTexts texts(this);
    const std::vector<PlaceSuggestion>& places = search_->suggestions();
    kept_.begin();
    QList<QWidget*> rows;
    // The spinner row appears only when there is nothing else to show. Suggestions that are still
    // in the list stay visible while a further search runs; with no places and no search, the box
    // is left empty.
    if (places.empty() && search_->searching()) {
        rows << kept_.row(QStringLiteral("location-searching"), true, [&] {
            auto* host = new QWidget();
            auto* row = new QHBoxLayout(host);
            row->setContentsMargins(QMargins());
            row->setSpacing(kDesignerMetrics.smallGap);
            row->addWidget(new MerovinSpinner(kDesignerMetrics.noteIcon, palette::color(palette::kAccent)));
            row->addWidget(new MerovinText(texts::locationSearching(*texts), merovinFont(MerovinFontRole::label),
                                           palette::color(palette::kSecondary), 1),
                           1);
            return host;
        });
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        // The click handler needs its own copy of the place, as it runs long after this loop and
        // the search may hold a different list by then.
        const PlaceSuggestion place = places[i];
        rows << kept_.row(QStringLiteral("location-suggestion-%1").arg(i), place, [&] {
            auto* host = new QWidget();
            auto* line = new QHBoxLayout(host);
            line->setContentsMargins(QMargins());
            auto* button = MerovinButton::text(
                place.label, [this, place] { choose(place); }, MerovinButtonSize::regular,
                MerovinIcon::rounded("place"));
            button->setObjectName(QStringLiteral("location-suggestion-%1").arg(i));
            line->addWidget(button, 0, Qt::AlignLeft);
            return host;
        });
    }
    QWidget* box =
        kept_.box(QStringLiteral("location-suggestions"), Qt::Vertical, rows, QMargins(), kDesignerMetrics.smallGap);
    if (suggestions_->indexOf(box) < 0) {
        suggestions_->addWidget(box);
    }
    kept_.finish();
}

void DesignerLocationStep::setAddressText(const QString& text)
{
    // The flag covers just the duration of setText. Any address set by code should go through
    // here, or the field's handler will take it for typing.
    settingAddress_ = true;
    address_->setText(text);
    settingAddress_ = false;
}

void DesignerLocationStep::choose(const PlaceSuggestion& place)
{
    // The search is stopped before the box changes, since the user has settled on a place.
    search_->cancel();
    setAddressText(place.label);
    // Address and coordinates travel in a single report, so listeners do not see the new address
    // paired with the old pin.
    report(draft().copyWith({.locationAddress = place.label, .lat = place.latitude, .lng = place.longitude}));
}

QCoro::Task<> DesignerLocationStep::useCurrentLocation()
{
    // A second start while one is running ends here, as it does when no position service was
    // supplied. locating_ is set before the first wait, which closes the gap between two quick
    // clicks.
    if (locating_ || !services_.currentPosition) {
        co_return;
    }
    locating_ = true;
    // The old failure is cleared before refresh runs, so the note disappears and the button turns
    // busy at once, ahead of the wait.
    failedNote_->setProperty("failed", false);
    search_->cancel();
    showSuggestions();
    refresh();
    QCoro::Task<std::optional<std::pair<double, double>>> locating = services_.currentPosition();
    const std::optional<std::pair<double, double>> position = co_await std::move(locating);
    // No position leaves the draft untouched. locating_ must be false before refresh, or the note
    // would stay hidden and the button disabled.
    if (!position) {
        locating_ = false;
        failedNote_->setProperty("failed", true);
        refresh();
        co_return;
    }
    std::optional<PlaceSuggestion> place;
    // The reverse look-up is optional. If it is not supplied or finds nothing, the address stays
    // as it is and the position is still reported.
    if (services_.reverse) {
        QCoro::Task<std::optional<PlaceSuggestion>> looking = services_.reverse(position->first, position->second);
        std::optional<PlaceSuggestion> found = co_await std::move(looking);
        place = std::move(found);
    }
    if (place) {
        setAddressText(place->label);
    }
    locating_ = false;
    // The draft is read after the waits, so changes made in the meantime are kept. The coordinates
    // reported are those of the measured position and not those of the place found for it; only
    // the label comes from the place.
    const std::optional<QString> address = place ? std::optional<QString>(place->label) : draft().locationAddress;
    report(draft().copyWith({.locationAddress = address, .lat = position->first, .lng = position->second}));
    refresh();
}

} // namespace merovin
