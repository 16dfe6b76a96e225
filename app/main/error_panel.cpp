/*
 * Builds views with a fallback: if building fails, the failure is logged and a panel describing it
 * takes the view's place. The panel is a centred column made of a hand-painted icon and labels
 * that share one helper. It depends on no context or signed-in user, so it can be shown before
 * either exists.
 */
#include "app/main/error_panel.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_provider.h"
#include "app/services/crash_reporter.h"
#include "app/utils/exception_text.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWidget>

namespace merovin {

namespace {

// An outlined error sign: a ring with an exclamation mark.
class ErrorIcon final : public QWidget {
public:
    explicit ErrorIcon(QWidget* parent) : QWidget(parent) { setFixedSize(48, 48); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(palette::color(palette::kError), 4);
        painter.setPen(pen);
        // The 4-pixel stroke is centred on the ellipse's edge, which runs from 4 to 44, so the
        // ring covers 2 to 46 and fits the 48-pixel widget.
        painter.drawEllipse(QRectF(4, 4, 40, 40));
        // The round cap makes the single point below a round dot; the default cap would draw a
        // square. The painter holds a copy of the pen, so it has to be set again.
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(24, 14), QPointF(24, 27));
        painter.drawPoint(QPointF(24, 34));
    }
};

// The font comes by value, so the size and the cleared decorations affect this label alone. The
// text can be selected with the mouse, which lets a user copy the error details.
QLabel* label(const QString& text, const QColor& colour, int pixelSize, QFont font, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    font.setPixelSize(pixelSize);
    font.setUnderline(false);
    font.setStrikeOut(false);
    result->setFont(font);
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, colour);
    result->setPalette(palette);
    result->setAlignment(Qt::AlignCenter);
    result->setWordWrap(true);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return result;
}

} // namespace

QWidget* buildErrorPanel(const QString& errorDetails, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("error-panel"));
    // Without this a child widget does not paint its own Window colour, and the parent would show
    // through.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    // The local variable shares its name with the namespace, but a name before :: is never looked
    // up as a variable, so both can be used in one line.
    palette.setColor(QPalette::Window, palette::color(palette::kPage));
    panel->setPalette(palette);

    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(32, 32, 32, 32);
    // Matches the equal stretch after the column; together they keep it vertically centred.
    outer->addStretch(1);
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    column->addWidget(new ErrorIcon(panel), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    // The device's language: the user's choice may not be known when this panel is needed.
    const auto texts = lookupAppLocalizations(LocalizationProvider::deviceLocale());
    ensureMerovinFonts();
    column->addWidget(
        label(texts->somethingWentWrongTitle(), Qt::white, 16, merovinFont(MerovinFontRole::subtitle), panel));
    column->addSpacing(8);
    auto* details = label(errorDetails, palette::color(palette::kSecondary), 12,
                          merovinFont(MerovinFontRole::caption, true), panel);
    details->setObjectName(QStringLiteral("error-panel-details"));
    column->addWidget(details);
    column->addSpacing(16);
    column->addWidget(label(texts->restartTheApp(), palette::color(palette::kSecondary), 14,
                            merovinFont(MerovinFontRole::body), panel));
    outer->addLayout(column);
    outer->addStretch(1);
    return panel;
}

// A null result counts as a failure just like an exception, with a fixed text as its error. The
// panel is built outside the try block, so an exception thrown there reaches the caller.
QWidget* buildViewOrErrorPanel(const std::function<QWidget*(QWidget*)>& build, QWidget* parent)
{
    QString error;
    try {
        if (QWidget* view = build(parent)) {
            return view;
        }
        error = QStringLiteral("the view was not built");
    } catch (...) {
        // Synchronous: the panel shows the failure.
        error = exceptionText(std::current_exception());
    }
    logCrash(QStringLiteral("FrameworkError"), error, {}, QStringLiteral("building a view"));
    return buildErrorPanel(error, parent);
}

} // namespace merovin
