/*
 * Checks that phone numbers, names and amounts keep their own character order in right-to-left
 * text. One helper lays out a line and reads its characters back by position; others paint a
 * widget and a reference line into images and compare the ink. The tests cover table cells, info
 * rows, labelled lines and scan details, then the functions that wrap a value in Unicode isolate
 * marks and unwrap it.
 */
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_localizations.h"
#include "app/utils/bidi_text.h"
#include "app/widgets/scan_result/scan_detail_lines.h"
#include "tests/ui/app/design/kit_fixture.h"

namespace merovin {
namespace {

// The characters of a line as a right-to-left paragraph draws them, left to right (format marks have no glyph).
QString drawnLeftToRight(const QString& line, const QFont& font)
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine row = layout.createLine();
    // The width is far beyond any value used here, so the text stays on the single line that is
    // created.
    row.setLineWidth(100000);
    layout.endLayout();
    std::vector<std::pair<qreal, QChar>> placed;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i).category() == QChar::Other_Format) {
            continue;
        }
        // Asks for the glyphs of one character at a time, so each x position can be tied to its
        // character. A character that yields no glyph is left out of the result.
        const QList<QGlyphRun> runs = row.glyphRuns(i, 1);
        if (!runs.isEmpty() && !runs.first().positions().isEmpty()) {
            placed.emplace_back(runs.first().positions().first().x(), line.at(i));
        }
    }
    // Sorting by x turns the stored order into the drawn one. Being stable, it keeps the stored
    // order for characters at the same x.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString shown;
    for (const auto& [x, c] : placed) {
        shown += c;
    }
    return shown;
}

// Values that a right-to-left paragraph reorders unless they are set apart.
const QStringList kValues{QStringLiteral("+385 91 000 0090"), QStringLiteral("Demo Fitness d.o.o."),
                          QStringLiteral("16/CAFE1/1"), QStringLiteral("-6.80 EUR")};

class PlainValueLayoutTest : public KitWindow {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since it creates the window and the content used
        // below.
        KitWindow::SetUp();
        window_->setLayoutDirection(Qt::RightToLeft);
        column_ = new QVBoxLayout(content_);
    }
    // Adds the widget to the column and waits for its layout. The result is null when the widget
    // is not a MerovinText, so callers assert on it.
    MerovinText* shown(QWidget* widget)
    {
        column_->addWidget(widget);
        test::drainEvents(2);
        return qobject_cast<MerovinText*>(widget);
    }
    QVBoxLayout* column_ = nullptr;
};

TEST_F(PlainValueLayoutTest, TableCellsAndInfoRowsDrawValuesInTheirOwnOrderInARightToLeftLayout)
{
    for (const QString& value : kValues) {
        // Guards the test itself: a bare "-6.80 EUR" is drawn as "EUR 6.80-" in a right-to-left
        // paragraph. A value that kept its order anyway would prove nothing about the cell.
        ASSERT_NE(drawnLeftToRight(value, QFont()), value) << "the bare value is reordered: " << value.toStdString();
        MerovinText* cell = shown(MerovinTable::textCell(value));
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->drawnLines().size(), 1);
        EXPECT_EQ(drawnLeftToRight(cell->drawnLines().first(), cell->font()), value) << value.toStdString();
        EXPECT_EQ(cell->text(), value) << "the text itself stays as given";

        MerovinInfoRowData data;
        data.label = QStringLiteral("טלפון");
        data.value = value;
        auto* row = new MerovinInfoRow(data);
        column_->addWidget(row);
        test::drainEvents(2);
        const QList<MerovinText*> texts = row->findChildren<MerovinText*>();
        // The row holds the label's text as well, so the value is found by its content.
        const auto valueText =
            std::find_if(texts.begin(), texts.end(), [&](MerovinText* t) { return t->text() == value; });
        ASSERT_NE(valueText, texts.end());
        // The value may wrap inside the row, so its lines are joined before the order is compared.
        EXPECT_EQ(drawnLeftToRight((*valueText)->drawnLines().join(QString()), (*valueText)->font()), value)
            << value.toStdString();
    }
}

TEST(PlainValueLines, LabelledValuesAndScanDetailLinesKeepTheValueOrderInArabicAndHebrew)
{
    for (const char* locale : {"ar", "he"}) {
        const auto texts = lookupAppLocalizations(AppLocale(QString::fromLatin1(locale)));
        for (const QString& value : kValues) {
            const QString line = labelledValue(texts->invoiceNumber(), value);
            EXPECT_TRUE(drawnLeftToRight(line, QFont()).contains(value)) << locale << " " << value.toStdString();

            DetailRow row;
            row.set("label", std::string("Company"));
            row.set("value", value.toStdString());
            // The row is given bare, so the marks that keep its order must come from this call.
            const auto lines = filteredDetailLines({row}, texts.get(), Qt::RightToLeft);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(drawnLeftToRight(lines.front().value, QFont()), value) << locale << " " << value.toStdString();
        }
    }
}

// The rectangle of the pixels that are not transparent.
QRect inkBounds(const QImage& image)
{
    // A null rectangle united with a pixel becomes that pixel, and an image without ink returns it
    // unchanged, with width 0.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// Where an image's ink is across, and the ink itself.
struct Ink {
    int left = 0;
    int width = 0;
    QImage glyphs;
    bool operator==(const Ink&) const = default;
};

Ink inkOf(const QImage& image)
{
    const QRect bounds = inkBounds(image);
    // Cropping to the ink drops the rows above it, so two images that differ only in vertical
    // position compare equal, while left still records the column.
    return {bounds.left(), bounds.width(), image.copy(bounds)};
}

// The ink the widget paints, and the ink drawing `line` as it stands paints across the widget's contents: the same
// glyphs in the same columns (the rows are the widget's own business).
std::pair<Ink, Ink> paintedAndReference(MerovinText* text, Qt::Alignment alignment, const QString& line)
{
    QImage painted(text->size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    // Empty render flags leave out the window background and child widgets, so only the widget's
    // own painting lands on the transparent image.
    text->render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
    QImage reference(text->size(), QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::transparent);
    QPainter painter(&reference);
    // The direction decides which side leading and trailing mean, so the reference must use the
    // widget's own.
    painter.setLayoutDirection(text->layoutDirection());
    painter.setFont(text->font());
    painter.setPen(text->color());
    painter.drawText(text->contentsRect(), int(alignment | Qt::AlignVCenter), line);
    // Painting has to end before the image is read.
    painter.end();
    return {inkOf(painted), inkOf(reference)};
}

TEST_F(PlainValueLayoutTest, AnIsolatedValuePaintsTheGlyphsItsIsolatedTextDrawsInEitherLayout)
{
    const QStringList values = kValues + QStringList{QStringLiteral("מועדון הים"), QStringLiteral("Ana Horvat")};
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        window_->setLayoutDirection(direction);
        for (const Qt::Alignment alignment : {Qt::AlignLeading, Qt::AlignTrailing, Qt::AlignHCenter}) {
            for (const QString& value : values) {
                MerovinText* cell = shown(MerovinTable::textCell(value));
                ASSERT_NE(cell, nullptr);
                cell->setAlignment(alignment);
                // All cells get the same width, leaving room for a short value to sit in different
                // columns under each alignment.
                cell->resize(320, cell->height());
                const auto [painted, reference] = paintedAndReference(cell, alignment, cell->drawnLines().first());
                // Two blank images would compare equal, so some ink is required first.
                EXPECT_GT(painted.width, 0) << value.toStdString();
                EXPECT_TRUE(painted == reference)
                    << value.toStdString() << " direction " << direction << " alignment " << int(alignment);
                // The cell goes before the next one is added, so the column holds one at a time.
                delete cell;
            }
        }
    }
}

TEST(PlainValueLines, OnlyATextThatIsOneIsolateGivesItsContent)
{
    struct Case {
        QString text;
        std::optional<QString> content;
        Qt::LayoutDirection direction;
    };
    // These are the left-to-right, right-to-left and first-strong isolate marks and the mark that
    // closes any of them. After a first-strong mark the first letter decides: "12 abc" is
    // left-to-right, since digits do not count. Two isolates side by side give no content, because
    // the first closes before the end, while an empty isolate gives an empty text.
    const QChar lri(0x2066), rli(0x2067), fsi(0x2068), pdi(0x2069);
    const std::vector<Case> cases{
        {lri + QStringLiteral("+385 91") + pdi, QStringLiteral("+385 91"), Qt::LeftToRight},
        {rli + QStringLiteral("abc") + pdi, QStringLiteral("abc"), Qt::RightToLeft},
        {fsi + QStringLiteral("שלום 12") + pdi, QStringLiteral("שלום 12"), Qt::RightToLeft},
        {fsi + QStringLiteral("12 abc") + pdi, QStringLiteral("12 abc"), Qt::LeftToRight},
        {lri + QStringLiteral("a") + rli + QStringLiteral("b") + pdi + pdi, QStringLiteral("a") + rli + "b" + pdi,
         Qt::LeftToRight},
        {lri + QStringLiteral("a") + pdi + lri + QStringLiteral("b") + pdi, std::nullopt, Qt::LeftToRight},
        {QStringLiteral("plain"), std::nullopt, Qt::LeftToRight},
        {QString(lri) + pdi, QString(), Qt::LeftToRight},
    };
    for (const Case& c : cases) {
        const std::optional<IsolateContent> content = wholeIsolateContent(c.text);
        ASSERT_EQ(content.has_value(), c.content.has_value()) << c.text.toStdString();
        // For a text without content the case's direction is only a filler and is not compared.
        if (content) {
            EXPECT_EQ(content->text, *c.content) << c.text.toStdString();
            EXPECT_EQ(content->direction, c.direction) << c.text.toStdString();
        }
    }
}

TEST(PlainValueLines, AWrappedIsolateStaysIsolatedOnEveryLine)
{
    const QString whole = isolatedValue(QStringLiteral("Demo Fitness d.o.o."));
    EXPECT_TRUE(isWholeIsolate(whole));
    // A piece cut from a wrapped value has lost the marks at one or both ends, so it is wrapped
    // anew with the whole value at hand for its direction.
    EXPECT_EQ(drawnLeftToRight(isolatedPiece(QStringLiteral("d.o.o."), whole), QFont()), QStringLiteral("d.o.o."));
    // The whole value is Arabic, so its piece opens with the right-to-left isolate mark, U+2067.
    EXPECT_EQ(isolatedPiece(QStringLiteral("عربي"), isolatedValue(QStringLiteral("نادي عربي"))).front(), QChar(0x2067));
}

} // namespace
} // namespace merovin
