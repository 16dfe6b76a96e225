/*
 * Draws a report onto A4 pages with QPainter and returns the PDF bytes. The entry function sets up
 * the writer and painter over a memory buffer, and ReportPainter then walks the blocks from top to
 * bottom. All drawing shares one vertical position, in points below the top margin, and page
 * breaks set it back to zero. The writer's resolution and layout must be set before the painter
 * begins, because the drawing area is read from the painter.
 */
#include "platform/pdf/report_page_pdf.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <array>

namespace merovin {

namespace {

constexpr double kMarginPt = 40;
// A sold row may start at most this far above the bottom. With 762 points of height that is 662,
// so the last row ends by 680 and a following subtotal and cancelled title still fit, reaching
// 740.
constexpr double kSoldLimitFromBottom = 100;
// Smaller than the sold limit because less follows. A row starting at 682 ends at 700, and the
// gap, the subtotal and the total band bring the page to 760 of 762.
constexpr double kStornoLimitFromBottom = 80;

struct Column {
    double from;
    double to;
};
// Description, quantity, base, VAT, total; item lines end the description at 220.
constexpr std::array<Column, 5> kColumns{{{5, 225}, {220, 280}, {280, 360}, {360, 430}, {430, 510}}};
// Item descriptions stop where the quantity column starts; headings and totals may run 5 points
// further.
constexpr double kLineDescriptionEnd = 220;

QString family(const QString& resource)
{
    // A negative id means the font was not loaded. The family name is taken from the font data,
    // not from the file name.
    const int id = QFontDatabase::addApplicationFont(resource);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        throw PdfBuildError("the report font " + resource.toStdString() + " cannot be loaded");
    }
    return families.first();
}

QFont font(const QString& familyName, bool bold, double size)
{
    QFont result(familyName);
    result.setBold(bold);
    result.setPointSizeF(size);
    return result;
}

// Keeps the vertical position in y_. Row, heading and block methods draw there and move it down,
// while band, cells and text draw at the position they are given and leave it alone.
class ReportPainter {
public:
    // The painter must already be active, since its viewport gives the printable area: 515 x 762
    // points for A4 less the margins.
    ReportPainter(QPdfWriter& writer, QPainter& painter)
        : writer_(writer), painter_(painter), width_(painter.viewport().width()), height_(painter.viewport().height())
    {
        const QString regular = family(QStringLiteral(":/report_fonts/Roboto-Regular.ttf"));
        const QString bold = family(QStringLiteral(":/report_fonts/Roboto-Bold.ttf"));
        title_ = font(bold, true, 18);
        heading_ = font(bold, true, 10);
        line_ = font(regular, false, 9);
        total_ = font(bold, true, 11);
    }

    void draw(const ReportPage& page)
    {
        text(title_, 0, y_, width_, 30, page.title);
        y_ += 40;
        text(line_, 0, y_, width_, 15, page.countLine);
        y_ += 15;
        text(line_, 0, y_, width_, 15, page.generatedLine);
        y_ += 30;
        for (qsizetype i = 0; i < page.blocks.size(); ++i) {
            if (i > 0) {
                y_ += 20;
                // Keeps the heading band (25) together with at least one item row (18), so that no
                // heading stands alone at the foot of a page.
                room(25 + 18);
            }
            headingBand(page.headings);
            block(page.headings, page.blocks[i]);
        }
    }

private:
    void block(const ReportLine& headings, const ReportBlock& block)
    {
        for (const ReportLine& line : block.sold) {
            // Tested before each row. After a repeated heading, rows start at 25, 43 and so on up
            // to 655, which makes 36 on a full page.
            if (y_ > height_ - kSoldLimitFromBottom) {
                nextPage(headings);
            }
            itemRow(line);
        }
        if (!block.storno.isEmpty()) {
            y_ += 5;
            // Keeps the subtotal band and the cancelled title on one page. This matters when there
            // are few or no sold rows, as the row limit has then reserved nothing.
            room(30 + 25);
            band(y_, 22, QColor(245, 245, 245));
            cells(heading_, y_ + 5, 17, block.subtotal, kColumns[0].to);
            y_ += 30;
            band(y_, 20, QColor(255, 230, 230));
            text(heading_, 5, y_ + 5, width_, 15, block.stornoTitle);
            y_ += 25;
            for (const ReportLine& line : block.storno) {
                if (y_ > height_ - kStornoLimitFromBottom) {
                    nextPage(headings);
                }
                itemRow(line);
            }
            y_ += 5;
            room(30);
            band(y_, 22, QColor(255, 240, 240));
            cells(heading_, y_ + 5, 17, block.stornoSubtotal, kColumns[0].to);
            y_ += 30;
        } else {
            y_ += 10;
        }
        room(25);
        band(y_, 25, QColor(230, 230, 230));
        cells(total_, y_ + 5, 20, block.total, kColumns[0].to);
        y_ += 25;
    }

    void headingBand(const ReportLine& headings)
    {
        band(y_, 20, QColor(240, 240, 240));
        cells(heading_, y_ + 5, 15, headings, kColumns[0].to);
        y_ += 25;
    }

    void itemRow(const ReportLine& line)
    {
        cells(line_, y_, 15, line, kLineDescriptionEnd);
        y_ += 18;
        // The rule lies 15 points below the row's top, just under its text. The grey pen does not
        // carry over, because text() sets black again.
        painter_.setPen(QPen(QColor(220, 220, 220), 0.5));
        painter_.drawLine(QPointF(0, y_ - 3), QPointF(width_, y_ - 3));
    }

    // Starts a new page when `needed` points do not fit below y.
    void room(double needed)
    {
        // Unlike nextPage(), this does not repeat the headings, so a subtotal or total may open a
        // page without them.
        if (y_ + needed > height_) {
            writer_.newPage();
            y_ = 0;
        }
    }

    void nextPage(const ReportLine& headings)
    {
        writer_.newPage();
        y_ = 0;
        headingBand(headings);
    }

    void band(double top, double height, const QColor& colour)
    {
        painter_.fillRect(QRectF(0, top, width_, height), colour);
    }

    void cells(const QFont& cellFont, double top, double height, const ReportLine& line, double descriptionEnd)
    {
        const std::array<const QString*, 5> texts{&line.description, &line.quantity, &line.base, &line.vat,
                                                  &line.total};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const double to = i == 0 ? descriptionEnd : kColumns[i].to;
            text(cellFont, kColumns[i].from, top, to - kColumns[i].from, height, *texts[i]);
        }
    }

    void text(const QFont& textFont, double x, double top, double width, double height, const QString& value)
    {
        painter_.setFont(textFont);
        painter_.setPen(Qt::black);
        // A single line is never wrapped; what is too wide for its cell is clipped.
        painter_.drawText(QRectF(x, top, width, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, value);
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    double width_;
    double height_;
    double y_ = 0;
    QFont title_;
    QFont heading_;
    QFont line_;
    QFont total_;
};

} // namespace

QByteArray reportPagePdf(const ReportPage& page)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the bytes are checked and returned. The
        // painter is declared after it and so goes first, as it must not outlive its device.
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one unit is one point
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginPt, kMarginPt, kMarginPt, kMarginPt), QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw PdfBuildError("the report document cannot be started");
        }
        ReportPainter(writer, painter).draw(page);
        if (!painter.end()) {
            throw PdfBuildError("the report document cannot be written");
        }
    }
    if (bytes.isEmpty()) {
        throw PdfBuildError("the report document is empty");
    }
    return bytes;
}

} // namespace merovin
