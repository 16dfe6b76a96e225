#pragma once

#include "app/design/widgets/merovin_choice_controls.h"

#include "app/design/widgets/merovin_form.h"
#include "app/models/membership_plan.h"

#include <QPointer>
#include <array>

namespace merovin {

class AppLocalizations;
class MerovinTextController;
class MerovinTextField;

// What the plan form holds.
struct MembershipPlanFormValues {
    QString name;
    QString nameEnglish;
    QString description;
    QString descriptionEnglish;
    QString arrivals;
    QString duration = QStringLiteral("1");
    QString price = QStringLiteral("0.00");
    QString dailyLimit;
    QString vat = QStringLiteral("25.0");
    MembershipType type = MembershipType::timeOnly;
    DurationUnit unit = DurationUnit::month;
    bool priceIncludesVat = true;
    bool requiresVerification = false;

    // A stored plan's values: the price with two decimals, the VAT rate with one, the English texts from
    // the plan's "en" entries.
    static MembershipPlanFormValues of(const MembershipPlan& plan);
};

// The fields of a membership plan (names, price and VAT, settings, kind, arrivals, daily limit and duration),
// validated on validate(); the fields a kind does not use are hidden and not validated. Changing the kind
// away from arrivals empties the arrivals.
class MembershipPlanForm : public MerovinForm {
    Q_OBJECT
public:
    MembershipPlanForm(const MembershipPlanFormValues& initial, const AppLocalizations& texts,
                       QWidget* parent = nullptr);
    ~MembershipPlanForm() override;

    MembershipPlanFormValues values() const;
    void selectType(MembershipType type);
    void setEnabledForEditing(bool enabled);

signals:
    void resized();

private:
    void showKind();
    MerovinSegmented<MembershipType>* buildKindSelector();

    MembershipPlanFormValues state_;
    std::array<MerovinTextController*, 9> controllers_{};
    QPointer<QWidget> arrivalsField_;
    QPointer<QWidget> employeeNotice_;
    QPointer<QWidget> periodFields_;
    QList<MerovinSegment<MembershipType>> kinds_;
    QPointer<MerovinSegmented<MembershipType>> kindSelector_;
};

} // namespace merovin
