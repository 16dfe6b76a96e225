/*
 * Builds the passes section of a member: a header with an optional add button, and below it a
 * loader, a short text or one card per pass. passCard() decides whether a pass is shown as a
 * loyalty or a membership card, works out its badge, title and subtitle, and leaves the common
 * layout to card(). Actions flow the other way: the buttons and menu entries call the callbacks in
 * CompactPassesActions with a copy of the pass. Nothing here updates a card in place, so new data
 * needs a newly built section.
 */
#include "app/screens/members/compact/compact_pass_cards.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_menu_style.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_menu_placement.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/freeze_texts.h"
#include "app/l10n/texts/membership_texts.h"
#include "app/l10n/texts/no_texts.h"
#include "app/l10n/texts/scan_texts.h"
#include "app/l10n/texts/stamp_texts.h"
#include "app/l10n/texts/update_texts.h"
#include "app/models/member_record.h"
#include "app/screens/members/compact/compact_member_metrics.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace merovin {

namespace {

// These keys end up in the object names of the menu entries, so they do not depend on the
// language: updateStamps gives "compact-pass-menu-update_stamps". The switch has no default, which
// lets a compiler that checks enum switches point out a new action.
QString actionKey(CompactPassAction action)
{
    switch (action) {
    case CompactPassAction::renew:
        return QStringLiteral("renew");
    case CompactPassAction::resend:
        return QStringLiteral("resend");
    case CompactPassAction::freeze:
        return QStringLiteral("freeze");
    case CompactPassAction::unfreeze:
        return QStringLiteral("unfreeze");
    case CompactPassAction::invalidate:
        return QStringLiteral("invalidate");
    case CompactPassAction::validate:
        return QStringLiteral("validate");
    case CompactPassAction::updateStamps:
        return QStringLiteral("update_stamps");
    case CompactPassAction::updatePoints:
        return QStringLiteral("update_points");
    }
    return {};
}

// Must gain a case along with actionKey() when an action is added; otherwise its menu entry would
// have an empty label.
QString actionLabel(CompactPassAction action, const AppLocalizations& texts)
{
    switch (action) {
    case CompactPassAction::renew:
        return texts::renew(texts);
    case CompactPassAction::resend:
        return texts::resend(texts);
    case CompactPassAction::freeze:
        return texts::freeze(texts);
    case CompactPassAction::unfreeze:
        return texts::unfreeze(texts);
    case CompactPassAction::invalidate:
        return texts::invalidate(texts);
    case CompactPassAction::validate:
        return texts::validate(texts);
    case CompactPassAction::updateStamps:
        return texts::updateStamps(texts);
    case CompactPassAction::updatePoints:
        return texts::updatePoints(texts);
    }
    return {};
}

// Only frozenUntil, expiredOn and expiresOn use the date; the other two ignore it, so it may be
// empty for them.
QString lineText(CompactPassLine line, const QString& date, const AppLocalizations& texts)
{
    switch (line) {
    case CompactPassLine::frozenUntil:
        return texts::frozenUntilDate(texts, date);
    case CompactPassLine::expired:
        return texts::expired(texts);
    case CompactPassLine::expiredOn:
        return texts::expiredOn(texts, date);
    case CompactPassLine::noExpiry:
        return texts::noExpiry(texts);
    case CompactPassLine::expiresOn:
        return texts::expiresOn(texts, date);
    }
    return {};
}

// Every status other than valid, expired and frozen gets the cross, including any that is added
// later.
MerovinIcon statusIcon(MerovinStatus status)
{
    switch (status) {
    case MerovinStatus::valid:
        return MerovinIcon::filled(QStringLiteral("check"));
    case MerovinStatus::expired:
        return MerovinIcon::filled(QStringLiteral("schedule"));
    case MerovinStatus::frozen:
        return MerovinIcon::filled(QStringLiteral("ac_unit"));
    default:
        return MerovinIcon::filled(QStringLiteral("close"));
    }
}

// Expects items already reduced to what the user's rights allow; here entries are only greyed out,
// not removed. With no items the button is still created but hidden.
QWidget* menuButton(const QString& passId, const QList<CompactPassAction>& items, const CompactPassesView& view,
                    const firestore::Map& pass, const CompactPassesActions& actions, const AppLocalizations& texts)
{
    auto* more = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("more_vert")), texts::moreActions(texts), {});
    more->setObjectName(QStringLiteral("pass-menu-") + passId);
    more->setVisible(!items.isEmpty());
    // The press handler needs the button itself as the menu's parent and anchor, so the button is
    // created with an empty handler and the real one is set below, through a guarded pointer.
    QPointer<MerovinIconButton> button(more);
    const auto onItem = actions.menu;
    const AppLocalizations* catalogue = &texts;
    // The flags are copied because the handler runs later, when the view passed by reference may
    // no longer exist. They show the state at build time, so a template that loads afterwards
    // needs a rebuilt card to enable Renew.
    const bool templateLoaded = view.templateLoaded;
    const bool loyaltySheets = view.loyaltySheets;
    more->setOnPressed([button, items, templateLoaded, loyaltySheets, pass, onItem, catalogue] {
        if (!button) {
            return;
        }
        auto* menu = new QMenu(button);
        applyMerovinMenuStyle(menu);
        menu->setObjectName(QStringLiteral("compact-pass-menu"));
        // Each press makes a new menu. Without this attribute the closed ones would pile up as
        // children of the button until the button itself goes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const CompactPassAction item : items) {
            QAction* entry = menu->addAction(actionLabel(item, *catalogue));
            entry->setObjectName(QStringLiteral("compact-pass-menu-") + actionKey(item));
            const bool loyalty = item == CompactPassAction::updateStamps || item == CompactPassAction::updatePoints;
            // Renew needs the loaded template and the two loyalty updates need their sheets; other
            // actions are always enabled. With both flags false, Renew fails the first part and
            // updateStamps the second, while Freeze passes both.
            entry->setEnabled((item != CompactPassAction::renew || templateLoaded) && (!loyalty || loyaltySheets));
            QObject::connect(entry, &QAction::triggered, menu, [onItem, item, pass] {
                // An unset callback is allowed; choosing the entry then does nothing.
                if (onItem) {
                    onItem(item, pass);
                }
            });
        }
        // The offset is the button's lower left corner, so the menu is anchored below the button
        // and does not cover it.
        popupMerovinMenu(menu, button, QPoint(0, button->height()));
    });
    return more;
}

// The shared layout of both kinds of card: badge, then title over subtitle, then the trailing
// buttons. The row takes over the badge and the buttons as its children. The pass id only goes
// into the object names.
QWidget* card(const QString& passId, QWidget* badge, const QString& title, const QString& subtitle,
              QList<QWidget*> trailing)
{
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("pass-card-") + passId);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(QMargins(0, m.gap, 0, m.gap));
    layout->setSpacing(m.padding);
    layout->addWidget(badge);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    auto* heading = new MerovinText(title, merovinFont(MerovinFontRole::leadStrong), palette::color(palette::kWhite));
    heading->setObjectName(QStringLiteral("pass-card-title-") + passId);
    texts->addWidget(heading);
    // An empty subtitle gets no label at all, so the title stands alone without a blank line below
    // it.
    if (!subtitle.isEmpty()) {
        auto* below =
            new MerovinText(subtitle, merovinFont(MerovinFontRole::label), palette::color(palette::kSecondary), 2);
        below->setObjectName(QStringLiteral("pass-card-subtitle-") + passId);
        texts->addWidget(below);
    }
    // The texts take all the spare width, which keeps the buttons at the right edge whatever the
    // length of the title.
    layout->addLayout(texts, 1);
    for (QWidget* widget : trailing) {
        layout->addWidget(widget);
    }
    return row;
}

// Both branches use the same day and zone, so the cards agree on what today is. The trailing list
// is filled in display order, with the QR button before the menu.
QWidget* passCard(const firestore::Map& pass, const CompactPassesView& view, const CompactPassesActions& actions,
                  const AppLocalizations& texts)
{
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    const QString passId = recordText(pass, "id").value_or(QString());
    const LocalZone& zone = LocalZone::current();
    // Taken from the system clock when the card is built; a card left open past midnight keeps the
    // old day until it is rebuilt.
    const QDate today = zone.calendarDay(QDateTime::currentMSecsSinceEpoch());
    QList<QWidget*> trailing;
    // A pass without an id gets no QR button, but its card and menu are still built.
    if (!passId.isEmpty()) {
        const auto showQr = actions.qr;
        auto* qr = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("qr_code_2")),
                                         texts::scanToAddToWallet(texts), [showQr, pass] {
                                             if (showQr) {
                                                 showQr(pass);
                                             }
                                         });
        qr->setObjectName(QStringLiteral("pass-qr-") + passId);
        trailing << qr;
    }
    if (isLoyaltyPass(pass, view.loyaltyTemplate)) {
        const CompactLoyaltyCard shown = compactLoyaltyCardOf(pass, view.countsStamps, view.stampCount, today, zone);
        // A stamp card with 7 of 10 collected reads "7 / 10" and the word for stamps; a points
        // card with the balance 120 reads "120" and the word for points.
        const QString title =
            shown.stamps ? QStringLiteral("%1 / %2 %3").arg(shown.collected).arg(shown.total).arg(texts::stamps(texts))
                         : shown.balance + QLatin1Char(' ') + texts::points(texts);
        // Validity is tested first, so a full card that is no longer valid shows the error colour
        // and not the success one.
        const QColor colour = !shown.valid     ? palette::color(palette::kError)
                              : shown.complete ? palette::color(palette::kSuccess)
                                               : palette::color(palette::kAccent);
        auto* badge = new MerovinEventBadge(
            MerovinIcon::filled(shown.valid ? QStringLiteral("loyalty") : QStringLiteral("block")), colour, {});
        trailing << menuButton(passId, view.rights.allowedOf(compactLoyaltyMenu(pass, view.countsStamps)), view, pass,
                               actions, texts);
        // The line is optional for loyalty cards; without one the subtitle stays empty and card()
        // leaves it out.
        const QString subtitle = shown.line ? lineText(*shown.line, shown.lineDate, texts) : QString();
        return card(passId, badge, title, subtitle, trailing);
    }
    const CompactPassCard shown = compactPassCardOf(pass, today, zone);
    QString subtitle = lineText(shown.line, shown.lineDate, texts);
    // Where arrivals are known they go on a second line, below the expiry or freeze text.
    if (shown.arrivals) {
        subtitle += QLatin1Char('\n') + texts::arrivalsCount(texts, shown.arrivals->first, shown.arrivals->second);
    }
    auto* badge = new MerovinEventBadge(statusIcon(shown.status), merovinStatusColor(shown.status), {});
    badge->setObjectName(QStringLiteral("pass-status-") + passId);
    // The menu depends on the frozen state worked out above, so the card data has to be computed
    // before it.
    trailing << menuButton(passId, view.rights.allowedOf(compactMembershipMenu(pass, shown.frozen)), view, pass,
                           actions, texts);
    Q_UNUSED(m);
    // A pass without a title of its own is headed with the general word for a membership.
    return card(passId, badge, shown.title.isEmpty() ? texts::membership(texts) : shown.title, subtitle, trailing);
}

} // namespace

// trailing may be null for a header without a button; otherwise the header becomes its parent. The
// title takes the spare width, so trailing stands at the right edge.
QWidget* compactSectionHeader(const MerovinIcon& icon, const QString& title, QWidget* trailing)
{
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    auto* header = new QWidget();
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(m.gap);
    layout->addWidget(new MerovinIconView(icon, m.badgeIcon, palette::color(palette::kAccent)));
    layout->addWidget(
        new MerovinText(title, merovinFont(MerovinFontRole::subtitleBold), palette::color(palette::kWhite)), 1);
    if (trailing != nullptr) {
        layout->addWidget(trailing);
    }
    return header;
}

QWidget* buildCompactPassesSection(const CompactPassesView& view, const CompactPassesActions& actions)
{
    const ScreenTexts texts(nullptr);
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    auto* section = new QWidget();
    section->setObjectName(QStringLiteral("member-passes"));
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(m.gap);
    const auto add = actions.add;
    MerovinIconButton* addButton = nullptr;
    // Without the right to create passes the button is not made at all, and the null pointer tells
    // the header to leave the place out.
    if (view.rights.createPass) {
        addButton = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("add")), texts::passes(*texts), [add] {
            if (add) {
                add();
            }
        });
        addButton->setObjectName(QStringLiteral("member-add-pass"));
    }
    layout->addWidget(compactSectionHeader(MerovinIcon::filled(QStringLiteral("confirmation_number")),
                                           texts::passes(*texts), addButton));
    // The loader appears only while there is nothing to show yet. If two passes are present during
    // a reload, their cards stay visible and no loader is added.
    if (view.loading && view.passes.empty()) {
        layout->addWidget(new MerovinLoader(m.sectionLoader), 0, Qt::AlignCenter);
    } else if (view.passes.empty()) {
        auto* empty = new MerovinText(texts::noPasses(*texts), merovinFont(MerovinFontRole::body),
                                      palette::color(palette::kSecondary));
        empty->setObjectName(QStringLiteral("member-no-passes"));
        layout->addWidget(empty);
    } else {
        // The cards keep the order of the view; any sorting has to be done before it gets here.
        for (const firestore::Map& pass : view.passes) {
            layout->addWidget(passCard(pass, view, actions, *texts.operator->()));
        }
    }
    return section;
}

} // namespace merovin
