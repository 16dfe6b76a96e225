/*
 * Builds a framed list of Facebook Pages once, in the constructor, one checkable button per page.
 * A card's avatar and labels let the mouse through, so the whole card is one click target. A click
 * sends the page's id out through onSelect and changes nothing here: the panel stores no
 * selection, and the checked mark comes solely from the selectedPageId it was built with. Another
 * selection shows once a panel is built with it.
 */
#include "app/screens/template_designer/ai/designer_ai_page_panel.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/screens/template_designer/ai/designer_ai_frame.h"
#include "app/screens/template_designer/ai/designer_ai_metrics.h"
#include "app/screens/template_designer/ai/designer_connect_controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace merovin {

namespace {

// A page card: avatar, name and category; a click or activation chooses it.
QPushButton* pageCard(const MetaPage& page, bool selected, std::function<void(QString)> onSelect)
{
    auto* card = new QPushButton();
    card->setObjectName(QStringLiteral("ai-page-") + page.id);
    card->setCursor(Qt::PointingHandCursor);
    card->setCheckable(true);
    card->setChecked(selected);
    card->setAccessibleName(page.name);
    // The two-string arg() fills %1 and %2 together; the later calls take the lowest number left,
    // so their order must follow the placeholders.
    card->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;border:1px solid %2;border-radius:%3px;text-align:left;}"
                       "QPushButton:checked{border-color:%4;}")
            .arg(palette::color(palette::kSurface).name(), palette::color(palette::kLine).name())
            .arg(kDesignerAiMetrics.cornerRadius)
            .arg(palette::color(palette::kAccent).name()));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(kDesignerAiMetrics.boxPadding);
    row->setSpacing(kDesignerAiMetrics.gap);
    auto* avatar = new DesignerAvatar(AiDraftSource::facebook);
    // Without this the avatar would take the press itself and the button beneath would miss it;
    // the labels below need the same.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(avatar);
    auto* words = new QVBoxLayout();
    words->setSpacing(0);
    auto* name =
        new MerovinText(page.name, merovinFont(MerovinFontRole::bodyStrong), palette::color(palette::kWhite), 1);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    words->addWidget(name);
    if (page.category && !page.category->isEmpty()) {
        auto* category = new MerovinText(*page.category, merovinFont(MerovinFontRole::caption),
                                         palette::color(palette::kSecondary), 1);
        category->setAttribute(Qt::WA_TransparentForMouseEvents);
        words->addWidget(category);
    }
    row->addLayout(words, 1);
    // A push button sizes itself by its own text and icon, not by a layout inside it, so the
    // height is set by hand: 36 for the avatar plus 2 * 10 padding gives 56.
    card->setMinimumHeight(kDesignerAiMetrics.avatar + kDesignerAiMetrics.boxPadding.top() * 2);
    QObject::connect(card, &QPushButton::clicked, card, [card, selected, id = page.id, onSelect] {
        // A checkable button has already toggled itself when clicked arrives. Putting the built
        // state back keeps the mark on the page in use, even when that card is clicked again.
        card->setChecked(selected);
        if (onSelect) {
            onSelect(id);
        }
    });
    return card;
}

} // namespace

DesignerAiPagePanel::DesignerAiPagePanel(std::vector<MetaPage> pages, std::optional<QString> selectedPageId,
                                         std::function<void(QString pageId)> onSelect, std::function<void()> onBack,
                                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ai-page-panel"));
    const ScreenTexts texts(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(QMargins());
    auto* frame = new DesignerAiFrame(kDesignerAiMetrics.panelWidth, std::move(onBack));
    root->addWidget(frame);
    frame->addHeading(texts::wizardAiWhichPage(*texts), texts::wizardAiWhichPageSubtitle(*texts));
    if (pages.empty()) {
        auto* none = new MerovinText(texts::wizardAiNoPages(*texts), merovinFont(MerovinFontRole::body),
                                     palette::color(palette::kSecondary), 0);
        none->setAlignment(Qt::AlignHCenter);
        frame->column()->addWidget(none);
        return;
    }
    for (const MetaPage& page : pages) {
        // An empty selectedPageId equals no id, so no card is marked then. Each card holds its own
        // copy of onSelect.
        frame->column()->addWidget(pageCard(page, selectedPageId == page.id, onSelect));
    }
}

} // namespace merovin
