/*
 * Lays out the shared frame of the AI panels: a transparent scroll area around a centred box of
 * limited width. The constructor builds the nesting from scroll area to content to box to column,
 * and callers then fill the column from top to bottom, directly through column() or with the
 * heading and link helpers. The call order is therefore the order on screen.
 */
#include "app/screens/template_designer/ai/designer_ai_frame.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/screens/template_designer/ai/designer_ai_metrics.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The stretch of the content against one unit on each side.
constexpr int kWideShare = 1000;

} // namespace

DesignerAiFrame::DesignerAiFrame(int maxWidth, std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout())
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(QMargins());
    auto* area = new QScrollArea();
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // The selector limits the rule to scroll areas; a bare "background" rule would cascade to the
    // widgets inside.
    area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    area->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget();
    content->setAutoFillBackground(false);
    auto* centring = new QVBoxLayout(content);
    centring->setContentsMargins(kDesignerAiMetrics.framePadding);
    auto* box = new QWidget();
    box->setMaximumWidth(maxWidth);
    // The column was created without a parent; here the box takes ownership, and widgets added to
    // the column become its children.
    box->setLayout(column_);
    column_->setContentsMargins(QMargins());
    column_->setSpacing(kDesignerAiMetrics.gap);
    // The link goes in first, so whatever callers add later stands below it. An empty callback
    // adds no link.
    if (onBack) {
        const ScreenTexts texts(this);
        auto* back = MerovinButton::text(texts::back(*texts), std::move(onBack), MerovinButtonSize::regular,
                                         MerovinIcon::rounded("chevron_left"));
        back->setObjectName(QStringLiteral("ai-back"));
        column_->addWidget(back, 0, Qt::AlignLeft);
    }
    // The box takes the width up to its maximum; what is left goes to both sides alike.
    auto* row = new QHBoxLayout();
    row->setContentsMargins(QMargins());
    row->addStretch(1);
    // Spacing aside, with a maximum of 400 in a width of 802 the box stops at 400 and each side
    // gets 201. In a width of 300 the shares of 1, 1000 and 1 leave nearly all of it to the box.
    row->addWidget(box, kWideShare);
    row->addStretch(1);
    centring->addLayout(row);
    // Takes the spare height, so short content stays at the top instead of spreading out.
    centring->addStretch(1);
    area->setWidget(content);
    // setWidget gives the content a background of its own; the page's shows through instead.
    content->setAutoFillBackground(false);
    outer->addWidget(area);
}

void DesignerAiFrame::addHeading(const QString& title, const QString& subtitle)
{
    auto* heading = new MerovinText(title, merovinFont(MerovinFontRole::headline), palette::color(palette::kWhite), 0);
    heading->setAlignment(Qt::AlignHCenter);
    column_->addWidget(heading);
    if (!subtitle.isEmpty()) {
        auto* under =
            new MerovinText(subtitle, merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary), 0);
        under->setAlignment(Qt::AlignHCenter);
        column_->addWidget(under);
    }
}

QWidget* DesignerAiFrame::addLink(const QString& key, const QString& label, std::function<void()> onPressed)
{
    auto* link = MerovinButton::text(label, std::move(onPressed));
    link->setObjectName(key);
    column_->addWidget(link, 0, Qt::AlignHCenter);
    return link;
}

} // namespace merovin
