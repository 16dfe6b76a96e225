/*
 * Shows a drafted pass next to the text and buttons that decide what happens to it. The
 * constructor builds everything once, from the draft, art and reasoning it is given, and the
 * buttons hand straight over to the caller's actions. Both halves sit in one box layout inside
 * splitBox_, the pass first and the text second. An event filter on that box turns the layout's
 * direction as its width changes, so the same widgets serve the wide and the narrow form without
 * being rebuilt.
 */
#include "app/screens/template_designer/ai/designer_ai_preview_panel.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/ai_texts.h"
#include "app/l10n/texts/report_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/template_designer/ai/designer_ai_frame.h"
#include "app/screens/template_designer/ai/designer_ai_metrics.h"
#include "app/screens/template_designer/designer_pass_preview.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace merovin {

namespace {

// An icon with wrapping text, boxed if framed. The key is both the object name and, when framed,
// the style sheet's id selector, so it has to be unique and valid as an id. An accent icon gets
// light text; with other colours the icon and the text share the colour.
QWidget* iconLine(const QString& key, const MerovinIcon& icon, const QString& text, QRgb colour, bool framed)
{
    auto* box = new QWidget();
    box->setObjectName(key);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(framed ? kDesignerAiMetrics.boxPadding : QMargins());
    row->setSpacing(kDesignerAiMetrics.smallGap);
    if (framed) {
        box->setAttribute(Qt::WA_StyledBackground);
        // The id selector keeps the border on this box; a bare rule would reach the child widgets
        // too.
        box->setStyleSheet(QStringLiteral("#%1{border:1px solid %2;border-radius:%3px;}")
                               .arg(key, palette::color(palette::kLine).name())
                               .arg(kDesignerAiMetrics.cornerRadius));
    }
    row->addWidget(new MerovinIconView(icon, kDesignerAiMetrics.avatarGlyph, palette::color(colour)), 0, Qt::AlignTop);
    row->addWidget(new MerovinText(text, merovinFont(MerovinFontRole::label),
                                   palette::color(colour == palette::kAccent ? palette::kLight : colour), 0),
                   1);
    return box;
}

} // namespace

DesignerAiPreviewPanel::DesignerAiPreviewPanel(TemplateDraft draft, DesignerArt art, PassDepictionSources sources,
                                               std::optional<QString> rationale, QStringList warnings, Actions actions,
                                               QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ai-preview-panel"));
    const ScreenTexts texts(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    // The back action is copied into the frame, since actions is still read for the buttons
    // further down.
    auto* frame = new DesignerAiFrame(kDesignerAiMetrics.previewPanelWidth, actions.back);
    root->addWidget(frame);
    splitBox_ = new QWidget();
    split_ = new QBoxLayout(QBoxLayout::TopToBottom, splitBox_);
    split_->setContentsMargins(QMargins());
    split_->setSpacing(kDesignerAiMetrics.sectionGap);
    frame->column()->addWidget(splitBox_);

    auto* pass = new DesignerPassPreview(draft, art, true, std::move(sources));
    pass->setObjectName(QStringLiteral("ai-pass-preview"));
    auto* passColumn = new QWidget();
    // The pass keeps its 360 in both forms. At the narrowest side-by-side width, 720, the text is
    // left 720 - 360 - 24 = 336.
    passColumn->setFixedWidth(kDesignerAiMetrics.previewColumn);
    auto* passLayout = new QVBoxLayout(passColumn);
    passLayout->setContentsMargins(QMargins());
    passLayout->addWidget(pass);
    // Takes up spare height so the pass stays at the top of its column beside a taller text.
    passLayout->addStretch(1);
    split_->addWidget(passColumn, 0, Qt::AlignHCenter | Qt::AlignTop);

    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(QMargins());
    column->setSpacing(kDesignerAiMetrics.gap);
    column->addWidget(new MerovinText(texts::wizardAiHereIsYourPass(*texts), merovinFont(MerovinFontRole::headline),
                                      palette::color(palette::kWhite), 0));
    column->addWidget(new MerovinText(texts::aiPreviewSubtitle(*texts), merovinFont(MerovinFontRole::body),
                                      palette::color(palette::kSecondary), 0));
    // A missing, empty or all-blank reasoning ends up as the same empty string, and then no box is
    // added.
    const QString reason = rationale.value_or(QString()).trimmed();
    if (!reason.isEmpty()) {
        column->addWidget(iconLine(QStringLiteral("ai-rationale"), MerovinIcon::rounded("auto_awesome"), reason,
                                   palette::kAccent, true));
    }
    for (qsizetype i = 0; i < warnings.size(); ++i) {
        // Names count from zero in the order given: two warnings become ai-warning-0 and
        // ai-warning-1.
        column->addWidget(iconLine(QStringLiteral("ai-warning-%1").arg(i), MerovinIcon::rounded("info"), warnings[i],
                                   palette::kSecondary, false));
    }
    auto* notice = new QWidget();
    notice->setObjectName(QStringLiteral("ai-generated-notice"));
    auto* noticeRow = new QHBoxLayout(notice);
    noticeRow->setContentsMargins(QMargins());
    noticeRow->addWidget(new MerovinText(texts::aiGeneratedNotice(*texts), merovinFont(MerovinFontRole::caption),
                                         palette::color(palette::kSecondary), 0),
                         1);
    auto* report = MerovinButton::text(texts::reportAiContent(*texts), actions.report, MerovinButtonSize::small);
    report->setObjectName(QStringLiteral("ai-report-content"));
    noticeRow->addWidget(report);
    column->addWidget(notice);
    auto* use = new MerovinButton(texts::wizardAiUseThisDesign(*texts), actions.use);
    use->setObjectName(QStringLiteral("ai-use-design"));
    column->addWidget(use);
    auto* again = MerovinButton::secondary(texts::wizardTryAgain(*texts), actions.tryAgain);
    again->setObjectName(QStringLiteral("ai-try-again"));
    column->addWidget(again);
    auto* manual = MerovinButton::text(texts::wizardAiDesignMyselfInstead(*texts), actions.designManually);
    manual->setObjectName(QStringLiteral("ai-design-manually"));
    column->addWidget(manual, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // The stretch of 1 against the pass column's 0 gives the text the width that is left over.
    split_->addWidget(content, 1);
    // Watches the box rather than the panel, because the frame lies between them and the two
    // widths can differ. It comes after both halves are added, as the filter reads the layout's
    // first item.
    splitBox_->installEventFilter(this);
}

// Read from the layout itself, so there is no second flag to keep in step. It is false until a
// resize has found the box wide enough, since the layout starts top to bottom.
bool DesignerAiPreviewPanel::sideBySide() const
{
    return split_->direction() == QBoxLayout::LeftToRight;
}

bool DesignerAiPreviewPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != splitBox_ || event->type() != QEvent::Resize) {
        return QWidget::eventFilter(watched, event);
    }
    // The box already has its new size when the resize event arrives. The limit is inclusive: 720
    // goes side by side, 719 stacks.
    const bool wide = splitBox_->width() >= kDesignerAiMetrics.sideBySideMinWidth;
    split_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Item 0 is the pass column, so that column must stay the first widget added to split_. It is
    // centred above the text when stacked and held at the top left when beside it.
    split_->setAlignment(split_->itemAt(0)->widget(), wide ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignHCenter);
    // Lets the event go on to the box, whose layout still has to place its children for the new
    // size.
    return false;
}

} // namespace merovin
