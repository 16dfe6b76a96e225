/*
 * Holds the terms notice to the rich-text label it stands in for, built here from the same
 * catalogue texts. Both are placed in equal columns and compared by size and by pixel, and the
 * link areas are compared with those of a QTextDocument fed the label's HTML. The later tests
 * cover clicks, pointer shape and accessibility on the new widget alone. The link names "terms"
 * and "privacy" tie the parts together: they are the label's hrefs and also what linkAt() must
 * return.
 */
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/texts/common_texts.h"
#include "app/screens/login/login_decor.h"
#include "app/screens/login/login_linked_text.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace merovin {
namespace {

// The five pieces in reading order. The notice is one sentence with two links in it, and a piece
// such as the suffix may be empty in some language.
struct NoticeTexts {
    QString lead, terms, middle, privacy, suffix;
};

NoticeTexts catalogueTexts(const char* locale)
{
    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppLocale(QString::fromLatin1(locale)));
    // Filled by position, so the order here must match the order of the fields.
    return {texts::byContinuingAgree(*texts), texts::termsOfService(*texts), texts::agreeAnd(*texts),
            texts::privacyPolicy(*texts), texts::agreeSuffix(*texts)};
}

QString css(const QColor& c)
{
    // alphaF() lies between 0 and 1, as the fourth value of rgba() needs, while the colour
    // channels run from 0 to 255: opaque black gives "rgba(0,0,0,1)".
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}

// The notice's text as the rich-text label showed it.
QString labelHtml(const NoticeTexts& t)
{
    // One grey serves the plain text and the links, so a link stands out by weight and underline
    // and not by colour.
    const QString grey = css(palette::color(palette::kSecondary));
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color:%2;font-weight:600;text-decoration:underline;\">"
                                        "%3</a>");
    // The texts are escaped so that an ampersand or angle bracket in a translation is shown and
    // not read as markup. The three-argument arg() fills its places in one pass, so a percent sign
    // followed by a digit in a text is not taken for a place either.
    return QStringLiteral("<span style=\"color:%1;\">").arg(grey) + t.lead.toHtmlEscaped() +
           link.arg(QStringLiteral("terms"), grey, t.terms.toHtmlEscaped()) + t.middle.toHtmlEscaped() +
           link.arg(QStringLiteral("privacy"), grey, t.privacy.toHtmlEscaped()) + t.suffix.toHtmlEscaped() +
           QStringLiteral("</span>");
}

// The notice as it was: a word-wrapped, centred rich-text label in a row.
QWidget* labelNotice(const NoticeTexts& t)
{
    auto* notice = new QWidget();
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel();
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    text->setFont(merovinFont(MerovinFontRole::caption));
    text->setTextFormat(Qt::RichText);
    text->setText(labelHtml(t));
    text->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    row->addWidget(text);
    return notice;
}

// The callbacks may be left empty by tests that never click a link. The widget is created without
// a parent and belongs to the Column it is then put into.
QWidget* linkedNotice(const NoticeTexts& t, std::function<void()> openTerms = {},
                      std::function<void()> openPrivacy = {})
{
    return new LoginTermsNotice(t.lead, t.terms, t.middle, t.privacy, t.suffix, std::move(openTerms),
                                std::move(openPrivacy));
}

// A stretch of the sign-in page's column: its background, the notice at the top of a given width.
class Column {
public:
    // Adding the notice to the layout makes it a child of host_, which deletes it; notice_ is
    // merely a way to reach it. The stretch below takes up the spare height, so the notice keeps
    // the height it asks for and any difference in that height shows in its geometry.
    Column(QWidget* notice, int width, Qt::LayoutDirection direction) : notice_(notice)
    {
        host_.setObjectName(QStringLiteral("login-screen"));
        host_.setAutoFillBackground(true);
        QPalette colours = host_.palette();
        colours.setColor(QPalette::Window, palette::color(palette::kPage));
        host_.setPalette(colours);
        host_.setLayoutDirection(direction);
        auto* column = new QVBoxLayout(&host_);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(notice);
        column->addStretch(1);
        host_.resize(width, 120);
        host_.show();
    }

    QWidget* notice() const { return notice_; }

    // The image has ratio times as many pixels each way, and its device pixel ratio lets painting
    // go on in the widget's own units: a column of 280 by 120 becomes 560 by 240 pixels at ratio
    // 2. A new QImage holds undefined pixels, so it is filled before it is drawn on.
    QImage render(qreal ratio)
    {
        QImage image(host_.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(palette::color(palette::kPage));
        host_.render(&image);
        return image;
    }

private:
    QWidget host_;
    QWidget* notice_;
};

// Where two renderings part: how many pixels differ, the largest channel difference and the first place.
std::string difference(const QImage& a, const QImage& b)
{
    // Pixels are read by the first image's measurements, so images of unequal size must not reach
    // the loop.
    if (a.size() != b.size()) {
        return "sizes differ";
    }
    int count = 0;
    int most = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p == q) {
                continue;
            }
            // The old count is tested before it goes up, so the place is stored for the first
            // difference alone, reading row by row from the top.
            if (count++ == 0) {
                first = {x, y};
            }
            // Takes the largest single-channel gap, not a sum: (10,20,30) against (12,20,25)
            // counts as 5. Alpha is left out, so pixels that differ in alpha alone raise the count
            // but not this figure.
            most = std::max(
                {most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return std::to_string(count) + " pixels differ, by up to " + std::to_string(most) + ", first at " +
           std::to_string(first.x()) + "," + std::to_string(first.y());
}

// What render() would give if the notice drew nothing. Size, format and ratio are copied from the
// given image so that a comparison can differ by content only.
QImage blank(const QImage& like)
{
    QImage image(like.size(), like.format());
    image.setDevicePixelRatio(like.devicePixelRatio());
    image.fill(palette::color(palette::kPage));
    return image;
}

struct Case {
    const char* locale;
    Qt::LayoutDirection direction;
};

// English and Arabic appear in both layout directions, because the direction of the text and that
// of the layout are separate inputs and centring and line breaks must match in each mix.
const std::vector<Case> kCases{
    {"en", Qt::LeftToRight}, {"de", Qt::LeftToRight}, {"ar", Qt::RightToLeft},
    {"ar", Qt::LeftToRight}, {"en", Qt::RightToLeft}, {"he", Qt::RightToLeft},
};

// At the column's widths and both pixel ratios, in English, German and right-to-left texts, the notice
// looks exactly as the rich-text label it replaces and asks for the same sizes.
TEST(LoginTermsNoticeTest, LooksAndSizesExactlyAsTheRichTextLabel)
{
    for (const Case& c : kCases) {
        const NoticeTexts texts = catalogueTexts(c.locale);
        // With empty texts both widgets would look alike for no good reason, so the catalogue is
        // checked first.
        ASSERT_FALSE(texts.terms.isEmpty()) << c.locale;
        // Six cases at four widths make 24 pairs of columns, and two pixel ratios make 48 image
        // comparisons. The size checks stand before the pictures because a wrong size explains a
        // wrong picture.
        for (const int width : {280, 360, 420, 440}) {
            Column before(labelNotice(texts), width, c.direction);
            Column after(linkedNotice(texts), width, c.direction);
            const std::string where = std::string(c.locale) + (c.direction == Qt::RightToLeft ? " rtl " : " ltr ") +
                                      std::to_string(width) + " px";
            EXPECT_EQ(after.notice()->heightForWidth(width), before.notice()->heightForWidth(width)) << where;
            EXPECT_EQ(after.notice()->sizeHint(), before.notice()->sizeHint()) << where;
            EXPECT_EQ(after.notice()->minimumSizeHint(), before.notice()->minimumSizeHint()) << where;
            EXPECT_EQ(after.notice()->geometry(), before.notice()->geometry()) << where;
            for (const qreal ratio : {1.0, 2.0}) {
                const QImage old = before.render(ratio);
                const QImage now = after.render(ratio);
                // The text after << is built only when the check fails, so the slow pixel-by-pixel
                // description costs nothing on a pass.
                EXPECT_TRUE(old == now) << where << " at " << ratio << "x: " << difference(old, now);
                // Two empty pictures would be equal as well; this makes sure that something was
                // drawn.
                EXPECT_NE(now, blank(now)) << where << ": nothing drawn";
            }
        }
    }
}

// Every point of the text names the link the label's document has there, and nothing off the links.
TEST(LoginTermsNoticeTest, EveryPointHitsTheLinkTheLabelHadThere)
{
    for (const Case& c : kCases) {
        const NoticeTexts texts = catalogueTexts(c.locale);
        const int width = 280;
        Column after(linkedNotice(texts), width, c.direction);
        auto* text = after.notice()->findChild<LoginLinkedText*>(QStringLiteral("login-terms-text"));
        ASSERT_NE(text, nullptr);
        // The reference layout has to match the label in all that moves letters: font, zero margin
        // in place of the document's default one, centring, word wrap and the width the widget was
        // really given. A difference in one of these would shift the anchors and show up as false
        // mismatches.
        QTextDocument document;
        document.setDefaultFont(text->font());
        document.setHtml(labelHtml(texts));
        document.setDocumentMargin(0);
        QTextOption option = document.defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WordWrap);
        document.setDefaultTextOption(option);
        document.setTextWidth(text->width());
        int links = 0;
        // Goes two pixels past each edge, so points outside the widget are covered too: for a
        // width of 200, x runs from -2 to 201.
        for (int y = -2; y < text->height() + 2; ++y) {
            for (int x = -2; x < text->width() + 2; ++x) {
                const QString expected = document.documentLayout()->anchorAt(QPointF(x, y));
                // Counts the points on links so that the test cannot pass by finding no link on
                // either side.
                links += expected.isEmpty() ? 0 : 1;
                // Stops at the first mismatch, since a shifted layout would otherwise report a
                // failure for thousands of points.
                ASSERT_EQ(text->linkAt(QPoint(x, y)), expected) << c.locale << " at " << x << "," << y;
            }
        }
        EXPECT_GT(links, 0) << c.locale;
    }
}

// Searches row by row and returns the first point whose link equals the given one, or (-1,-1) if
// there is none. For a link this lies on its topmost row, so the click lands at the edge of its
// area. An empty name finds the first point without a link, which need not be on a letter.
QPoint pointOn(const LoginLinkedText& text, const QString& link)
{
    for (int y = 0; y < text.height(); ++y) {
        for (int x = 0; x < text.width(); ++x) {
            if (text.linkAt(QPoint(x, y)) == link) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

// Sends the move directly to the widget and synchronously. The real pointer stays where it is, and
// the result does not depend on what lies under it.
void moveTo(QWidget* widget, const QPoint& point)
{
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A click on each link opens that link alone, a click on the plain text or beside it opens nothing, and the
// pointer is a hand over a link and the arrow elsewhere.
TEST(LoginTermsNoticeTest, ClicksOpenTheLinkUnderThemAndThePointerShowsWhereLinksAre)
{
    // The callbacks hold references to these counters, so they are declared before the column that
    // owns the widget.
    int terms = 0;
    int privacy = 0;
    Column column(linkedNotice(
                      catalogueTexts("en"), [&] { ++terms; }, [&] { ++privacy; }),
                  360, Qt::LeftToRight);
    auto* text = column.notice()->findChild<LoginLinkedText*>(QStringLiteral("login-terms-text"));
    ASSERT_NE(text, nullptr);
    ASSERT_FALSE(text->rect().isEmpty());
    const QPoint onTerms = pointOn(*text, QStringLiteral("terms"));
    const QPoint onPrivacy = pointOn(*text, QStringLiteral("privacy"));
    const QPoint onPlain = pointOn(*text, QString());
    ASSERT_NE(onTerms, QPoint(-1, -1));
    ASSERT_NE(onPrivacy, QPoint(-1, -1));

    // The two numbers are running totals after the click, not the change it makes.
    struct Click {
        const char* what;
        QPoint at;
        int terms;
        int privacy;
        Qt::CursorShape pointer;
    };
    // The order matters because the totals build up: "beside the text" expects terms to be 1 on
    // account of the click before it, and would read 2 if the click there opened the link again.
    const std::vector<Click> clicks{
        {"plain text", onPlain, 0, 0, Qt::ArrowCursor},
        {"terms", onTerms, 1, 0, Qt::PointingHandCursor},
        {"beside the text", QPoint(1, text->height() - 1), 1, 0, Qt::ArrowCursor},
        {"privacy", onPrivacy, 1, 1, Qt::PointingHandCursor},
        {"plain text again", onPlain, 1, 1, Qt::ArrowCursor},
    };
    for (const Click& click : clicks) {
        // The pointer's shape is checked after a move and before the click, as a user would see it
        // while hovering.
        moveTo(text, click.at);
        EXPECT_EQ(text->cursor().shape(), click.pointer) << click.what;
        QTest::mouseClick(text, Qt::LeftButton, {}, click.at);
        EXPECT_EQ(terms, click.terms) << click.what;
        EXPECT_EQ(privacy, click.privacy) << click.what;
    }
    QTest::mouseClick(text, Qt::RightButton, {}, onTerms);
    EXPECT_EQ(terms, 1) << "a right click opens nothing";
}

TEST(LoginTermsNoticeTest, IsReadOutAsStaticTextNamedByItsWords)
{
    Column column(linkedNotice(catalogueTexts("en")), 360, Qt::LeftToRight);
    auto* text = column.notice()->findChild<LoginLinkedText*>(QStringLiteral("login-terms-text"));
    ASSERT_NE(text, nullptr);
    // Qt keeps the interface and manages its lifetime, so it is not deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(text);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    const QString name = accessible->text(QAccessible::Name);
    // The accessible name must hold the words of both links, so that a screen reader speaks the
    // whole sentence and not just its plain parts.
    EXPECT_TRUE(name.contains(QStringLiteral("Terms of Service")) && name.contains(QStringLiteral("Privacy Policy")))
        << name.toStdString();
}

} // namespace
} // namespace merovin
