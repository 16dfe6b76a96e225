#include "app/screens/terminals/terminal_editor_dialog.h"

#include "app/design/theme/terminals_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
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
#include <QTimer>
#include <QVBoxLayout>

namespace merovin {

namespace {

std::unique_ptr<AppLocalizations> appTexts()
{
    return lookupAppLocalizations(AppL10n::locale());
}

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

TerminalEditorDialog::TerminalEditorDialog(QList<TerminalLocationOption> locations, std::optional<Terminal> editing,
                                           std::optional<DiscoveredDevice> device, QWidget* parent)
    : QWidget(parent), locations_(std::move(locations)), editing_(std::move(editing)), layout_(new QVBoxLayout(this))
{
    initDoorsIcons();
    setObjectName(QStringLiteral("terminal-editor"));
    layout_->setContentsMargins(QMargins());
    if (editing_) {
        kind_ = editing_->kind;
        locationId_ = editing_->locationId;
    } else {
        kind_ = device ? TerminalKind::zkteco : TerminalKind::vtap;
        if (!locations_.isEmpty()) {
            locationId_ = locations_.front().id;
        }
    }
    serial_ = new MerovinTextController(editing_ ? editing_->serialNumber : (device ? device->serialNumber : QString()),
                                        this);
    label_ = new MerovinTextController(
        editing_ ? editing_->label : (device ? device->model.value_or(QString()) : QString()), this);
    door_ = new MerovinTextController(QString::number(editing_ ? editing_->doorNumber : 1), this);
    build();
}

void TerminalEditorDialog::build()
{
    if (sheet_) {
        sheet_->hide();
        sheet_->deleteLater();
    }
    const auto t = appTexts();
    const TerminalsMetrics& m = kTerminalsMetrics;
    const bool editing = editing_.has_value();
    const auto invalid = [this](TerminalField field) { return error_ && error_->field == field; };
    auto* body = new QWidget;
    auto* fields = new QVBoxLayout(body);
    fields->setContentsMargins(QMargins());
    fields->setSpacing(m.fieldSpacing);
    if (!editing) {
        auto* cards = new QHBoxLayout;
        cards->setSpacing(m.kindCardSpacing);
        for (TerminalKind kind : {TerminalKind::vtap, TerminalKind::zkteco}) {
            cards->addWidget(kindCard(kind, kind_ == kind,
                                      [this, kind] {
                                          if (kind_ != kind) {
                                              kind_ = kind;
                                              QTimer::singleShot(0, this, [this] { build(); });
                                          }
                                      }),
                             1);
        }
        fields->addLayout(cards);
    }
    MerovinTextFieldOptions serial;
    serial.controller = serial_;
    serial.label = t->terminalSerial();
    serial.readOnly = editing;
    serial.invalid = invalid(TerminalField::serial);
    if (editing && kind_ != TerminalKind::zkteco) {
        serial.helper = t->terminalIdentityLocked();
    }
    auto* serialField = new MerovinTextField(serial);
    serialField->setObjectName(QStringLiteral("terminal-serial-field"));
    fields->addWidget(serialField);
    MerovinTextFieldOptions label;
    label.controller = label_;
    label.label = t->name();
    label.invalid = invalid(TerminalField::label);
    auto* labelField = new MerovinTextField(label);
    labelField->setObjectName(QStringLiteral("terminal-label-field"));
    fields->addWidget(labelField);
    if (kind_ == TerminalKind::zkteco) {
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
        fields->addWidget(doorField);
    }
    QList<MerovinChoice<QString>> choices;
    for (const TerminalLocationOption& option : locations_) {
        choices.append(MerovinChoice<QString>{option.id, option.name, std::nullopt, std::nullopt});
    }
    MerovinDropdownOptions named;
    named.key = QStringLiteral("terminal-location-field");
    named.label = t->location();
    named.sheetTitle = t->location();
    const QString unknown = t->terminalsUnknownLocation();
    auto* location = new MerovinDropdownField<QString>(
        [this](const std::optional<QString>& chosen) {
            if (chosen) {
                locationId_ = chosen;
            }
        },
        choices, locationId_, named, [unknown](const QString&) { return unknown; });
    fields->addWidget(location);
    MerovinNotice* notice = nullptr;
    if (error_) {
        notice = new MerovinNotice(MerovinNoticeTone::warning, error_->text);
        notice->setObjectName(QStringLiteral("terminal-editor-error"));
    }
    auto* cancel = MerovinButton::secondary(t->cancel(), [this] { closeMerovinSheet(this); });
    cancel->setObjectName(QStringLiteral("terminal-cancel-button"));
    auto* save = new MerovinButton(t->save(), [this] { submit(); });
    save->setObjectName(QStringLiteral("terminal-save-button"));
    MerovinFormSheetData data;
    data.title = editing ? t->terminalEditTitle() : t->terminalsAdd();
    data.body = body;
    data.notice = notice;
    data.actions = {cancel, save};
    data.scrollable = true;
    data.maxWidth = m.sheetMaxWidth;
    sheet_ = new MerovinFormSheet(data);
    layout_->addWidget(sheet_);
}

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
        closeMerovinSheetWith(this, *draft);
        return;
    }
    error_ = std::get<TerminalDraftError>(checked);
    QTimer::singleShot(0, this, [this] { build(); });
}

QCoro::Task<std::optional<TerminalDraft>> showTerminalEditor(QWidget* context, QList<TerminalLocationOption> locations,
                                                             std::optional<Terminal> editing,
                                                             std::optional<DiscoveredDevice> device)
{
    MerovinSheetOptions options;
    options.barrierDismissible = false;
    options.maxWidth = kTerminalsMetrics.sheetMaxWidth;
    QCoro::Task<std::optional<TerminalDraft>> showing = showMerovinSheet<TerminalDraft>(
        context, [locations, editing, device] { return new TerminalEditorDialog(locations, editing, device); },
        options);
    std::optional<TerminalDraft> draft = co_await std::move(showing);
    co_return draft;
}

} // namespace merovin
