/*
 * Turns role strings into localized names and descriptions, and builds the widgets the team sheets
 * share: the selectable role card, the section label and the scrolling form view. The card takes
 * both of its texts from the two lookups here, so a new role needs a branch in each of them. Apart
 * from one constant list of roles, no state is kept between calls.
 */
#include "app/screens/team/team_role_tile.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/team_metrics.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/role_texts.h"

#include <QScrollArea>

namespace merovin {

QString teamRoleName(const QString& role, const AppLocalizations& texts)
{
    if (role == QLatin1String("ADMIN")) {
        return texts::roleAdmin(texts);
    }
    if (role == QLatin1String("EDITOR")) {
        return texts::roleEditor(texts);
    }
    if (role == QLatin1String("VIEWER")) {
        return texts::roleViewer(texts);
    }
    if (role == QLatin1String("TEMPLATE_MANAGER")) {
        return texts::roleTemplateManager(texts);
    }
    // "CUSTOM" has no branch of its own and lands here with empty and unknown strings; the
    // comparisons are exact, so "admin" reads as custom too.
    return texts::roleCustom(texts);
}

QString teamRoleDescription(const QString& role, const AppLocalizations& texts)
{
    if (role == QLatin1String("ADMIN")) {
        return texts::roleAdminDesc(texts);
    }
    if (role == QLatin1String("EDITOR")) {
        return texts::roleEditorDesc(texts);
    }
    if (role == QLatin1String("VIEWER")) {
        return texts::roleViewerDesc(texts);
    }
    if (role == QLatin1String("TEMPLATE_MANAGER")) {
        return texts::roleTemplateManagerDesc(texts);
    }
    // The branches have to cover the same roles as teamRoleName(), or a card would pair a role's
    // name with the custom description.
    return texts::roleCustomDesc(texts);
}

QWidget* teamRoleTile(const QString& role, bool selected, std::function<void()> onTap, const AppLocalizations& texts)
{
    MerovinSelectCardData data;
    data.title = teamRoleName(role, texts);
    data.subtitle = teamRoleDescription(role, texts);
    data.subtitleMaxLines = kTeamMetrics.descriptionLines;
    data.selected = selected;
    data.radio = true;
    data.onTap = std::move(onTap);
    auto* card = new MerovinSelectCard(data);
    card->setObjectName(QStringLiteral("team-role-") + role);
    return card;
}

const QStringList& offeredTeamRoles()
{
    // Built on the first call and returned by reference afterwards. "CUSTOM" is left out: the
    // lookups can name it, but it is not among the choices.
    static const QStringList roles = {QStringLiteral("ADMIN"), QStringLiteral("EDITOR"), QStringLiteral("VIEWER"),
                                      QStringLiteral("TEMPLATE_MANAGER")};
    return roles;
}

QWidget* teamSheetLabel(const QString& text)
{
    return new MerovinText(text, merovinFont(MerovinFontRole::labelStrong), palette::color(palette::kSecondary));
}

SheetFormView teamSheetView(const QString& title, QWidget* body, const QList<QWidget*>& actions, bool busy)
{
    SheetFormView view;
    view.title = title;
    view.rows = {body};
    view.actions = actions;
    view.scrollable = true;
    view.maxWidth = kTeamMetrics.sheetMaxWidth;
    view.busy = busy;
    return view;
}

// A null form, or one without a scroll area in it, is left alone.
void refitTeamSheet(MerovinFormSheet* form)
{
    // The scrolling body sizes itself by its content only when asked again.
    if (auto* scroll = form != nullptr ? form->findChild<QScrollArea*>() : nullptr) {
        scroll->updateGeometry();
    }
}

} // namespace merovin
