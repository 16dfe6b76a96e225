#include "app/screens/template_designer/steps/designer_location_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts.h"
#include "app/screens/template_designer/designer_metrics.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace merovin {

DesignerLocationStep::DesignerLocationStep(TemplateDraft draft, DraftChanged onChanged,
                                           DesignerLocationServices services, QWidget* parent)
    : DesignerStepView(std::move(draft), std::move(onChanged), parent), services_(std::move(services)),
      name_(new MerovinTextController(this->draft().locationName.value_or(QString()), this)),
      address_(new MerovinTextController(this->draft().locationAddress.value_or(QString()), this)),
      search_(new LocationSearch(services_.search, Clock::instance(), this)), suggestions_(new QVBoxLayout())
{
    const ScreenTexts texts(this);
    addTitle(texts->wizardLocationTitle(), texts->wizardLocationSubtitle());
    auto* more = new MerovinText(texts->locationAddMoreNote(), merovinFont(13), palette::color(palette::kSecondary), 0);
    more->setObjectName(QStringLiteral("location-more-note"));
    column()->addWidget(more);

    MerovinTextFieldOptions nameOptions;
    nameOptions.controller = name_;
    nameOptions.label = texts->locationNameLabel();
    nameOptions.placeholder = texts->locationNameHint();
    nameOptions.onChanged = [this](const QString& text) { report(this->draft().copyWith({.locationName = text})); };
    auto* nameField = new MerovinTextField(nameOptions);
    nameField->setObjectName(QStringLiteral("location-name-field"));
    column()->addWidget(nameField);

    MerovinTextFieldOptions addressOptions;
    addressOptions.controller = address_;
    addressOptions.label = texts->locationAddressLabel();
    addressOptions.placeholder = texts->locationAddressHint();
    addressOptions.onChanged = [this](const QString& text) {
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

    auto* locate = MerovinButton::secondary(
        texts->useCurrentLocation(), [this] { scope_.start([this] { return useCurrentLocation(); }); },
        MerovinButtonSize::regular, MerovinIcon::rounded("my_location"));
    locate->setObjectName(QStringLiteral("use-current-location-button"));
    locateButton_ = locate;
    column()->addWidget(locate, 0, Qt::AlignLeft);
    failedNote_ =
        new MerovinText(texts->locationPermissionNeeded(), merovinFont(13), palette::color(palette::kWarning), 0);
    failedNote_->setObjectName(QStringLiteral("location-permission-note"));
    failedNote_->hide();
    column()->addWidget(failedNote_);
    pin_ = new MerovinText(QString(), merovinFont(12, 400, true), palette::color(palette::kSuccess), 1);
    pin_->setObjectName(QStringLiteral("location-pin-card"));
    column()->addWidget(pin_);
    trigger_ = new QCheckBox(texts->notifyNearbyPassholders());
    trigger_->setObjectName(QStringLiteral("location-trigger-checkbox"));
    connect(trigger_, &QCheckBox::toggled, this,
            [this](bool on) { report(this->draft().copyWith({.addLocationTrigger = on})); });
    column()->addWidget(trigger_);
    confirm_ = new QCheckBox(texts->addLocation());
    confirm_->setObjectName(QStringLiteral("location-confirm-checkbox"));
    connect(confirm_, &QCheckBox::toggled, this,
            [this](bool on) { report(this->draft().copyWith({.locationConfirmed = on})); });
    column()->addWidget(confirm_);
    const QString boxStyle = QStringLiteral("QCheckBox{color:%1;}").arg(palette::color(palette::kLight).name());
    trigger_->setStyleSheet(boxStyle);
    confirm_->setStyleSheet(boxStyle);
    column()->addStretch(1);
    refresh();
    showSuggestions();
}

void DesignerLocationStep::refresh()
{
    const ScreenTexts texts(this);
    const TemplateDraft& d = draft();
    const bool pinned = d.lat && d.lng;
    pin_->setVisible(pinned);
    if (pinned) {
        pin_->setText(texts->locationCaptured() + QStringLiteral(" · ") + QString::number(*d.lat, 'f', 5) +
                      QStringLiteral(", ") + QString::number(*d.lng, 'f', 5));
    }
    const QSignalBlocker quietTrigger(trigger_);
    trigger_->setChecked(d.addLocationTrigger);
    const QSignalBlocker quietConfirm(confirm_);
    confirm_->setChecked(d.locationConfirmed);
    confirm_->setVisible(pinned);
    failedNote_->setVisible(!locating_ && failedNote_->property("failed").toBool());
    locateButton_->setEnabled(!locating_);
}

void DesignerLocationStep::showSuggestions()
{
    clear(suggestions_);
    const ScreenTexts texts(this);
    const std::vector<PlaceSuggestion>& places = search_->suggestions();
    if (places.empty() && search_->searching()) {
        suggestions_->addWidget(
            new MerovinText(texts->locationSearching(), merovinFont(13), palette::color(palette::kSecondary), 1));
        return;
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        const PlaceSuggestion place = places[i];
        auto* row = MerovinButton::text(
            place.label, [this, place] { choose(place); }, MerovinButtonSize::regular, MerovinIcon::rounded("place"));
        row->setObjectName(QStringLiteral("location-suggestion-%1").arg(i));
        suggestions_->addWidget(row, 0, Qt::AlignLeft);
    }
}

void DesignerLocationStep::setAddressText(const QString& text)
{
    settingAddress_ = true;
    address_->setText(text);
    settingAddress_ = false;
}

void DesignerLocationStep::choose(const PlaceSuggestion& place)
{
    search_->cancel();
    setAddressText(place.label);
    report(draft().copyWith({.locationAddress = place.label, .lat = place.latitude, .lng = place.longitude}));
}

QCoro::Task<> DesignerLocationStep::useCurrentLocation()
{
    if (locating_ || !services_.currentPosition) {
        co_return;
    }
    locating_ = true;
    failedNote_->setProperty("failed", false);
    refresh();
    search_->cancel();
    const std::optional<std::pair<double, double>> position = co_await services_.currentPosition();
    locating_ = false;
    if (!position) {
        failedNote_->setProperty("failed", true);
        refresh();
        co_return;
    }
    report(draft().copyWith({.lat = position->first, .lng = position->second}));
    if (!services_.reverse) {
        co_return;
    }
    const std::optional<PlaceSuggestion> place = co_await services_.reverse(position->first, position->second);
    if (place) {
        setAddressText(place->label);
        report(draft().copyWith({.locationAddress = place->label}));
    }
}

} // namespace merovin
