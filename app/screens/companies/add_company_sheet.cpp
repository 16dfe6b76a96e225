/*
 * Builds a modal sheet with one text field and hands the typed name to the awaiting coroutine. The
 * body widget owns the text controller that the field and the handlers share. Two lambdas carry
 * the logic: one closes the sheet with the trimmed name, the other follows the controller and
 * switches the add button on or off. Cancel closes the sheet without a value, which the caller
 * receives as an empty optional.
 */
#include "app/screens/companies/add_company_sheet.h"

#include "app/design/theme/companies_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/company_texts.h"
#include "app/l10n/texts/enter_texts.h"

#include <QPointer>
#include <QVBoxLayout>

namespace merovin {

QCoro::Task<std::optional<QString>> askCompanyName(QWidget* context)
{
    MerovinSheetOptions options;
    options.barrierDismissible = false;
    options.maxWidth = kCompaniesMetrics.addSheetMaxWidth;
    return showMerovinSheet<QString>(
        context,
        []() -> QWidget* {
            const ScreenTexts t(nullptr);
            auto* body = new QWidget;
            auto* layout = new QVBoxLayout(body);
            layout->setContentsMargins({});
            layout->setSpacing(kCompaniesMetrics.sheetSpacing);
            auto* prompt = new MerovinText(texts::enterCompanyNamePrompt(*t), merovinFont(MerovinFontRole::label),
                                           palette::color(palette::kMuted), 0);
            layout->addWidget(prompt);
            // A child of the body, so it lives as long as the field and the handlers that read it.
            auto* controller = new MerovinTextController(QString(), body);
            auto* add = new MerovinButton(texts::add(*t), {});
            add->setObjectName(QStringLiteral("company-add-confirm"));
            // Turns null once the body is destroyed, so a late press or Enter does nothing instead
            // of closing through a dangling pointer.
            QPointer<QWidget> holder = body;
            const auto submit = [holder, controller] {
                const QString name = controller->text().trimmed();
                // Enter in the field gets here even while the button is disabled, so the empty
                // check is needed again: "  Acme " closes with "Acme", while "   " leaves the
                // sheet open.
                if (holder && !name.isEmpty()) {
                    closeMerovinSheetWith(holder.data(), name);
                }
            };
            MerovinTextFieldOptions field;
            field.controller = controller;
            field.label = texts::companyName(*t);
            field.autofocus = true;
            field.keyboardType = MerovinKeyboardType::name;
            field.onSubmitted = [submit](const QString&) { submit(); };
            auto* name = new MerovinTextField(field);
            name->setObjectName(QStringLiteral("company-name-field"));
            layout->addWidget(name);
            const auto follow = [add, controller, submit] {
                // The empty function is what disables the button; as soon as the trimmed text has
                // a character, the real handler is put back.
                add->setOnPressed(controller->text().trimmed().isEmpty() ? std::function<void()>() : submit);
            };
            QObject::connect(controller, &MerovinTextController::changed, add, follow);
            // The signal reports later changes only, so this first call sets the button for the
            // field that is still empty.
            follow();
            auto* cancel = MerovinButton::secondary(texts::cancel(*t), [holder] {
                if (holder) {
                    closeMerovinSheet(holder.data());
                }
            });
            cancel->setObjectName(QStringLiteral("company-add-cancel"));
            MerovinFormSheetData data;
            data.title = texts::addCompany(*t);
            data.body = body;
            data.actions = {cancel, add};
            data.maxWidth = kCompaniesMetrics.addSheetMaxWidth;
            return new MerovinFormSheet(data);
        },
        options);
}

} // namespace merovin
