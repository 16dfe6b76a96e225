/*
 * Lets the user pick one of several pages in a bottom sheet and hands back the id of the tapped
 * one. The coroutine at the end opens the sheet through a builder and waits; a tapped tile closes
 * the sheet with its page's id, which becomes the coroutine's result. The sheet's content is one
 * frame, built from the pages, the selection and the fetch function it got at construction.
 */
#include "app/screens/mobile/template_wizard/ai/facebook_page_picker.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/mobile/template_wizard/ai/ai_page_choice_step.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_metrics.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace merovin {

FacebookPagePickerSheet::FacebookPagePickerSheet(std::vector<MetaPage> pages, std::optional<QString> selectedPageId,
                                                 AvatarFetch fetch, QWidget* parent)
    : SheetBase(parent), pages_(std::move(pages)), selectedPageId_(std::move(selectedPageId)), fetch_(std::move(fetch))
{
    setObjectName(QStringLiteral("facebook-page-sheet"));
    // Without this a plain child widget would not paint the Window colour set below.
    setAutoFillBackground(true);
    QPalette surface = palette();
    surface.setColor(QPalette::Window, palette::color(wizard_ai_colors::kSheet));
    setPalette(surface);
    // Comes last, since the frame is built from the members set above.
    refreshNow();
}

// The whole content is a single row, handed over with the selected id. Neither the pages nor the
// selection change after construction.
void FacebookPagePickerSheet::refresh()
{
    showRows({row(QStringLiteral("frame"), selectedPageId_, [this] { return buildFrame(); })});
}

QWidget* FacebookPagePickerSheet::buildFrame()
{
    const ScreenTexts texts(this);
    auto* frame = new QWidget();
    auto* root = new QVBoxLayout(frame);
    root->setContentsMargins(kWizardAiMetrics.sheetPadding);
    root->setSpacing(kWizardAiMetrics.smallGap);
    root->addWidget(new MerovinText(texts::wizardAiWhichPage(*texts), merovinFont(MerovinFontRole::title),
                                    palette::color(palette::kWhite), 0));
    root->addWidget(new MerovinText(texts::wizardAiSheetSubtitle(*texts), merovinFont(MerovinFontRole::body),
                                    palette::color(palette::kSecondary), 0));
    auto* list = new QWidget();
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(QMargins());
    rows->setSpacing(kWizardAiMetrics.smallGap);
    for (const MetaPage& page : pages_) {
        // Copied so that the tile's callback has its own id once the loop has moved on.
        const QString id = page.id;
        rows->addWidget(new PageChoiceTile(
            page, selectedPageId_ && *selectedPageId_ == id, [this, id] { closeMerovinSheetWith(this, id); }, fetch_));
    }
    auto* scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("facebook-page-list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // setWidget switches the list's own background filling on, so turning it off has to come after
    // that call. With both off, the sheet's colour shows through.
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    // As tall as its rows; the sheet's limit makes it scroll.
    scroll->setMinimumHeight(std::min(list->sizeHint().height(), kWizardAiMetrics.sheetListMin));
    // The stretch gives the list the height left by the two texts. Its minimum is the smaller of
    // its rows' height and the metric: with a metric of 200, rows of 120 ask for 120 and rows of
    // 600 for 200.
    root->addWidget(scroll, 1);
    return frame;
}

QCoro::Task<std::optional<QString>> showFacebookPagePicker(QWidget* context, std::vector<MetaPage> pages,
                                                           std::optional<QString> selectedPageId, AvatarFetch fetch)
{
    // Read once, before the sheet opens; 0 means no limit, as when there is no context.
    // Multiplying before dividing keeps the integer result: 800 * 70 / 100 is 560.
    const int maxHeight = context != nullptr && context->window() != nullptr
                              ? context->window()->height() * kWizardAiMetrics.sheetMaxPercent / 100
                              : 0;
    // The builder holds copies and passes copies on, so it depends on no argument of the coroutine
    // and can be called more than once.
    MerovinSheetBuilder build = [pages, selectedPageId, fetch, maxHeight]() -> QWidget* {
        auto* sheet = new FacebookPagePickerSheet(pages, selectedPageId, fetch);
        if (maxHeight > 0) {
            sheet->setMaximumHeight(maxHeight);
        }
        return sheet;
    };
    std::optional<QString> chosen = co_await showMerovinSheet<QString>(context, build);
    co_return chosen;
}

} // namespace merovin
