/*
 * Builds the list of accounts to switch between and the settings row that leads to it. Both ask
 * currentAccountIdOf which account is current and take ids and names from the user data provider
 * when they are constructed. A tap on an option closes the sheet with that option's id, while the
 * row hands its tap to the callback it was given. Neither performs the switch itself.
 */
#include "app/widgets/account/account_switcher_sheet.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/providers/user_data_provider.h"
#include "app/widgets/account/account_avatar.h"
#include "app/widgets/account/account_rules.h"
#include "app/widgets/account/account_switch.h"
#include "app/widgets/account/account_widget_metrics.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace merovin {

AccountOption::AccountOption(const QString& name, bool current, std::function<void()> onTap, QWidget* parent)
    : MerovinTapTarget(parent), current_(current)
{
    setOnTap(std::move(onTap));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kAccountWidgetMetrics.optionPadding);
    row->setSpacing(kAccountWidgetMetrics.optionGap);
    // Created without a parent: adding it to the layout installed on this widget makes it a child,
    // which Qt deletes together with the option.
    row->addWidget(new AccountAvatar(QString(), accountInitial(name), 18));
    auto* label = new MerovinText(
        name, current ? merovinFont(MerovinFontRole::subtitleBold) : merovinFont(kAccountOptionNameFont),
        palette::color(palette::kWhite));
    label->setObjectName(QStringLiteral("account-option-name"));
    row->addWidget(label, 1);
    if (current) {
        row->addWidget(
            new MerovinIconView(MerovinIcon::filled(QStringLiteral("check")), 24, palette::color(palette::kAccent)));
    }
}

AccountSwitcherSheet::AccountSwitcherSheet(QPointer<UserDataProvider> provider, QWidget* parent)
    : SheetBase(parent), provider_(std::move(provider))
{
    setObjectName(QStringLiteral("account-switcher-sheet"));
    // Stays in the constructor body, after the initializer list has set provider_, which building
    // the frame reads.
    refreshNow();
}

void AccountSwitcherSheet::refresh()
{
    // The accounts are read once, as the sheet opens.
    showRows({row(QStringLiteral("frame"), true, [this] { return buildFrame(); })});
}

QWidget* AccountSwitcherSheet::buildFrame()
{
    const QPointer<UserDataProvider>& provider = provider_;
    auto* list = new QWidget();
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(kAccountWidgetMetrics.sheetListPadding);
    column->setSpacing(0);
    // Read once before the loop, so each option is compared with the same id. When it is empty no
    // id equals it, and the list shows neither a bold name nor a check.
    const std::optional<QString> current = currentAccountIdOf(provider);
    // Without a provider the sheet still opens, with an empty list.
    if (provider) {
        for (const QString& id : provider->switchableAccountIds()) {
            auto* option = new AccountOption(provider->accountName(id), id == current,
                                             [this, id] { closeMerovinSheetWith<QString>(this, id); });
            option->setObjectName(QStringLiteral("account-option-") + id);
            column->addWidget(option);
        }
    }
    return new MerovinSheetChrome(list);
}

AccountSwitcherRow::AccountSwitcherRow(QPointer<UserDataProvider> provider, std::function<void()> onTap,
                                       QWidget* parent)
    : MerovinTapTarget(parent)
{
    setObjectName(QStringLiteral("account-switcher-row"));
    const std::optional<QString> current = currentAccountIdOf(provider);
    // The order matters: the provider is tested before it is dereferenced, and shown_ being true
    // also guarantees that *current below holds a value. One switchable account gives size 1, so
    // the row stays hidden; two show it.
    shown_ = provider && current && provider->switchableAccountIds().size() >= 2;
    auto* row = new QHBoxLayout(this);
    if (!shown_) {
        // The hidden row remains a widget in its parent's layout but takes no height, and it
        // returns before a tap handler is set.
        row->setContentsMargins(0, 0, 0, 0);
        setFixedHeight(0);
        return;
    }
    setOnTap(std::move(onTap));
    row->setContentsMargins(kAccountWidgetMetrics.switcherRowPadding);
    row->setSpacing(kAccountWidgetMetrics.switcherRowGap);
    const QString name = provider->accountName(*current);
    row->addWidget(new AccountAvatar(QString(), accountInitial(name), 18));
    auto* label = new MerovinText(name, merovinFont(MerovinFontRole::subtitle), palette::color(palette::kWhite));
    label->setObjectName(QStringLiteral("account-switcher-name"));
    row->addWidget(label, 1);
    row->addWidget(new MerovinIconView(MerovinIcon::outlined(QStringLiteral("swap_horiz")), 24,
                                       palette::color(palette::kSecondary)));
}

void AccountSwitcherRow::paintEvent(QPaintEvent* event)
{
    // The base paints first so that the separator along the top edge lies over its drawing.
    MerovinTapTarget::paintEvent(event);
    if (!shown_) {
        return;
    }
    QPainter painter(this);
    painter.setPen(palette::color(palette::kLine));
    painter.drawLine(0, 0, width(), 0);
}

} // namespace merovin
