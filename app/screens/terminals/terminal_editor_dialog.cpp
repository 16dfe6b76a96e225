/*
 * Builds the form in which a terminal is registered or edited and hands the result back as a
 * draft. The constructor fills the text controllers and the chosen kind and location, refresh()
 * lays the fields out around that state, and submit() gathers it and has it checked. A valid draft
 * closes the sheet and becomes the result of the coroutine showTerminalEditor(); an error is
 * stored in error_ and drawn by the next refresh. Typed text stays in the controllers, so fields
 * can be rebuilt or left out without losing it.
 */
#include "app/screens/terminals/terminal_editor_dialog.h"

#include "app/design/theme/terminals_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_text_limits.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/widgets/doors/door_opening.h"

#include <QHBoxLayout>

namespace merovin {

namespace {

// Looks the texts up for the current locale on each call. The caller owns the result and must hold
// it for as long as it reads from it.
std::unique_ptr<AppLocalizations> appTexts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

// The object name ends in the name of the kind, which tells the two cards apart. A kind other than
// vtap gets the zkteco icon and texts, so callers pass only these two.
QWidget* kindCard(TerminalKind kind, bool selected, std::function<void()> onTap)
{
    const auto t = appTexts();
    const bool vtap = kind == TerminalKind::vtap;
    MerovinSelectCardData data;
    data.leading = new MerovinImageTile(std::nullopt, vtap ? MerovinIcon::outlined(QStringLiteral("contactless"))
                                                           : MerovinIcon::outlined(QStringLiteral("developer_board")));
    data.title = vtap ? t->terminalKindVtap() : t->terminalKindZkteco();
    data.subtitle = vtap ? t->terminalKindVtapHint() : t->terminalKindZktecoHint();
    data.subtitleMaxLines = kTerminalsMetrics.kindCardLines;
    data.selected = selected;
    data.radio = true;
    data.onTap = std::move(onTap);
    auto* card = new MerovinSelectCard(data);
    card->setObjectName(QStringLiteral("terminal-kind-") + terminalKindName(kind));
    return card;
}

} // namespace

// An existing terminal takes precedence over a discovered device. A device with serial "S1" and no
// model starts as zkteco with serial "S1", an empty name and door 1; with neither given, the form
// starts as vtap with an empty serial.
TerminalEditorDialog::TerminalEditorDialog(QList<TerminalLocationOption> locations, std::optional<Terminal> editing,
                                           std::optional<DiscoveredDevice> device, QWidget* parent)
    : SheetBase(parent), locations_(std::move(locations)), editing_(std::move(editing))
{
    initDoorsIcons();
    setObjectName(QStringLiteral("terminal-editor"));
    if (editing_) {
        kind_ = editing_->kind;
        locationId_ = editing_->locationId;
    } else {
        kind_ = device ? TerminalKind::zkteco : TerminalKind::vtap;
        // With no locations to offer, locationId_ stays empty and the check in submit() receives
        // it that way.
        if (!locations_.isEmpty()) {
            locationId_ = locations_.front().id;
        }
    }
    // The three controllers must exist before refreshNow(), because refresh() passes the pointers
    // to the fields and they have no initial value in the class.
    serial_ = new MerovinTextController(editing_ ? editing_->serialNumber : (device ? device->serialNumber : QString()),
                                        this);
    label_ = new MerovinTextController(
        editing_ ? editing_->label : (device ? device->model.value_or(QString()) : QString()), this);
    door_ = new MerovinTextController(QString::number(editing_ ? editing_->doorNumber : 1), this);
    refreshNow();
}

// Builders capture locals such as the texts by reference and are valid only during this call.
// Handlers that stay with the widgets capture this or copies instead.
void TerminalEditorDialog::refresh()
{
    const auto t = appTexts();
    const TerminalsMetrics& m = kTerminalsMetrics;
    const bool editing = editing_.has_value();
    // error_ holds one error at a time, so at most one field is marked.
    const auto invalid = [this](TerminalField field) { return error_ && error_->field == field; };
    // A field is rebuilt when whether it is marked invalid changes; its text lives in its controller.
    const auto fieldView = [&](TerminalField field) { return QString::number(static_cast<int>(invalid(field))); };
    SheetFormView view;
    if (!editing) {
        // The kind is fixed once a terminal exists, so the cards appear only when registering.
        // Comparing on kind_ redraws both cards when the selection moves.
        view.rows.append(row(QStringLiteral("kinds"), static_cast<int>(kind_), [&] {
            auto* cards = new QWidget;
            auto* line = new QHBoxLayout(cards);
            line->setContentsMargins(QMargins());
            line->setSpacing(m.kindCardSpacing);
            for (TerminalKind kind : {TerminalKind::vtap, TerminalKind::zkteco}) {
                line->addWidget(kindCard(kind, kind_ == kind,
                                         [this, kind] {
                                             // Tapping the selected card changes nothing. A real
                                             // change also adds or removes the door field; a door
                                             // number of 3 typed before switching to vtap is still
                                             // in door_ after switching back.
                                             if (kind_ != kind) {
                                                 kind_ = kind;
                                                 requestRefresh();
                                             }
                                         }),
                                1);
            }
            return cards;
        }));
    }
    // For zkteco the door field below carries the note about the locked identity. The serial field
    // shows it for the other kinds, so the note appears once.
    const bool lockedHelper = editing && kind_ != TerminalKind::zkteco;
    // The compared value joins two digits, the invalid mark and the helper: "01" is a valid field
    // with the note, "10" an invalid one without it.
    view.rows.append(
        row(QStringLiteral("serial"), fieldView(TerminalField::serial) + QString::number(lockedHelper), [&] {
            MerovinTextFieldOptions serial;
            serial.controller = serial_;
            serial.label = t->terminalSerial();
            // The serial cannot be changed on an existing terminal, but its text is still part of
            // what submit() sends to the check.
            serial.readOnly = editing;
            serial.invalid = invalid(TerminalField::serial);
            if (lockedHelper) {
                serial.helper = t->terminalIdentityLocked();
            }
            auto* serialField = new MerovinTextField(serial);
            serialField->setObjectName(QStringLiteral("terminal-serial-field"));
            return serialField;
        }));
    view.rows.append(row(QStringLiteral("label"), fieldView(TerminalField::label), [&] {
        MerovinTextFieldOptions label;
        label.controller = label_;
        label.label = t->name();
        label.invalid = invalid(TerminalField::label);
        auto* labelField = new MerovinTextField(label);
        labelField->setObjectName(QStringLiteral("terminal-label-field"));
        return labelField;
    }));
    // The door field is present only for zkteco, yet door_ keeps its text for either kind.
    if (kind_ == TerminalKind::zkteco) {
        view.rows.append(row(QStringLiteral("door"), fieldView(TerminalField::door), [&] {
            MerovinTextFieldOptions door;
            door.controller = door_;
            door.label = t->door();
            door.keyboardType = MerovinKeyboardType::number;
            door.inputFormatters = {merovinDigitsOnly()};
            door.readOnly = editing;
            door.invalid = invalid(TerminalField::door);
            if (editing) {
                door.helper = t->terminalIdentityLocked();
            }
            auto* doorField = new MerovinTextField(door);
            doorField->setObjectName(QStringLiteral("terminal-door-field"));
            return doorField;
        }));
    }
    // The compared value is constant because nothing shown here changes after the first build:
    // locations_ is set only in the constructor, and a new choice goes straight to locationId_
    // without a refresh.
    view.rows.append(row(QStringLiteral("location"), true, [&] {
        QList<MerovinChoice<QString>> choices;
        for (const TerminalLocationOption& option : locations_) {
            choices.append(MerovinChoice<QString>{option.id, option.name, std::nullopt, std::nullopt});
        }
        MerovinDropdownOptions named;
        named.key = QStringLiteral("terminal-location-field");
        named.label = t->location();
        named.sheetTitle = t->location();
        // Copied into the lambda below because the texts end with this call while the field lives
        // on. The lambda answers with this text whatever id it is given.
        const QString unknown = t->terminalsUnknownLocation();
        return new MerovinDropdownField<QString>(
            [this](const std::optional<QString>& chosen) {
                // An empty choice is ignored, so a location once set cannot be cleared from here.
                if (chosen) {
                    locationId_ = chosen;
                }
            },
            choices, locationId_, named, [unknown](const QString&) { return unknown; });
    }));
    view.spacing = m.fieldSpacing;
    if (error_) {
        // Comparing on the text replaces the notice when a later save fails for a different
        // reason.
        view.notice = row(QStringLiteral("error"), error_->text, [&] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::warning, error_->text);
            notice->setObjectName(QStringLiteral("terminal-editor-error"));
            return notice;
        });
    }
    QWidget* cancel = row(QStringLiteral("cancel"), true, [&] {
        auto* button = MerovinButton::secondary(t->cancel(), [this] { closeMerovinSheet(this); });
        button->setObjectName(QStringLiteral("terminal-cancel-button"));
        return button;
    });
    QWidget* save = row(QStringLiteral("save"), true, [&] {
        auto* button = new MerovinButton(t->save(), [this] { submit(); });
        button->setObjectName(QStringLiteral("terminal-save-button"));
        return button;
    });
    view.title = editing ? t->terminalEditTitle() : t->terminalsAdd();
    view.actions = {cancel, save};
    view.scrollable = true;
    view.maxWidth = m.sheetMaxWidth;
    showForm(view);
}

// Typing does not clear error_, so the mark and the notice stay until the next attempt to save.
// The door text is passed on for vtap too, where no door field is shown.
void TerminalEditorDialog::submit()
{
    TerminalDraftInput input;
    input.kind = kind_;
    input.serial = serial_->text();
    input.label = label_->text();
    input.door = door_->text();
    input.locationId = locationId_;
    const auto checked = submitTerminalDraft(input, *appTexts());
    if (const auto* draft = std::get_if<TerminalDraft>(&checked)) {
        // The return is required: std::get below throws when the result holds a draft.
        closeMerovinSheetWith(this, *draft);
        return;
    }
    error_ = std::get<TerminalDraftError>(checked);
    requestRefresh();
}

// Gives an empty optional when the sheet is cancelled. The builder lambda copies its arguments and
// so does not depend on the caller's variables.
QCoro::Task<std::optional<TerminalDraft>> showTerminalEditor(QWidget* context, QList<TerminalLocationOption> locations,
                                                             std::optional<Terminal> editing,
                                                             std::optional<DiscoveredDevice> device)
{
    MerovinSheetOptions options;
    // A tap beside the sheet would otherwise discard what has been typed.
    options.barrierDismissible = false;
    options.maxWidth = kTerminalsMetrics.sheetMaxWidth;
    QCoro::Task<std::optional<TerminalDraft>> showing = showMerovinSheet<TerminalDraft>(
        context, [locations, editing, device] { return new TerminalEditorDialog(locations, editing, device); },
        options);
    // The task can only be moved, hence std::move before awaiting it.
    std::optional<TerminalDraft> draft = co_await std::move(showing);
    co_return draft;
}

} // namespace merovin
