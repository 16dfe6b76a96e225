#pragma once

#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/sheet_base.h"
#include "app/models/campaign_draft.h"

#include <QList>
#include <QSizePolicy>
#include <functional>

namespace merovin {

// Hands the wizard a changed copy of its draft.
using CampaignDraftChanged = std::function<void(const CampaignDraft&)>;

// One step of the campaign wizard: shows the draft and reports every change through the callback; the
// wizard shows it each new draft, which the step shows through its kept rows, so a change keeps the
// keyboard focus and the pointer's place.
class CampaignStepView : public SheetBase {
    Q_OBJECT
public:
    CampaignStepView(CampaignDraft draft, CampaignDraftChanged onChanged, QWidget* parent = nullptr)
        : SheetBase(parent), draft_(std::move(draft)), onChanged_(std::move(onChanged))
    {
    }
    // Shows `draft`, the wizard's latest.
    virtual void setDraft(const CampaignDraft& draft) = 0;

protected:
    void change(const CampaignDraft& next) const
    {
        if (onChanged_) {
            onChanged_(next);
        }
    }
    // Shows these rows top to bottom, `spacing` apart, the space left below them.
    void showColumn(const QList<QWidget*>& rows, int spacing)
    {
        QWidget* column = box(QStringLiteral("step-column"), Qt::Vertical, rows, {}, spacing);
        QWidget* rest = row(QStringLiteral("step-rest"), true, [] {
            auto* space = new QWidget();
            space->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
            return space;
        });
        showRows({column, rest});
    }

    CampaignDraft draft_;
    CampaignDraftChanged onChanged_;
};

} // namespace merovin
