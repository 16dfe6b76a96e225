#include <QGlyphRun>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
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
    row.setLineWidth(100000);
    layout.endLayout();
    std::vector<std::pair<qreal, QChar>> placed;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i).category() == QChar::Other_Format) {
            continue;
        }
        const QList<QGlyphRun> runs = row.glyphRuns(i, 1);
        if (!runs.isEmpty() && !runs.first().positions().isEmpty()) {
            placed.emplace_back(runs.first().positions().first().x(), line.at(i));
        }
    }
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
        KitWindow::SetUp();
        window_->setLayoutDirection(Qt::RightToLeft);
        column_ = new QVBoxLayout(content_);
    }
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
        const auto valueText =
            std::find_if(texts.begin(), texts.end(), [&](MerovinText* t) { return t->text() == value; });
        ASSERT_NE(valueText, texts.end());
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
            const auto lines = filteredDetailLines({row}, texts.get(), Qt::RightToLeft);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(drawnLeftToRight(lines.front().value, QFont()), value) << locale << " " << value.toStdString();
        }
    }
}

TEST(PlainValueLines, AWrappedIsolateStaysIsolatedOnEveryLine)
{
    const QString whole = isolatedValue(QStringLiteral("Demo Fitness d.o.o."));
    EXPECT_TRUE(isWholeIsolate(whole));
    EXPECT_EQ(drawnLeftToRight(isolatedPiece(QStringLiteral("d.o.o."), whole), QFont()), QStringLiteral("d.o.o."));
    EXPECT_EQ(isolatedPiece(QStringLiteral("عربي"), isolatedValue(QStringLiteral("نادي عربي"))).front(), QChar(0x2067));
}

} // namespace
} // namespace merovin
