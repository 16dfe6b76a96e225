/*
 * Builds the shared layout of the compact pass sheets: title on top, a scroll area in the middle
 * and two equal buttons below. The caller fills the returned body and may replace the button
 * handlers later, as the renewal sheet does while it is busy.
 */
#include "app/screens/members/compact/compact_sheet_frame.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/screens/members/compact/compact_member_metrics.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace merovin {

CompactSheetFrame buildCompactSheetFrame(QWidget* sheet, QWidget* page, const QString& title, qreal heightShare,
                                         const QString& confirmText, std::function<void()> onConfirm,
                                         const QString& name)
{
    const CompactMemberMetrics& m = kCompactMemberMetrics;
    const ScreenTexts texts(page);
    CompactSheetFrame frame;
    // Created without a parent; the caller has to place it in a sheet, which then owns it.
    frame.widget = new QWidget();
    auto* layout = new QVBoxLayout(frame.widget);
    layout->setContentsMargins(QMargins());
    layout->setSpacing(m.padding);
    layout->addWidget(new MerovinText(title, merovinFont(MerovinFontRole::title), palette::color(palette::kWhite)));
    auto* area = new QScrollArea();
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the sheet's own background show through the scroll area.
    area->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget();
    frame.body = new QVBoxLayout(inner);
    frame.body->setContentsMargins(QMargins());
    area->setWidget(inner);
    inner->setAutoFillBackground(false); // setWidget turned it on
    // Without a page there is no window to measure, so the height stays uncapped.
    if (page != nullptr && page->window() != nullptr) {
        // The title and the buttons stay in view; the options scroll.
        const int reserved = m.buttonHeight * 2 + m.padding * 4;
        // With a 48 px button and 16 px padding, 160 px are reserved: a share of 0.6 of an 800 px
        // window leaves 480 - 160 = 320. In a 200 px window the result would be -40, so the button
        // height serves as the minimum.
        area->setMaximumHeight(std::max(m.buttonHeight, int(page->window()->height() * heightShare) - reserved));
    }
    layout->addWidget(area, 1);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(m.gap);
    frame.cancel = MerovinButton::secondary(texts::cancel(*texts), [sheet] { closeMerovinSheet(sheet); });
    frame.cancel->setObjectName(name + QStringLiteral("-cancel"));
    frame.confirm = new MerovinButton(confirmText, std::move(onConfirm));
    frame.confirm->setObjectName(name + QStringLiteral("-confirm"));
    buttons->addWidget(frame.cancel, 1);
    buttons->addWidget(frame.confirm, 1);
    layout->addLayout(buttons);
    frame.body->addStretch(1);
    return frame;
}

} // namespace merovin
