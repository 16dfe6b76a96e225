/*
 * Checks where the language names are really painted, by reading the pixels of each row's label,
 * and that the chosen row is scrolled into view. The four cases pair a left-to-right and a
 * right-to-left language with the desktop and the compact page. Widget geometry alone would not
 * show a name aligned to the wrong side of a wide label, hence the search for ink.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <map>
#include <ostream>

#include "app/screens/mobile/language_settings_screen.h"
#include "tests/ui/app/screens/desktop/localized_screens.h"

namespace merovin {
namespace {

// One run of the test. `direction` is what the page must report for `locale`, and `chosenTag` is
// the end of the chosen row's object name.
struct ListCase {
    const char* id; // test name and PNG name
    AppLocale locale;
    const char* chosenTag;
    Qt::LayoutDirection direction;
    bool desktop;
};

// GoogleTest calls this to print the parameter; without it the struct would appear as raw bytes.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.id;
}

// The columns of `label` that its text draws on, as [first, last]; (-1, -1) when nothing is drawn.
std::pair<int, int> inkColumns(QLabel* label)
{
    const QImage image = label->grab().toImage();
    // The background is the colour most pixels have.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    // With ink in columns 3, 4 and 7, `first` is set once at 3 while `last` moves on to 7, giving
    // (3, 7).
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                // One inked pixel settles the column.
                break;
            }
        }
    }
    return {first, last};
}

class LanguageListAlignment : public test::LocalizedScreens, public testing::WithParamInterface<ListCase> {};

TEST_P(LanguageListAlignment, NamesStartAtTheInterfaceStartAndTheChoiceIsInView)
{
    const ListCase& c = GetParam();
    chooseLocale(c.locale);
    QWidget root;
    QWidget* page = nullptr;
    if (c.desktop) {
        page = showDesktopLanguagePage(root, {900, 640}, QStringLiteral("language_list_") + c.id);
    } else {
        applyMerovinTheme(&root, merovinKitTheme());
        new LocalizationScope(&root, &provider_);
        page = new LanguageSettingsScreen(&provider_, &root);
        root.resize(400, 800);
        page->resize(root.size());
        root.show();
        save(&root, QStringLiteral("language_list_") + c.id);
    }
    ASSERT_EQ(page->layoutDirection(), c.direction);

    // The chosen row lies wholly inside the list's view.
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    auto* chosen = page->findChild<QPushButton*>(QStringLiteral("language-row-") + c.chosenTag);
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->findChild<QLabel*>("language-row-check")->isVisible());
    // In the viewport's coordinates a row scrolled off the top has a negative y, so the
    // containment check below fails for it.
    const QRect inView(chosen->mapTo(scroll->viewport(), QPoint(0, 0)), chosen->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inView)) << inView.y() << " in " << scroll->viewport()->height();

    // Latin, Arabic, Devanagari and CJK names alike begin at the start edge, up to the blank that a glyph such as a
    // full-width bracket keeps inside its box.
    const auto labels = page->findChildren<QLabel*>("language-row-label");
    // Counts the system row as well as the languages, so adding a language changes this number.
    ASSERT_EQ(labels.size(), 47);
    for (QLabel* label : labels) {
        // Half a line height of slack: at height 20, ink may start at column 10 at the latest, or
        // from the right in a 200 wide label end at 189 at the earliest.
        const int bearing = label->fontMetrics().height() / 2;
        const auto [first, last] = inkColumns(label);
        // An empty label yields -1, which would pass the left-to-right comparison below.
        ASSERT_GE(first, 0) << label->text().toStdString();
        if (c.direction == Qt::LeftToRight) {
            EXPECT_LE(first, bearing) << label->text().toStdString();
        } else {
            EXPECT_GE(last, label->width() - 1 - bearing) << label->text().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageListAlignment,
                         testing::Values(ListCase{"desktop_ar", {"ar"}, "ar", Qt::RightToLeft, true},
                                         ListCase{"desktop_ja", {"ja"}, "ja", Qt::LeftToRight, true},
                                         ListCase{"compact_ar", {"ar"}, "ar", Qt::RightToLeft, false},
                                         ListCase{"compact_ja", {"ja"}, "ja", Qt::LeftToRight, false}),
                         [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.id); });

} // namespace
} // namespace merovin
