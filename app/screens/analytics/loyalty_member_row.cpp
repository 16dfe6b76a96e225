/*
 * Lays out one member as a tap target: an optional rank, the name over a detail line, and a
 * trailing text. The static helpers nameOf and detailOf work out the strings from the summary, and
 * the constructor places them and copies what the tap needs, so the summary has to live only as
 * long as the constructor runs.
 */
#include "app/screens/analytics/loyalty_member_row.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/loyalty_texts.h"
#include "app/utils/analytics/analytics_format.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace merovin {

namespace {

QLabel* line(const QString& text, MerovinFontRole role, QRgb colour)
{
    auto* label = new QLabel(text);
    label->setFont(merovinFont(role));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(colour).name()));
    // The width of the text is ignored, so a long name is cut off within its column instead of
    // pushing the trailing text out of the row.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // By default a label guesses the format, and a name such as <b>Ann</b> would be drawn as
    // markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QString LoyaltyMemberRow::nameOf(const LoyaltyMemberSummary& member, const AppLocalizations& texts)
{
    // Only a missing name is replaced; an empty one is returned as it is. The fallback uses the
    // end of the pass id, so a1b2c3d4 gives C3D4, and an id shorter than four characters is used
    // whole.
    if (member.name) {
        return *member.name;
    }
    return texts::loyaltyAnalyticsCard(texts, member.passId.right(4).toUpper());
}

std::optional<QString> LoyaltyMemberRow::detailOf(const LoyaltyMemberSummary& member, std::optional<qint64> cardSize,
                                                  const AppLocalizations& texts, const QString& locale)
{
    QStringList parts;
    // Stamps win over points: 7 stamps on a card of 10 give 7/10, and 0 stamps give 0/10. Without
    // a card size the stamps cannot be shown as progress, so points are tried instead.
    if (member.stamps && cardSize) {
        parts << QString::number(*member.stamps) + QLatin1Char('/') + QString::number(*cardSize);
    } else if (member.points) {
        parts << formatCount(*member.points, locale) + QLatin1Char(' ') + texts::points(texts).toLower();
    }
    if (member.lastVisitAt) {
        parts << texts::loyaltyAnalyticsLastVisit(texts, formatSkeleton(member.lastVisitAt->date(), "MMMd", locale));
    }
    // No value, rather than an empty string, tells the constructor to leave out the second line.
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return parts.join(QStringLiteral(" · "));
}

LoyaltyMemberRow::LoyaltyMemberRow(const LoyaltyMemberSummary& member, std::optional<int> rank,
                                   std::optional<qint64> cardSize, const QString& trailing,
                                   const AppLocalizations& texts, std::function<void(const QString&)> openMember,
                                   QWidget* parent)
    : MerovinTapTarget(parent)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    setObjectName(QStringLiteral("loyaltyMemberRow"));
    setMinimumHeight(m.memberRowMinHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(QMargins(0, m.memberRowPadding, 0, m.memberRowPadding));
    row->setSpacing(m.actionSpacing);
    if (rank) {
        auto* number = new QLabel(QString::number(*rank));
        number->setObjectName(QStringLiteral("memberRank"));
        number->setFont(merovinFont(MerovinFontRole::caption, true));
        number->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(m.muted).name()));
        // One width for all ranks keeps the names aligned whether the rank is 9 or 10.
        number->setFixedWidth(m.rankWidth);
        row->addWidget(number);
    }
    auto* texts2 = new QVBoxLayout;
    texts2->setSpacing(0);
    const QString name = nameOf(member, texts);
    QLabel* title = line(name, MerovinFontRole::bodyStrong, palette::kWhite);
    title->setObjectName(QStringLiteral("memberName"));
    texts2->addWidget(title);
    const QString tag = texts::localeName(texts);
    const std::optional<QString> detail = detailOf(member, cardSize, texts, tag);
    if (detail) {
        QLabel* second = line(*detail, MerovinFontRole::caption, m.muted);
        second->setObjectName(QStringLiteral("memberDetail"));
        texts2->addWidget(second);
    }
    row->addLayout(texts2, 1);
    QLabel* end = line(trailing, MerovinFontRole::captionStrong, m.light);
    // Undoes the ignored width from line(), so the trailing text claims the room it needs and the
    // name gets the rest.
    end->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row->addWidget(end);
    setAccessibleName(name);
    // Without an id or a function to call, the row gets no tap action and no press fill. The id is
    // copied because `member` is a reference that may be gone by the time of the tap.
    if (member.memberId && openMember) {
        const QString id = *member.memberId;
        setPressFill(QColor::fromRgba(m.hairline));
        setRadius(m.actionRadius);
        setOnTap([openMember, id] { openMember(id); });
    }
}

} // namespace merovin
