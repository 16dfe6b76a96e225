/*
 * Provides the frame and the small text pieces that the AI pages are made of. AiScaffold puts a
 * row of corner buttons above a content area and exposes an inner column, which a page fills after
 * constructing the scaffold. The free functions return widgets without a parent; they get an owner
 * when the caller adds them to a layout. Page, content and scroll viewport are painted in one
 * colour by the same helper, so no seam shows between them.
 */
#include "app/screens/mobile/template_wizard/ai/ai_page_parts.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_metrics.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Changes the Window colour on a copy of the palette and sets it back; without autoFillBackground
// Qt would not fill a plain child widget with it.
void paintBackground(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, palette::color(wizard_ai_colors::kBackground));
    widget->setPalette(colours);
}

// The style sheet paints the line as a background and removes the frame's own border, so its
// thickness is exactly the fixed height.
QFrame* rule()
{
    auto* line = new QFrame();
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(kWizardAiMetrics.border);
    line->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(palette::color(palette::kLine).name()));
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return line;
}

} // namespace

AiScaffold::AiScaffold(std::function<void()> onBack, QWidget* accountButton, bool scrollable, QWidget* parent)
    : QWidget(parent)
{
    paintBackground(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    root->setSpacing(0);
    auto* corners = new QHBoxLayout();
    corners->setContentsMargins(kWizardAiMetrics.corners);
    // An empty onBack means a page without a back arrow.
    if (onBack) {
        const ScreenTexts texts(this);
        auto* back = new MerovinIconButton(MerovinIcon::filled(QStringLiteral("arrow_back")), texts::back(*texts),
                                           std::move(onBack));
        back->setObjectName(QStringLiteral("ai-back"));
        back->setFixedSize(kWizardAiMetrics.cornerButton, kWizardAiMetrics.cornerButton);
        corners->addWidget(back);
    }
    // The stretch stands between the two corners, so the account button stays at the end even
    // without an arrow before it. A null accountButton leaves that corner empty.
    corners->addStretch(1);
    if (accountButton != nullptr) {
        corners->addWidget(accountButton);
    }
    // Joining root makes the scaffold the parent of the widgets in corners, so from here on it
    // owns the accountButton passed in.
    root->addLayout(corners);

    auto* content = new QWidget();
    paintBackground(content);
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(kWizardAiMetrics.side, 0, kWizardAiMetrics.side, kWizardAiMetrics.side);
    outer->setSpacing(0);
    // This stretch and the equal one below the column share the spare height and so centre it;
    // when the content fills the page they shrink to nothing.
    outer->addStretch(1);
    column_ = new QVBoxLayout();
    column_->setContentsMargins(QMargins());
    column_->setSpacing(kWizardAiMetrics.gap);
    outer->addLayout(column_);
    outer->addStretch(1);
    // Without scrolling the content sits directly in the page and scroll_ stays null, so
    // scrollArea() returns null for such a page.
    if (!scrollable) {
        root->addWidget(content, 1);
        return;
    }
    scroll_ = new QScrollArea();
    scroll_->setObjectName(QStringLiteral("ai-scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // Lets the content grow to the height of the viewport; at its own size hint the two stretches
    // would have no room to centre the column.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(content);
    paintBackground(scroll_->viewport());
    root->addWidget(scroll_, 1);
}

QWidget* aiHeading(const QString& text)
{
    auto* heading = new MerovinText(text, merovinFont(kWizardHeadlineFont), palette::color(palette::kWhite), 0);
    heading->setAlignment(Qt::AlignHCenter);
    return heading;
}

QWidget* aiSubheading(const QString& text)
{
    auto* line = new MerovinText(text, merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary), 0);
    line->setAlignment(Qt::AlignHCenter);
    return line;
}

QWidget* aiOrDivider(const QString& text)
{
    auto* divider = new QWidget();
    auto* row = new QHBoxLayout(divider);
    row->setContentsMargins(QMargins());
    row->setSpacing(kWizardAiMetrics.smallGap);
    row->addWidget(rule(), 1);
    row->addWidget(new MerovinText(text, merovinFont(MerovinFontRole::caption), palette::color(palette::kSecondary)));
    row->addWidget(rule(), 1);
    return divider;
}

} // namespace merovin
