/*
 * Builds the widgets through which a social source is connected or shown: a painted connect
 * button, a round avatar, an avatar with a name, and a row for one connection. The source picks
 * the glyph, the colours and the object names. The row takes its texts and its tap behaviour from
 * the meta_connect rules, worked out once in its constructor, so a changed connection or busy
 * state needs a new widget. Two things happen later: an avatar swaps its initial for a picture
 * once one has loaded, and the button places its spinner while painting.
 */
#include "app/screens/mobile/template_wizard/ai/compact_connect_controls.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/continue_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_metrics.h"
#include "app/widgets/ai_connect/meta_connect_rules.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Any source other than facebook gets the camera, so a further source would show it too until it
// has a branch here.
MerovinIcon glyphOf(AiDraftSource source)
{
    return source == AiDraftSource::facebook ? MerovinIcon::rounded(QStringLiteral("groups"))
                                             : MerovinIcon::rounded(QStringLiteral("photo_camera"));
}

// The side of the square that holds the glyph. The spinner is made with the same size, so the
// label stays put whether or not the button is busy.
int glyphSize(AiDraftSource source)
{
    return source == AiDraftSource::facebook ? kWizardAiMetrics.facebookGlyph : kWizardAiMetrics.instagramGlyph;
}

// The Facebook mark: a white "f".
void paintFacebookGlyph(QPainter& painter, const QRectF& box)
{
    QFont font = merovinFont(kWizardFacebookGlyphFont, box.height());
    painter.setFont(font);
    painter.setPen(palette::color(palette::kWhite));
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("f"));
}

} // namespace

// Source, label and busy state are fixed here for the button's life.
MetaConnectButton::MetaConnectButton(AiDraftSource source, bool busy, std::function<void()> onPressed, QWidget* parent)
    : MerovinTapTarget(parent), source_(source), busy_(busy)
{
    const ScreenTexts texts(this);
    label_ =
        source == AiDraftSource::facebook ? texts::continueWithFacebook(*texts) : texts::continueWithInstagram(*texts);
    setObjectName(QStringLiteral("ai-connect-") + aiDraftSourceName(source));
    setAccessibleName(label_);
    setRadius(kWizardAiMetrics.connectRadius);
    const bool facebook = source == AiDraftSource::facebook;
    setFill(palette::color(facebook ? wizard_ai_colors::kFacebookBlue : wizard_ai_colors::kInstagramFill));
    if (!facebook) {
        setBorder(palette::color(wizard_ai_colors::kInstagramBorder), kWizardAiMetrics.border);
    }
    // Equal minimum and maximum pin the height, whatever the layout offers; the width is free to
    // grow.
    setMinimumHeight(kWizardAiMetrics.buttonHeight);
    setMaximumHeight(kWizardAiMetrics.buttonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The busy check makes a press during an attempt do nothing, and the second check is needed
    // because calling an empty std::function throws.
    setOnTap([this, onPressed = std::move(onPressed)] {
        if (!busy_ && onPressed) {
            onPressed();
        }
    });
    // The spinner is a child widget found again by its object name in paintEvent, so the two names
    // must stay the same.
    if (busy_) {
        const int size = glyphSize(source_);
        auto* spinner = new MerovinSpinner(size, palette::color(palette::kWhite), 2, this);
        spinner->setObjectName(QStringLiteral("ai-connect-busy"));
        spinner->hide(); // placed once the width is known
    }
}

// Measures the label at its full font size, so the hint is the width at which no shrinking is
// needed. A narrower button is dealt with in paintEvent.
QSize MetaConnectButton::sizeHint() const
{
    return {QFontMetrics(merovinFont(MerovinFontRole::bodyStrong)).horizontalAdvance(label_) +
                kWizardAiMetrics.sectionGap * 3,
            kWizardAiMetrics.buttonHeight};
}

// Centres glyph, gap and label as one group. For example, with a width of 300, a glyph of 20, a
// small gap of 8 and a gap of 12, the room is 300 - 20 - 8 - 24 = 248. A label 150 wide makes a
// group of 178, which starts at 61, with the text at 89.
void MetaConnectButton::paintEvent(QPaintEvent* event)
{
    MerovinTapTarget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int glyph = glyphSize(source_);
    QFont font = merovinFont(MerovinFontRole::bodyStrong);
    const int room = width() - glyph - kWizardAiMetrics.smallGap - kWizardAiMetrics.gap * 2;
    // One line that shrinks to fit a narrow button.
    while (QFontMetrics(font).horizontalAdvance(label_) > room &&
           font.pixelSize() > kWizardAiMetrics.connectTextMinimum) {
        // One pixel less per turn; the loop ends when the label fits or the minimum size is
        // reached, whichever comes first.
        font.setPixelSize(font.pixelSize() - 1);
    }
    // At the minimum size the label can still be too wide, so its box is capped to the room and
    // the rest is cut. On a very narrow button the room is negative, and the inner max turns that
    // into a width of 0.
    const int textWidth = std::min(QFontMetrics(font).horizontalAdvance(label_), std::max(0, room));
    const int total = glyph + kWizardAiMetrics.smallGap + textWidth;
    const int left = (width() - total) / 2;
    const QRectF glyphBox(left, (height() - glyph) / 2.0, glyph, glyph);
    // The glyph box depends on the current width, so the spinner is placed at each paint and
    // follows a resize. A repeat at the same width moves it nowhere.
    if (auto* spinner = findChild<MerovinSpinner*>(QStringLiteral("ai-connect-busy"))) {
        spinner->move(glyphBox.topLeft().toPoint());
        spinner->show();
    } else if (source_ == AiDraftSource::facebook) {
        paintFacebookGlyph(painter, glyphBox);
    } else {
        paintMerovinIcon(painter, glyphBox, glyphOf(source_), palette::color(palette::kWhite));
    }
    painter.setFont(font);
    painter.setPen(palette::color(palette::kWhite));
    // The extra pixel leaves slack beyond the measured width, as text drawn into a rectangle is
    // clipped to it.
    painter.drawText(QRect(left + glyph + kWizardAiMetrics.smallGap, 0, textWidth + 1, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, label_);
}

// The name serves only for the initial, which is ready at once. Without an address or a fetch
// function no task is started and the initial is final.
SocialAccountAvatar::SocialAccountAvatar(QString pictureUrl, QString name, int size, AvatarFetch fetch, QWidget* parent)
    : QWidget(parent), initial_(meta_connect::initialOf(name))
{
    setFixedSize(size, size);
    if (pictureUrl.isEmpty() || !fetch) {
        return;
    }
    // The fetch captures copies and not the widget; members are touched only in the second
    // callback, which gets the bytes.
    scope_.start(
        [fetch, pictureUrl]() -> QCoro::Task<QByteArray> {
            try {
                QByteArray bytes = co_await fetch(pictureUrl);
                co_return bytes;
            } catch (const std::exception&) {
                co_return QByteArray(); // the initial stays
            }
        },
        [this](const QByteArray& bytes) {
            const QImage image = QImage::fromData(bytes);
            // Empty bytes from a failed fetch and bytes that are no readable image both give a
            // null image, so this one check covers both and leaves the initial in place.
            if (!image.isNull()) {
                picture_ = image;
                update();
            }
        });
}

void SocialAccountAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    if (!picture_.isNull()) {
        painter.setClipPath(circle);
        // The picture is scaled to cover the circle and centred, and the clip cuts what hangs
        // over. A 200 by 100 picture in a 40 by 40 avatar becomes 80 by 40 and is drawn from x =
        // -20, losing 20 on each side.
        const QSize cover = picture_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRect(QPoint((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover),
                          picture_);
        return;
    }
    QLinearGradient fill(rect().topLeft(), rect().topRight());
    fill.setColorAt(0, palette::color(wizard_ai_colors::kAccent));
    fill.setColorAt(1, palette::color(wizard_ai_colors::kGradientEnd));
    painter.fillPath(circle, fill);
    // The larger avatars get the larger role, judged by the widget's width, which the constructor
    // fixed.
    painter.setFont(merovinFont(width() > kWizardAiMetrics.largeInitialAbove ? MerovinFontRole::bodyBold
                                                                             : MerovinFontRole::captionBold));
    painter.setPen(palette::color(palette::kWhite));
    painter.drawText(rect(), Qt::AlignCenter, initial_);
}

// The pair is returned without a parent, so the caller has to put it into a layout or otherwise
// own it. The identity gives both the name and the avatar's initial.
QWidget* sourceAccount(const QString& pictureUrl, const QString& identity, AvatarFetch fetch)
{
    auto* pair = new QWidget();
    pair->setObjectName(QStringLiteral("ai-source-account"));
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(QMargins());
    row->setSpacing(kWizardAiMetrics.smallGap);
    row->addWidget(new SocialAccountAvatar(pictureUrl, identity, kWizardAiMetrics.sourceAvatar, std::move(fetch)));
    auto* name =
        new MerovinText(identity, merovinFont(MerovinFontRole::bodyStrong), palette::color(palette::kWhite), 1);
    name->setObjectName(QStringLiteral("ai-source-account-name"));
    row->addWidget(name);
    // Maximum lets the pair shrink but never grow past its hint, so the name stays next to the
    // avatar in a wide layout.
    pair->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return pair;
}

CompactConnectionRow::CompactConnectionRow(AiDraftSource source, QString title, MetaConnection connection, bool busy,
                                           Actions actions, AvatarFetch fetch, QWidget* parent)
    : QWidget(parent)
{
    const ScreenTexts texts(this);
    setObjectName(QStringLiteral("ai-connection-") + aiDraftSourceName(source));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    column->setSpacing(kWizardAiMetrics.tinyGap);

    // Made without a parent; adding it to the column further down makes this row its owner.
    surface_ = new MerovinTapTarget();
    surface_->setObjectName(QStringLiteral("ai-connection-surface"));
    surface_->setRadius(kWizardAiMetrics.rowRadius);
    surface_->setFill(palette::color(wizard_ai_colors::kRowFill));
    surface_->setBorder(palette::color(wizard_ai_colors::kRowBorder), kWizardAiMetrics.border);
    auto* row = new QHBoxLayout(surface_);
    row->setContentsMargins(kWizardAiMetrics.rowPadding);
    row->setSpacing(kWizardAiMetrics.gap);
    const std::optional<QString> identity = meta_connect::identity(connection);
    // The address is tested for presence before it is read. A connection that is no longer
    // connected shows the provider's glyph even if it still has a picture address.
    if (connection.connected && connection.pictureUrl && !connection.pictureUrl->isEmpty()) {
        row->addWidget(new SocialAccountAvatar(*connection.pictureUrl, identity.value_or(title),
                                               kWizardAiMetrics.rowAvatar, std::move(fetch)));
    } else {
        row->addWidget(new MerovinIconView(glyphOf(source), kWizardAiMetrics.rowIcon, palette::color(palette::kWhite)));
    }
    auto* words = new QVBoxLayout();
    words->setSpacing(0);
    words->addWidget(
        new MerovinText(title, merovinFont(MerovinFontRole::bodyStrong), palette::color(palette::kWhite), 1));
    subtitle_ = meta_connect::subtitle(*texts.operator->(), connection, false);
    auto* under =
        new MerovinText(subtitle_, merovinFont(MerovinFontRole::caption), palette::color(palette::kSecondary), 1);
    under->setObjectName(QStringLiteral("ai-connection-subtitle"));
    words->addWidget(under);
    // The stretch gives the spare width to the words, which pushes the action label or spinner to
    // the right edge.
    row->addLayout(words, 1);
    // Kept even when busy, so actionText() still answers the label while the spinner stands in its
    // place.
    action_ = meta_connect::actionLabel(*texts.operator->(), connection);
    if (busy) {
        auto* spinner = new MerovinSpinner(kWizardAiMetrics.smallSpinner, palette::color(wizard_ai_colors::kAccent));
        spinner->setObjectName(QStringLiteral("ai-connection-busy"));
        row->addWidget(spinner);
    } else {
        auto* label = new MerovinText(action_, merovinFont(MerovinFontRole::captionStrong),
                                      palette::color(wizard_ai_colors::kAccent), 1);
        label->setObjectName(QStringLiteral("ai-connection-action"));
        row->addWidget(label);
    }
    // The rules choose the action from the connection, the busy state and whether a page chooser
    // was given; runFor then picks the matching callback. The three callbacks share one type, so
    // the compiler would not notice if their order here were mixed up.
    const std::function<void()> run =
        meta_connect::runFor(meta_connect::action(connection, busy, static_cast<bool>(actions.choosePage)),
                             actions.connect, actions.choosePage, actions.use);
    surface_->setOnTap(run);
    column->addWidget(surface_);
    // changePage_ stays null unless both conditions hold, so users of changePageButton() must
    // expect null. While busy the button keeps its place but is disabled and has no callback.
    if (actions.changePage && meta_connect::usable(connection)) {
        auto* change =
            MerovinButton::text(texts::wizardAiChangePage(*texts), busy ? std::function<void()>() : actions.changePage);
        change->setObjectName(QStringLiteral("ai-change-page"));
        change->setEnabled(!busy);
        changePage_ = change;
        column->addWidget(change, 0, Qt::AlignRight);
    }
}

} // namespace merovin
