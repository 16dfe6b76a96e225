/*
 * Draws the controls for a social source: a large connect button, a round avatar and a row for an
 * existing connection. Each takes its source and state when constructed and has no setter here, so
 * a change of state means a new control. The button and the avatar paint themselves and share
 * glyphOf() for the icon, while the row is put together from ordinary widgets. What the row says
 * and does comes from the meta_connect rules, fed with the connection and the callbacks the caller
 * supplied.
 */
#include "app/screens/template_designer/ai/designer_connect_controls.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/ai_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/template_designer/ai/designer_ai_metrics.h"
#include "app/widgets/ai_connect/meta_connect_rules.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace merovin {

namespace {

inline constexpr QRgb kFacebookBlue = 0xFF1877F2;
inline constexpr QRgb kInstagramFill = palette::kLine;
inline constexpr QRgb kInstagramBorder = palette::kStrongLine;
inline constexpr QRgb kInstagramHover = palette::kSecondary;

// Anything other than Facebook gets the camera, the website source included.
MerovinIcon glyphOf(AiDraftSource source)
{
    return source == AiDraftSource::facebook ? MerovinIcon::rounded("groups") : MerovinIcon::rounded("photo_camera");
}

} // namespace

DesignerMetaButton::DesignerMetaButton(AiDraftSource source, QString label, bool busy, std::function<void()> onPressed,
                                       QWidget* parent)
    : QAbstractButton(parent), source_(source), busy_(busy)
{
    setText(std::move(label));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Has Qt repaint the button when the pointer enters or leaves; paintEvent() relies on that for
    // the hover border.
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(kDesignerAiMetrics.metaButtonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this, onPressed = std::move(onPressed)] {
        // A busy button is not disabled: it keeps its look and can hold the focus, but its clicks
        // are dropped here.
        if (!busy_ && onPressed) {
            onPressed();
        }
    });
    if (busy_) {
        const int size =
            source_ == AiDraftSource::facebook ? kDesignerAiMetrics.facebookGlyph : kDesignerAiMetrics.instagramGlyph;
        auto* spinner = new MerovinSpinner(size, palette::color(palette::kWhite), 2, this);
        spinner->setObjectName(QStringLiteral("ai-connect-busy"));
        // Centred by the fixed button height: (44 - 20) / 2 = 12 from the top for Facebook, (44 -
        // 22) / 2 = 11 for Instagram. Unlike the painted glyph it sits at the left edge, not next
        // to the label.
        spinner->move(kDesignerAiMetrics.gap, (kDesignerAiMetrics.metaButtonHeight - size) / 2);
    }
}

// Adds 3 * 24 = 72 to the label's width. Icon and small gap take 28 or 30 of that, and the rest is
// room at the sides.
QSize DesignerMetaButton::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + kDesignerAiMetrics.sectionGap * 3,
            kDesignerAiMetrics.metaButtonHeight};
}

void DesignerMetaButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool facebook = source_ == AiDraftSource::facebook;
    QColor fill = palette::color(facebook ? kFacebookBlue : kInstagramFill);
    QColor border = facebook ? fill : palette::color(underMouse() ? kInstagramHover : kInstagramBorder);
    // Comes after the hover choice, so the focus border wins for both sources.
    if (hasFocus()) {
        border = palette::color(palette::kWhite);
    }
    // A one-pixel pen is centred on its path, so the half-pixel inset puts the line on whole
    // pixels and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, kDesignerAiMetrics.border));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, kDesignerAiMetrics.cornerRadius, kDesignerAiMetrics.cornerRadius);
    const int glyph = facebook ? kDesignerAiMetrics.facebookGlyph : kDesignerAiMetrics.instagramGlyph;
    const QFont font = merovinFont(MerovinFontRole::bodyStrong);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text());
    // Icon, gap and label are centred as one group. At width 300 with a label of 122, Facebook's
    // total is 20 + 8 + 122 = 150, so the icon starts at 75 and the label at 103. The icon's place
    // is counted while busy too, so the label does not shift.
    const int total = glyph + kDesignerAiMetrics.smallGap + textWidth;
    const int left = (width() - total) / 2;
    if (!busy_) {
        painter.drawPixmap(
            left, (height() - glyph) / 2,
            merovinIconPixmap(glyphOf(source_), glyph, palette::color(palette::kWhite), devicePixelRatioF()));
    }
    painter.setFont(font);
    painter.setPen(palette::color(palette::kWhite));
    // The spare pixel keeps rounding in the measured width from clipping the last letter.
    painter.drawText(QRect(left + glyph + kDesignerAiMetrics.smallGap, 0, textWidth + 1, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

DesignerAvatar::DesignerAvatar(AiDraftSource source, QWidget* parent) : QWidget(parent), source_(source)
{
    setFixedSize(kDesignerAiMetrics.avatar, kDesignerAiMetrics.avatar);
}

QSize DesignerAvatar::sizeHint() const
{
    return {kDesignerAiMetrics.avatar, kDesignerAiMetrics.avatar};
}

// Paints a disc with the source's glyph in the middle, (36 - 18) / 2 = 9 from each edge. It knows
// the source alone, so an account's own picture is not drawn here.
void DesignerAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::color(palette::kLine));
    painter.drawEllipse(rect());
    const int glyph = kDesignerAiMetrics.avatarGlyph;
    painter.drawPixmap(
        (width() - glyph) / 2, (height() - glyph) / 2,
        merovinIconPixmap(glyphOf(source_), glyph, palette::color(palette::kLight), devicePixelRatioF()));
}

DesignerConnectionRow::DesignerConnectionRow(AiDraftSource source, MetaConnection connection, bool busy,
                                             Actions actions, QWidget* parent)
    : QWidget(parent)
{
    const ScreenTexts texts(this);
    // A QWidget subclass needs this for the border from its style sheet to be painted.
    setAttribute(Qt::WA_StyledBackground);
    // Must come before the style sheet, which uses the object name as its selector.
    setObjectName(QStringLiteral("ai-connection-") + aiDraftSourceName(source));
    setStyleSheet(QStringLiteral("#%1{border:1px solid %2;border-radius:%3px;}")
                      .arg(objectName(), palette::color(palette::kLine).name())
                      .arg(kDesignerAiMetrics.cornerRadius));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kDesignerAiMetrics.boxPadding);
    row->setSpacing(kDesignerAiMetrics.gap);
    row->addWidget(new DesignerAvatar(source));
    auto* words = new QVBoxLayout();
    words->setSpacing(0);
    const QString title =
        source == AiDraftSource::instagram ? texts::aiInstagram(*texts) : texts::wizardAiFacebookPage(*texts);
    words->addWidget(
        new MerovinText(title, merovinFont(MerovinFontRole::bodyStrong), palette::color(palette::kWhite), 1));
    subtitle_ = meta_connect::subtitle(*texts.operator->(), connection, true);
    auto* under = new MerovinText(subtitle_, merovinFont(MerovinFontRole::caption),
                                  palette::color(connection.expired ? palette::kWarning : palette::kSecondary), 1);
    under->setObjectName(QStringLiteral("ai-connection-subtitle"));
    words->addWidget(under);
    row->addLayout(words, 1);
    // A busy row ends with the spinner and has no button, so action_ is not assigned on this path.
    if (busy) {
        row->addWidget(new MerovinSpinner(kDesignerAiMetrics.smallSpinner, palette::color(palette::kAccent)));
        return;
    }
    // Whether choosePage is set tells the rules if picking a page is possible for this row. busy
    // is false by this point.
    const meta_connect::RowAction chosen =
        meta_connect::action(connection, busy, static_cast<bool>(actions.choosePage));
    // Settled once for the connection as given; the button keeps this callback for as long as the
    // row exists.
    const std::function<void()> run = meta_connect::runFor(chosen, actions.connect, actions.choosePage, actions.use);
    const QString label = meta_connect::actionLabel(*texts.operator->(), connection);
    // A usable connection gets the default button style, any other the secondary one.
    auto* button =
        meta_connect::usable(connection) ? new MerovinButton(label, run) : MerovinButton::secondary(label, run);
    button->setObjectName(QStringLiteral("ai-connection-action"));
    action_ = button;
    row->addWidget(button);
}

} // namespace merovin
