/*
 * Builds the sheet that adds or edits a location and writes the result through the locations
 * provider. Typed text lives in controllers owned by the dialog, while the company, timezone,
 * serials and hours are members that the widgets update through callbacks. refresh() derives the
 * form from this state, so code that changes something visible sets the members first and then
 * calls refreshNow(). save() takes a snapshot with collected(), runs the write in the task scope,
 * and then closes the sheet or shows the failure in the form. The company list may arrive later,
 * and the form works without it.
 */
#include "app/screens/locations/location_dialog.h"

#include "app/design/theme/locations_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_confirm_sheet.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_section.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/business_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/company_texts.h"
#include "app/l10n/texts/edit_texts.h"
#include "app/l10n/texts/enter_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/location_texts.h"
#include "app/l10n/texts/reader_texts.h"
#include "app/l10n/texts/remove_texts.h"
#include "app/l10n/texts/select_texts.h"
#include "app/l10n/texts/terminal_texts.h"
#include "app/l10n/texts/update_texts.h"
#include "app/log/log_categories.h"
#include "app/models/location_company_choice.h"
#include "app/providers/locations_provider.h"
#include "app/screens/locations/location_editors.h"
#include "app/utils/bidi_text.h"
#include "app/utils/friendly_error.h"
#include "platform/async/local_zone.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QTimeZone>
#include <algorithm>

namespace merovin {

namespace {

// Blank text counts as no value: three spaces give nullopt, while " Main St " gives "Main St".
std::optional<QString> trimmedOrNone(const MerovinTextController* text)
{
    const QString value = text->text().trimmed();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// An empty system zone id becomes UTC, so the picker starts from a zone that is not empty.
QString deviceZone()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    return id.isEmpty() ? QStringLiteral("UTC") : QString::fromUtf8(id);
}

// Two fields side by side from the pair width, stacked below it.
class FieldPair : public QWidget {
public:
    // Adding the fields to the layout makes this widget their parent, and the equal stretch of 1
    // gives both the same share of the width.
    FieldPair(QWidget* first, QWidget* second) : layout_(new QBoxLayout(QBoxLayout::LeftToRight, this))
    {
        layout_->setContentsMargins({});
        layout_->setSpacing(kLocationsMetrics.fieldSpacing);
        layout_->addWidget(first, 1);
        layout_->addWidget(second, 1);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The direction follows the current width, and a width of exactly pairMinWidth still
        // counts as side by side. Setting the direction it already has changes nothing, so this
        // can run on each resize.
        layout_->setDirection(width() >= kLocationsMetrics.pairMinWidth ? QBoxLayout::LeftToRight
                                                                        : QBoxLayout::TopToBottom);
        QWidget::resizeEvent(event);
    }

private:
    QBoxLayout* layout_;
};

// The controller belongs to the caller, so the text survives when the field is built again. The
// key becomes the object name, and lines sets both the minimum and the maximum: 2 for the address
// gives a field that is two lines high from the start.
MerovinTextField* textField(MerovinTextController* controller, const QString& key, const QString& label,
                            const QString& placeholder, const QString& helper = {}, int lines = 1)
{
    MerovinTextFieldOptions options;
    options.controller = controller;
    options.label = label;
    options.placeholder = placeholder;
    options.helper = helper;
    options.maxLines = lines;
    options.minLines = lines;
    auto* field = new MerovinTextField(options);
    field->setObjectName(key);
    return field;
}

} // namespace

// Fills the state from the edited location, or with defaults when adding, and creates the two
// buttons before the first refreshNow(), because refresh() uses the controllers and both buttons.
LocationDialog::LocationDialog(LocationsProvider* locations, LocationDialogInput input, QWidget* parent)
    : SheetBase(parent), locations_(locations), input_(std::move(input))
{
    setObjectName(QStringLiteral("location-dialog"));
    const ScreenTexts t(nullptr);
    const std::optional<Location>& editing = input_.editing;
    name_ = new MerovinTextController(editing ? editing->name : QString(), this);
    address_ = new MerovinTextController(editing ? editing->address.value_or(QString()) : QString(), this);
    businessLabel_ =
        new MerovinTextController(editing ? editing->businessLocationLabel.value_or(QString()) : QString(), this);
    cashRegister_ =
        new MerovinTextController(editing ? editing->cashRegisterLabel.value_or(QString()) : QString(), this);
    if (editing) {
        serials_ = editing->readerSerialNumbers;
        workHours_ = editing->workHours;
        // The readers count as on when there is a serial or when the hours are not empty. Hours
        // that are present but empty, with no serials, start with the switch off.
        readers_ = !serials_.isEmpty() || (workHours_ && !workHours_->empty());
    }
    // An edited location without a zone takes the device's. collected() sends this value even
    // while the switch is off and the picker is not shown.
    timezone_ = editing && editing->timezone ? editing->timezone : std::optional<QString>(deviceZone());
    company_ = editing ? editing->companyId : std::nullopt;
    cancel_ = MerovinButton::secondary(texts::cancel(*t), [this] { closeMerovinSheet(this, std::any(false)); });
    cancel_->setObjectName(QStringLiteral("location-cancel"));
    primary_ = new MerovinButton(editing ? texts::updateLocation(*t) : texts::addLocation(*t), [this] { save(); });
    primary_->setObjectName(QStringLiteral("location-save"));
    refreshNow();
    // The form is already on screen here. Without a loader the list stays empty and the company
    // field stays hidden.
    if (input_.loadCompanies) {
        scope_.start([this] { return loadCompanies(); });
    }
}

// Fills the company list and refreshes the form on success and on failure alike. A failure is
// logged and leaves the list empty, which hides the field but does not touch company_, so saving
// still works from the company the location had.
QCoro::Task<> LocationDialog::loadCompanies()
{
    try {
        QCoro::Task<std::vector<Company>> loading = input_.loadCompanies();
        std::vector<Company> found = co_await std::move(loading);
        companies_ = std::move(found);
    } catch (const std::exception& error) {
        qCWarning(lcError) << "Error loading companies:" << error.what();
        companies_.clear();
    }
    refreshNow();
}

QWidget* LocationDialog::companyField()
{
    const ScreenTexts t(nullptr);
    auto* field = new QWidget;
    auto* column = new QVBoxLayout(field);
    column->setContentsMargins({});
    column->setSpacing(kLocationsMetrics.fieldSpacing / 2);
    column->addWidget(new MerovinText(texts::company(*t), merovinFont(MerovinFontRole::labelStrong),
                                      palette::color(palette::kLight), 1));
    auto* choice = new QComboBox;
    choice->setObjectName(QStringLiteral("location-company"));
    // The field keeps its share of the row whatever the names: long ones are elided, in full as tooltips.
    choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choice->setSizePolicy(QSizePolicy::Ignored, choice->sizePolicy().verticalPolicy());
    const QFontMetrics metrics(choice->font());
    const int longest = kLocationsMetrics.sheetMaxWidth / 2;
    // The first entry carries an empty id, which stands for no company. With company_ unset, the
    // search below looks for that empty id and lands here.
    choice->addItem(texts::noneUseAccountDefault(*t), QString());
    for (const Company& company : companies_) {
        const QString shown = metrics.elidedText(company.name, Qt::ElideRight, longest);
        // The id travels as item data, so the choice does not depend on the shown text, and two
        // companies whose elided names look alike stay distinct.
        choice->addItem(isolatedValueIn(choice->layoutDirection(), shown), company.id);
        if (shown != company.name) {
            choice->setItemData(choice->count() - 1, company.name, Qt::ToolTipRole);
        }
    }
    const QString selected = company_.value_or(QString());
    int index = choice->findData(selected);
    if (index < 0) {
        // A company that no longer exists keeps its id until another is chosen.
        choice->addItem(texts::unknown(*t), selected);
        index = choice->count() - 1;
    }
    choice->setCurrentIndex(index);
    // activated fires on a choice by the user and not on setCurrentIndex(), so building the field
    // leaves company_ as it was.
    connect(choice, &QComboBox::activated, this, [this, choice](int picked) {
        const QString id = choice->itemData(picked).toString();
        company_ = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    });
    column->addWidget(choice);
    return field;
}

// Describes the whole form from the current state. The row builders capture locals of this method
// by reference and so must run before it returns; the callbacks they install capture this instead,
// because they fire later.
void LocationDialog::refresh()
{
    const ScreenTexts t(nullptr);
    const std::optional<Location>& editing = input_.editing;
    // The ids and names serve as the value of the first row, so it changes when the companies
    // arrive and the row is built with the company field. Typing a name leaves the value as it is.
    QStringList companyView;
    for (const Company& company : companies_) {
        companyView << company.id << company.name;
    }
    QList<QWidget*> fieldRows{row(QStringLiteral("name-company"), companyView, [&] {
        MerovinTextFieldOptions nameOptions;
        nameOptions.controller = name_;
        nameOptions.label = texts::locationName(*t);
        nameOptions.placeholder = texts::enterLocationName(*t);
        nameOptions.required = true;
        nameOptions.autofocus = true;
        // The save button depends on whether the trimmed name is empty, so a change of the name
        // has to refresh the form.
        nameOptions.onChanged = [this](const QString&) { refreshNow(); };
        auto* name = new MerovinTextField(nameOptions);
        name->setObjectName(QStringLiteral("location-name"));
        auto* companyHost = new QWidget;
        auto* companyLayout = new QVBoxLayout(companyHost);
        companyLayout->setContentsMargins({});
        // The pair needs two widgets, so without companies an empty, hidden host stands in. A
        // hidden widget takes no room in the layout, which leaves the width to the name.
        if (companies_.empty()) {
            companyHost->hide();
        } else {
            companyLayout->addWidget(companyField());
        }
        return new FieldPair(name, companyHost);
    })};
    fieldRows.append(row(QStringLiteral("address"), true, [&] {
        return textField(address_, QStringLiteral("location-address"), texts::locationAddressLabel(*t),
                         texts::enterAddressOptional(*t), {}, 2);
    }));
    // Leaving this row out does not drop the labels: collected() reads their controllers either
    // way, so an edit sends back what was loaded.
    if (input_.fiscalFields) {
        fieldRows.append(row(QStringLiteral("fiscal"), true, [&] {
            return new FieldPair(
                textField(businessLabel_, QStringLiteral("location-business-label"), texts::businessLocationLabel(*t),
                          texts::enterBusinessLocationLabelOptional(*t), texts::businessLocationLabelDescription(*t)),
                textField(cashRegister_, QStringLiteral("location-cash-register"), texts::cashRegister(*t),
                          texts::enterCashRegisterOptional(*t), texts::cashRegisterDescription(*t)));
        }));
    }
    fieldRows.append(row(QStringLiteral("readers"), true, [&] {
        QList<QWidget*> readerRows;
        if (editing) {
            MerovinSettingsTileData link;
            link.icon = MerovinIcon::outlined(QStringLiteral("sensor_door"));
            link.title = texts::terminalsTitle(*t);
            link.subtitle = texts::terminalCount(*t, input_.doorCount);
            link.onTap = [this] {
                // The function is copied before the sheet closes, since closing may end the dialog
                // that holds input_. Nothing after the close touches this. The sheet reports
                // false, as with cancel, so edits made so far are not saved.
                const std::function<void()> open = input_.openTerminals;
                closeMerovinSheet(this, std::any(false));
                if (open) {
                    open();
                }
            };
            auto* tile = new MerovinSettingsTile(link);
            tile->setObjectName(QStringLiteral("location-terminals-link"));
            readerRows.append(tile);
        }
        MerovinSwitchTileData readerSwitch;
        readerSwitch.title = texts::hasVtap100ProReader(*t);
        readerSwitch.subtitle = texts::hasVtap100ProReaderDescription(*t);
        readerSwitch.value = readers_;
        readerSwitch.onChanged = [this](bool on) { setReaders(on); };
        // The switch is kept in a member because this row's value is constant: setReaders() moves
        // the switch directly instead of waiting for the row to be rebuilt.
        readerSwitch_ = makeMerovinSwitchTile(readerSwitch);
        readerSwitch_->setObjectName(QStringLiteral("location-reader-switch"));
        readerRows.append(readerSwitch_);
        return new MerovinSection(
            MerovinSectionData{texts::terminalReadersLabel(*t), readerRows, nullptr, std::nullopt, true, false});
    }));
    if (readers_) {
        // Built again after the readers were turned off: they start from the cleared serials and hours.
        fieldRows.append(row(QStringLiteral("reader-serials"), readerResets_, [&] {
            auto* serials = new ReaderSerialsField(
                serials_, [this](const QStringList& list) { serials_ = list; }, !saving_);
            return new MerovinSection(
                MerovinSectionData{texts::readerSerialNumber(*t), {serials}, nullptr, std::nullopt, false, true});
        }));
        fieldRows.append(row(QStringLiteral("work-hours"), readerResets_, [&] {
            return new WorkHoursEditor(workHours_,
                                       [this](std::optional<WorkHours> hours) { workHours_ = std::move(hours); });
        }));
        fieldRows.append(row(QStringLiteral("timezone"), readerResets_, [&] {
            return makeTimezonePicker(
                timezone_, [this](const QString& zone) { timezone_ = zone; }, texts::selectTimezone(*t),
                texts::timezoneDescription(*t), !saving_);
        }));
    }
    QWidget* fields = box(QStringLiteral("fields"), Qt::Vertical, fieldRows, {}, kLocationsMetrics.fieldSpacing);
    // Disabling the box disables the fields inside it for the time of the write. Cancel is
    // disabled below for the same time.
    fields->setEnabled(!saving_);
    QList<QWidget*> rows{fields};
    if (error_) {
        // The message itself is the row's value, so a different failure text makes a new notice.
        rows.append(row(QStringLiteral("error"), *error_, [&] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::error, *error_);
            notice->setObjectName(QStringLiteral("location-error"));
            return notice;
        }));
    }
    cancel_->setEnabled(!saving_);
    primary_->setBusy(saving_);
    // A blank name leaves the button without an action; save() checks the name again for itself.
    primary_->setOnPressed(name_->text().trimmed().isEmpty() ? std::function<void()>() : [this] { save(); });

    SheetFormView form;
    form.title = editing ? texts::editLocation(*t) : texts::addLocation(*t);
    form.rows = rows;
    // A style may report a negative spacing when it has no fixed one, and that becomes 0 here.
    form.spacing = std::max(0, style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
    form.actions = {cancel_, primary_};
    form.scrollable = true;
    form.maxWidth = kLocationsMetrics.sheetMaxWidth;
    showForm(form);
}

// Turning on takes effect at once, and so does turning off when adding or when no serials are
// listed. Editing a location with serials "A1" and "B2" asks first, while the same two on a new
// location are cleared without a question. An edited location with hours but no serials also loses
// its hours at once.
void LocationDialog::setReaders(bool on)
{
    if (on || !input_.editing || serials_.isEmpty()) {
        readers_ = on;
        setMerovinSwitchTileValue(readerSwitch_, on);
        if (!on) {
            serials_.clear();
            // An edit ends with hours that are present but empty, an add with none, and
            // collected() passes on that difference.
            workHours_ = input_.editing ? std::optional<WorkHours>(WorkHours{}) : std::nullopt;
            ++readerResets_;
        }
        refreshNow();
        return;
    }
    // Turning readers off while editing asks first; the switch stays on until confirmed.
    setMerovinSwitchTileValue(readerSwitch_, true);
    const ScreenTexts t(nullptr);
    const QString message =
        serials_.join(QStringLiteral(" · ")) + QStringLiteral("\n\n") + texts::readerRemoveOnSaveBody(*t);
    MerovinConfirmOptions options;
    options.confirmColor = QColor::fromRgba(palette::kError);
    options.confirmKey = QStringLiteral("location-reader-remove-confirm");
    const QString label = texts::removeReader(*t);
    // The question is still open after setReaders() returns, so the lambda holds its own copies of
    // the texts and options. The confirm action just answers true: the serials are cleared in the
    // dialog first and reach the provider with the next save.
    const auto ask = [this, label, message, options]() {
        return showConfirmSheet(
            this, label, MerovinIcon::outlined(QStringLiteral("delete")), message,
            []() -> QCoro::Task<bool> { co_return true; }, label, options);
    };
    scope_.start(ask, [this](bool confirmed) {
        if (!confirmed) {
            return;
        }
        readers_ = false;
        serials_.clear();
        // No check for editing is needed, because an add has already returned above.
        workHours_ = WorkHours{};
        ++readerResets_;
        setMerovinSwitchTileValue(readerSwitch_, false);
        refreshNow();
    });
}

// Turns the form state into the input for the provider, with blank optional texts as no value.
// Serials are sent while the switch is on; hours and timezone go out as they stand, since
// setReaders() has already reset the hours when the switch went off.
LocationInput LocationDialog::collected() const
{
    LocationInput input;
    input.name = name_->text().trimmed();
    input.address = trimmedOrNone(address_);
    input.businessLocationLabel = trimmedOrNone(businessLabel_);
    input.cashRegisterLabel = trimmedOrNone(cashRegister_);
    input.workHours = workHours_;
    input.timezone = timezone_;
    input.readerSerialNumbers = readers_ ? serials_ : QStringList();
    if (input_.editing) {
        // An edit hands over both the current choice and the stored company. An add has no stored
        // company, so the choice goes in directly.
        input.companyId = locationCompanyEdit(company_, input_.editing->companyId);
    } else {
        input.companyId = company_;
    }
    return input;
}

// Does nothing on a blank name, during a running save or without a provider. saving_ is set before
// the refresh, so the form is disabled and a second press returns early while the first write
// runs.
void LocationDialog::save()
{
    if (name_->text().trimmed().isEmpty() || saving_ || !locations_) {
        return;
    }
    saving_ = true;
    error_.reset();
    refreshNow();
    // A day may close before it opens: its hours run past midnight.
    const LocationInput input = collected();
    // The write works on a guarded pointer and copies, not on the dialog. The guarded pointer
    // turns null if the provider is destroyed before the write begins.
    QPointer<LocationsProvider> holder = locations_;
    const std::optional<QString> id = input_.editing ? std::optional<QString>(input_.editing->id) : std::nullopt;
    const auto write = [holder, input, id]() -> QCoro::Task<std::optional<QString>> {
        try {
            if (!holder) {
                co_return std::nullopt;
            }
            if (id) {
                co_await holder->updateLocation(*id, input);
            } else {
                co_await holder->addLocation(input);
            }
            co_return std::nullopt;
        } catch (const std::exception& error) {
            // A failure comes back as readable text instead of an exception, so the handler below
            // can put it into the form.
            co_return friendlyErrorMessage(error);
        }
    };
    scope_.start(write, [this, id](std::optional<QString> failure) {
        // Cleared before the result is looked at, so that after a failure the refresh enables the
        // form again with the typed values in place, ready for another try.
        saving_ = false;
        if (!failure) {
            closeMerovinSheet(this, std::any(true));
            return;
        }
        const ScreenTexts t(nullptr);
        // The id tells the two cases apart: with one the message speaks of an update, without one
        // of an add.
        error_ = id ? texts::failedToUpdateLocation(*t, *failure) : texts::failedToAddLocation(*t, *failure);
        refreshNow();
    });
}

// Shows the dialog and gives its result: true after save() closes the sheet, false after cancel or
// the link to the terminals.
QCoro::Task<bool> showLocationDialog(QWidget* context, LocationsProvider* locations, LocationDialogInput input)
{
    // Not a coroutine: the input is kept by the builder, never in a coroutine frame.
    MerovinSheetOptions options;
    // A click outside does not close the sheet, so typed text is not lost that way.
    options.barrierDismissible = false;
    options.maxWidth = kLocationsMetrics.sheetMaxWidth;
    QPointer<LocationsProvider> holder = locations;
    // A shared pointer keeps the builder copyable without copying the input each time; the dialog
    // gets its own copy when it is built. If the provider is gone by then, the dialog receives
    // null and its save() returns early.
    auto kept = std::make_shared<const LocationDialogInput>(std::move(input));
    return merovinSheetFlag(showMerovinSheet<bool>(
        context, [holder, kept] { return new LocationDialog(holder, *kept); }, options));
}

} // namespace merovin
