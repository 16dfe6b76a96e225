/*
 * Generates PDFs in memory with mergePdfs and reportPagePdf, then reads them back by two
 * independent ways. pagesOf loads the bytes with QPdfDocument for page counts and sizes, and
 * pdfText runs the external pdftotext program for the text. textPdf and reportWith make the input,
 * so the expected sizes, words and line counts are known in advance.
 */
#include "platform/pdf/pdf_merge.h"
#include "platform/pdf/report_page_pdf.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// A one-page PDF of `size` points with `text` drawn as text.
QByteArray textPdf(const QSizeF& size, const QString& text)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter first and the writer after it, so the PDF is complete
        // in the bytes before they are returned.
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one drawing unit is one point, so the text position below is in
        // points like the page size.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(size, QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.drawText(QPointF(20, 40), text);
    }
    return bytes;
}

// Needs pdftotext on the search path. If it cannot start, the output is empty and a check for
// expected text fails.
QString pdfText(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    // Closing flushes the buffered bytes, so the other process reads the whole document.
    file.close();
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct Pages {
    int count = 0;
    QList<QSizeF> sizes;
};

// The buffer must stay open while the document reads from it, so the sizes are copied out before
// both are destroyed.
Pages pagesOf(const QByteArray& pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    Pages pages{document.pageCount(), {}};
    for (int i = 0; i < pages.count; ++i) {
        pages.sizes.append(document.pagePointSize(i));
    }
    return pages;
}

TEST(PdfMerge, CopiesEveryPageAtItsOwnSizeAsText)
{
    // Far from A4's 595 by 842 points, so a merge that gave both pages one size would be noticed.
    const QSizeF receipt(226, 600);
    const QByteArray merged = mergePdfs(
        {textPdf(QPageSize(QPageSize::A4).size(QPageSize::Point), "First invoice"), textPdf(receipt, "Receipt page")});
    const Pages pages = pagesOf(merged);
    ASSERT_EQ(pages.count, 2);
    EXPECT_NEAR(pages.sizes[0].width(), 595, 1);
    EXPECT_NEAR(pages.sizes[0].height(), 842, 1);
    EXPECT_NEAR(pages.sizes[1].width(), receipt.width(), 1);
    EXPECT_NEAR(pages.sizes[1].height(), receipt.height(), 1);
    // Text drawn as a picture would yield no words here, so finding both strings shows that the
    // pages kept their text.
    const QString text = pdfText(merged);
    EXPECT_TRUE(text.contains("First invoice") && text.contains("Receipt page")) << "copied as vectors";
}

TEST(PdfMerge, RefusesADocumentThatIsNotAPdf)
{
    EXPECT_THROW(mergePdfs({textPdf(QSizeF(200, 200), "ok"), QByteArray("not a pdf")}), PdfBuildError);
    // An empty list is no error: the call does not throw and the result shows no pages.
    EXPECT_EQ(pagesOf(mergePdfs({})).count, 0);
}

// The totals are fixed and do not follow soldLines: three lines of 10.00 still show a subtotal of
// 100.00. They do agree with the storno part, as 100.00 less 50.00 gives the total of 50.00.
ReportPage reportWith(int soldLines, bool storno)
{
    ReportPage page{QStringLiteral("Invoice Report - March 2025"),
                    QStringLiteral("Total Invoices: 3"),
                    QStringLiteral("Report generated on: 01.04.2025 09:00"),
                    ReportLine{"Description", "Qty", "Base", "VAT", "Total"},
                    {}};
    ReportBlock block;
    for (int i = 0; i < soldLines; ++i) {
        block.sold.append(ReportLine{QStringLiteral("Item %1").arg(i + 1), "1", "8.00 EUR", "2.00 EUR", "10.00 EUR"});
    }
    block.subtotal = ReportLine{"Subtotal", "3", "80.00 EUR", "20.00 EUR", "100.00 EUR"};
    if (storno) {
        block.stornoTitle = QStringLiteral("Storno Receipts");
        block.storno.append(ReportLine{"Monthly pass", "-2", "-40.00 EUR", "-10.00 EUR", "-50.00 EUR"});
        block.stornoSubtotal = ReportLine{"Storno Subtotal", "-2", "-40.00 EUR", "-10.00 EUR", "-50.00 EUR"};
    }
    block.total = ReportLine{storno ? "NET TOTAL" : "GRAND TOTAL", "1", "40.00 EUR", "10.00 EUR", "50.00 EUR"};
    page.blocks.append(block);
    return page;
}

TEST(ReportPagePdf, WritesTheBandsAndTheStornoSection)
{
    const QByteArray pdf = reportPagePdf(reportWith(3, true));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Invoice Report - March 2025"));
    const qsizetype storno = text.indexOf("Storno Receipts");
    ASSERT_GE(storno, 0);
    // indexOf finds the first match, so this also shows that the amount does not occur before the
    // storno title.
    EXPECT_GT(text.indexOf("-50.00 EUR"), storno);
    // The -layout option pads columns with spaces, so the gap between name and quantity has no
    // fixed width.
    EXPECT_GT(text.indexOf(QRegularExpression("Monthly pass\\s+-2")), storno);
    EXPECT_TRUE(text.contains("NET TOTAL"));
    EXPECT_FALSE(text.contains("GRAND TOTAL"));
    const Pages pages = pagesOf(pdf);
    ASSERT_EQ(pages.count, 1);
    EXPECT_NEAR(pages.sizes[0].width(), 595, 1);

    const QString plain = pdfText(reportPagePdf(reportWith(2, false)));
    EXPECT_TRUE(plain.contains("GRAND TOTAL"));
    EXPECT_FALSE(plain.contains("Storno Receipts"));
}

TEST(ReportPagePdf, LinesBeyondTheFirstPageGoOnToTheNext)
{
    // Sixty sold lines and the storno section overflow one page but must fit on two.
    const QByteArray pdf = reportPagePdf(reportWith(60, true));
    EXPECT_EQ(pagesOf(pdf).count, 2);
    const QString text = pdfText(pdf);
    for (int i = 1; i <= 60; ++i) {
        // The whitespace after the number keeps "Item 1" from being satisfied by "Item 10".
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Item %1\\s").arg(i)))) << i;
    }
    EXPECT_TRUE(text.contains("NET TOTAL"));
    EXPECT_EQ(text.count("Description"), 2) << "the heading is repeated on the next page";
}

} // namespace
} // namespace merovin
