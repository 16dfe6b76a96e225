/*
 * Shows an icon button that explains one topic on a sheet. A press hands the sheet opener a
 * function that builds the content from the title and text given to the button.
 */
#include "app/widgets/enroll_qr/wizard_info_button.h"

#include "app/design/theme/enroll_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace merovin {

// The returned widget has no parent, so the caller has to take ownership of it.
QWidget* buildWizardInfoSheet(const QString& title, const QString& body)
{
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("wizard-info-sheet"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kEnrollMetrics.sheetPadding);
    column->setSpacing(kEnrollMetrics.columnSpacing);
    auto* head = new QHBoxLayout();
    head->setSpacing(kEnrollMetrics.rowSpacing);
    auto* icon = new MerovinIconView(MerovinIcon::outlined("info"), kEnrollMetrics.infoIconSize,
                                     palette::color(palette::kAccent));
    head->addWidget(icon);
    // The stretch of 1 gives the title all the width the icon leaves over.
    head->addWidget(new MerovinText(title, merovinFont(MerovinFontRole::subtitleBold), palette::color(palette::kWhite)),
                    1);
    column->addLayout(head);
    auto* text = new MerovinText(body, merovinFont(MerovinFontRole::body), palette::color(palette::kSecondary), 0);
    text->setObjectName(QStringLiteral("wizard-info-body"));
    column->addWidget(text);
    // A plain outer widget with zero margins lets the sheet chrome fill it edge to edge.
    auto* chrome = new QWidget();
    auto* layout = new QVBoxLayout(chrome);
    layout->setContentsMargins(QMargins());
    layout->addWidget(new MerovinSheetChrome(content));
    return chrome;
}

WizardInfoButton::WizardInfoButton(const QString& title, const QString& body, QWidget* parent)
    : MerovinIconButton(MerovinIcon::outlined("info"), title, {}, false, false, parent)
{
    setObjectName(QStringLiteral("wizard-info-button"));
    setFixedSize(kEnrollMetrics.infoButtonSide, kEnrollMetrics.infoButtonSide);
    // The guarded pointer turns a press that arrives after the button is destroyed into a no-op.
    // Title and body are captured by value, so building the sheet never reads the button.
    QPointer<WizardInfoButton> self(this);
    setOnPressed([self, title, body] {
        if (self) {
            openMerovinSheet(
                self, [title, body] { return buildWizardInfoSheet(title, body); }, {}, [](const std::any&) {});
        }
    });
}

} // namespace merovin
