/*
 * Builds a complete page in its constructor: a bar with a back button and a title, a hairline, and
 * a scrolling column of member rows. The class keeps no fields, so the page does not follow later
 * reports. Going back runs the caller's function or, if that is empty, asks the nearest navigator
 * among the page's parents to pop it.
 */
#include "app/screens/analytics/loyalty_member_list_screen.h"

#include "app/design/theme/merovin_palette.h"
#include "app/widgets/analytics/analytics_card.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_page.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/texts/loyalty_texts.h"
#include "app/screens/analytics/loyalty_member_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace merovin {

LoyaltyMemberListScreen::LoyaltyMemberListScreen(const QString& title, const QList<LoyaltyMemberSummary>& members,
                                                 std::optional<qint64> cardSize,
                                                 std::function<void(const QString&)> openMember,
                                                 std::function<void()> back, QWidget* parent)
    : QWidget(parent)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    setObjectName(QStringLiteral("loyaltyMemberList"));
    setAutoFillBackground(true);
    // The background is painted from the Window role, which for a child widget happens only with
    // auto fill switched on.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor::fromRgba(m.background));
    setPalette(dark);
    // Lives until the constructor ends, so the rows may use the catalogue while they are built but
    // must not keep a reference to it.
    ScreenTexts texts(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(QMargins(m.screenMargin, m.listTopMargin, m.screenMargin, m.listTopMargin));
    bar->setSpacing(m.listTopMargin);
    // The arrow points to the side where the page came from, so it is mirrored for right-to-left
    // text. The direction is read once, here.
    auto* backButton = new MerovinIconButton(
        MerovinIcon::filled(layoutDirection() == Qt::RightToLeft ? QStringLiteral("chevron_right")
                                                                 : QStringLiteral("chevron_left")),
        texts::campaignBack(*texts), back ? std::move(back) : std::function<void()>([this] {
            // The nearest navigator above the page takes it off.
            for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
                // The search runs at the press and not during construction, since a page made
                // without a parent is placed under its navigator later. It stops at the first
                // match, so an outer navigator is left alone, and with no match the press does
                // nothing.
                if (auto* scope = dynamic_cast<MerovinRouteScope*>(up)) {
                    scope->maybePop();
                    return;
                }
            }
        }));
    backButton->setObjectName(QStringLiteral("memberListBack"));
    bar->addWidget(backButton);
    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("memberListTitle"));
    heading->setFont(merovinFont(MerovinFontRole::heading));
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(palette::color(palette::kWhite).name()));
    // The title takes the spare width and the button keeps its own.
    bar->addWidget(heading, 1);
    column->addLayout(bar);
    column->addWidget(analyticsHairline());

    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(QMargins(m.screenMargin, m.listTopMargin, m.screenMargin, m.listTopMargin));
    rows->setSpacing(0);
    for (int i = 0; i < members.size(); ++i) {
        // Lines go between rows, not around them: three members get two lines.
        if (i > 0) {
            rows->addWidget(analyticsHairline());
        }
        // No rank is passed, and the count is the member's total visits, not those in the report's
        // range.
        rows->addWidget(new LoyaltyMemberRow(members[i], std::nullopt, cardSize,
                                             texts::loyaltyAnalyticsVisitCount(*texts, members[i].visits),
                                             *texts.operator->(), openMember));
    }
    // The scroll area stretches the list to the height of the viewport; this takes up the surplus,
    // so a few rows stay together at the top.
    rows->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}

} // namespace merovin
