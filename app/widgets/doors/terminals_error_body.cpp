/*
 * Builds a static error panel in its constructor: an icon, a title and a detail text stacked in
 * one column, with fixed object names by which the texts can be found.
 */
#include "app/widgets/doors/terminals_error_body.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/terminals_metrics.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"

#include <QVBoxLayout>

namespace merovin {

TerminalsErrorBody::TerminalsErrorBody(const QString& title, const QString& detail, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("terminals-error"));
    const TerminalsMetrics& m = kTerminalsMetrics;
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(m.fieldSpacing);
    // This stretch and the one at the end share the spare height, which keeps the group in the
    // vertical middle.
    layout->addStretch();
    // The icon is centred by the layout and keeps its own size; the two texts below fill the width
    // and centre their lines inside it.
    layout->addWidget(new MerovinIconView(MerovinIcon::outlined(QStringLiteral("error_outline")), m.errorIconSize,
                                          palette::color(palette::kError)),
                      0, Qt::AlignHCenter);
    auto* heading = new MerovinText(title, merovinFont(MerovinFontRole::leadStrong), Qt::white, 0);
    heading->setObjectName(QStringLiteral("terminals-error-title"));
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    auto* text = new MerovinText(detail, merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary), 0);
    text->setObjectName(QStringLiteral("terminals-error-detail"));
    text->setAlignment(Qt::AlignHCenter);
    layout->addWidget(text);
    layout->addStretch();
}

} // namespace merovin
