/*
 * Edits one team member in a sheet and sends the result through TeamProvider. The constructor
 * creates the fields and buttons once, and refresh() combines them with keyed rows that depend on
 * the current state. The switch and the role tiles only change active_ or role_ and ask for a
 * refresh; save() sends both together with the name, then closes the sheet or fills error_. While
 * saving_ is set, the buttons have no handler and role taps are ignored.
 */
#include "app/screens/team/team_edit_sheet.h"

#include "app/design/theme/team_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/active_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/edit_texts.h"
#include "app/l10n/texts/remove_texts.h"
#include "app/l10n/texts/role_texts.h"
#include "app/providers/team_permission_presets.h"
#include "app/providers/team_provider.h"
#include "app/screens/team/team_role_tile.h"
#include "app/screens/team/team_sheet_rules.h"
#include "app/screens/team/team_write_failure.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace merovin {

namespace {

// Has to match what detectPreset() returns for a list without a preset, since role_ is compared
// with it to decide whether the custom tile is shown.
const QString kCustom = QStringLiteral("CUSTOM");

} // namespace

// The initialisers read member_ rather than the parameter, which has been moved from. They run in
// the order the class declares the fields, so member_ must stay declared before name_, active_ and
// role_, and role_ before startedCustom_.
TeamEditSheet::TeamEditSheet(TeamProvider* team, SubAccount member, QWidget* parent)
    : SheetBase(parent), team_(team), member_(std::move(member)),
      name_(new MerovinTextController(member_.displayName, this)), active_(member_.isActive),
      role_(detectPreset(member_.permissions)), startedCustom_(role_ == kCustom)
{
    setObjectName(QStringLiteral("team-edit-sheet"));
    const ScreenTexts t(nullptr);
    const TeamMetrics& m = kTeamMetrics;
    auto* emailText = new MerovinTextController(member_.email, this);
    MerovinTextFieldOptions email;
    email.controller = emailText;
    email.label = texts::email(*t);
    // The address is for reference only; save() sends the id, name, active state and permissions.
    email.enabled = false;
    emailField_ = new MerovinTextField(email);
    emailField_->setObjectName(QStringLiteral("team-edit-email"));
    MerovinTextFieldOptions name;
    name.controller = name_;
    name.label = texts::displayName(*t);
    name.keyboardType = MerovinKeyboardType::name;
    nameField_ = new MerovinTextField(name);
    nameField_->setObjectName(QStringLiteral("team-edit-name"));
    // Nothing is deleted here. The sheet closes with the remove answer, and
    // TeamMembersScreen::edit() then asks for confirmation.
    remove_ = MerovinButton::text(
        texts::removeTeamMember(*t), [this] { closeMerovinSheetWith(this, TeamEditAnswer::remove); },
        MerovinButtonSize::regular, MerovinIcon::filled(QStringLiteral("delete")));
    remove_->setForegroundOverride(QColor::fromRgba(m.destructive));
    remove_->setObjectName(QStringLiteral("team-edit-remove"));
    removeLine_ = new QWidget;
    auto* removeRow = new QHBoxLayout(removeLine_);
    removeRow->setContentsMargins(QMargins());
    removeRow->addWidget(remove_);
    removeRow->addStretch(1);
    cancel_ = MerovinButton::secondary(texts::cancel(*t), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("team-edit-cancel"));
    save_ = new MerovinButton(texts::save(*t), [this] { save(); });
    save_->setObjectName(QStringLiteral("team-edit-save"));
    // Comes last because refresh() places the fields and updateButtons() dereferences all three
    // buttons.
    refreshNow();
}

void TeamEditSheet::refresh()
{
    const ScreenTexts t(nullptr);
    const TeamMetrics& m = kTeamMetrics;
    MerovinSwitchTileData active;
    active.title = active_ ? texts::active(*t) : texts::inactive(*t);
    active.value = active_;
    active.onChanged = [this](bool on) {
        active_ = on;
        requestRefresh();
    };
    active.readOnly = saving_;
    QWidget* activeTile = switchRow(QStringLiteral("active"), active);
    activeTile->setObjectName(QStringLiteral("team-edit-active"));
    QList<QWidget*> choices{activeTile, row(QStringLiteral("role-label"), texts::role(*t),
                                            [&] { return teamSheetLabel(texts::role(*t)); })};
    // The tile exists only while it is the selected role, so its tap handler has nothing to do.
    if (startedCustom_ && role_ == kCustom) {
        choices.append(row(QStringLiteral("role-") + kCustom, true, [&] {
            return teamRoleTile(
                kCustom, true, [] {}, *t);
        }));
    }
    for (const QString& role : offeredTeamRoles()) {
        const auto choose = [this, role] {
            // A tap during a save must not make the sheet show a role other than the one being
            // sent. A tap on the selected role needs no refresh.
            if (!saving_ && role_ != role) {
                role_ = role;
                requestRefresh();
            }
        };
        choices.append(row(QStringLiteral("role-") + role, role_ == role,
                           [&] { return teamRoleTile(role, role_ == role, choose, *t); }));
    }
    if (error_) {
        choices.append(row(QStringLiteral("error"), *error_, [&] {
            auto* banner = new MerovinNotice(MerovinNoticeTone::error, *error_);
            banner->setObjectName(QStringLiteral("team-edit-error"));
            return banner;
        }));
    }
    QWidget* body = box(
        QStringLiteral("body"), Qt::Vertical,
        {emailField_, nameField_, box(QStringLiteral("choices"), Qt::Vertical, choices, {}, m.rowSpacing), removeLine_},
        {}, m.fieldSpacing);
    // Has to be read before showForm(), because afterwards there is a form in either case. On the
    // first pass it is false and the refit is skipped.
    const bool kept = form() != nullptr;
    showForm(teamSheetView(texts::editTeamMember(*t), body, {cancel_.data(), save_.data()}, saving_));
    if (kept) {
        refitTeamSheet(form());
    }
    // Follows showForm() because it dereferences form().
    updateButtons();
}

void TeamEditSheet::updateButtons()
{
    // An empty function takes the press handler away, so a running save can be neither repeated
    // nor left through these buttons.
    save_->setOnPressed(saving_ ? std::function<void()>() : [this] { save(); });
    save_->setBusy(saving_);
    cancel_->setOnPressed(saving_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
    remove_->setOnPressed(saving_ ? std::function<void()>()
                                  : [this] { closeMerovinSheetWith(this, TeamEditAnswer::remove); });
    form()->setBusy(saving_);
}

void TeamEditSheet::save()
{
    // The QPointer is null when the provider was destroyed while the sheet was open; the sheet
    // then stays as it is.
    if (!team_) {
        return;
    }
    saving_ = true;
    error_.reset();
    // Removes the old error and locks the buttons before the request starts.
    refreshNow();
    // The values are copied now, so the request does not depend on later changes to the sheet. A
    // name typed as "  Ann " is sent as "Ann".
    const auto send = [team = team_, id = member_.id, name = name_->text().trimmed(), active = active_,
                       permissions = editedPermissions(role_, member_.permissions)] {
        return teamWriteFailure(team->updateMember(id, name, active, permissions));
    };
    // An empty optional means success. After a failure the name, role and active state keep what
    // the user entered, so the save can be tried again.
    scope_.start(send, [this](std::optional<QString> failure) {
        if (!failure) {
            closeMerovinSheetWith(this, TeamEditAnswer::saved);
            return;
        }
        saving_ = false;
        error_ = failure;
        requestRefresh();
    });
}

QCoro::Task<std::optional<TeamEditAnswer>> showTeamEditSheet(QWidget* context, TeamProvider* team, SubAccount member)
{
    MerovinSheetOptions options;
    options.maxWidth = kTeamMetrics.sheetMaxWidth;
    // The sheet works on its own copy of the member, so edits that are cancelled never reach the
    // caller's record.
    QCoro::Task<std::optional<TeamEditAnswer>> showing = showMerovinSheet<TeamEditAnswer>(
        context, [team, member] { return new TeamEditSheet(team, member); }, options);
    std::optional<TeamEditAnswer> answer = co_await std::move(showing);
    co_return answer;
}

} // namespace merovin
