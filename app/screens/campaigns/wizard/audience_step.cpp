/*
 * Shows the draft's audience clauses as editable rule rows with a summary line below them. An edit
 * does not touch draft_ here: apply() hands a normalised copy to the wizard, which answers through
 * setDraft(), and that stores the draft, starts a count if the clauses differ and refreshes the
 * rows. Rows are kept while the values they were built from stay equal, so their callbacks outlive
 * many drafts and read draft_ when they run. A count ends later, and the holder's changed signal
 * then refreshes the summary.
 */
#include "app/screens/campaigns/wizard/audience_step.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_number_field.h"
#include "app/design/widgets/merovin_picker_fields.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/add_texts.h"
#include "app/l10n/texts/campaign_texts.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/remove_texts.h"
#include "app/models/campaign_wizard_rules.h"
#include "app/screens/campaigns/campaign_components.h"
#include "app/screens/campaigns/campaign_metrics.h"
#include "app/utils/campaign_summaries.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace merovin {

namespace {

Json listOf(const AudienceClauses& clauses)
{
    Json list = Json::array();
    for (const AudienceClause& clause : clauses) {
        list.push_back(clause);
    }
    return list;
}

// Cuts a fraction toward zero: 2.9 gives 2 and -2.9 gives -2. When jsonNumber finds no number the
// result is empty and the caller picks its default, -30 for days and 0 for a number field.
std::optional<qint64> wholeValue(const AudienceClause& clause)
{
    const std::optional<double> value = jsonNumber(clause, "value");
    return value ? std::optional<qint64>(static_cast<qint64>(std::trunc(*value))) : std::nullopt;
}

// Changes the label only: "gold" is shown as "Gold" while the clause stores "gold".
QString capitalised(const QString& option)
{
    return option.isEmpty() ? option : option.left(1).toUpper() + option.mid(1);
}

// The count of days with a direction: a signed day count, negative for days ago.
class RelativeDaysInput : public QWidget {
public:
    // Splits the signed count into a size and a direction: -7 shows 7 days ago, 3 shows 3 days
    // from now. Zero counts as ago.
    RelativeDaysInput(const AudienceClause& clause, std::function<void(qint64)> write, const QString& key)
        : write_(std::move(write))
    {
        const ScreenTexts t(nullptr);
        const std::optional<qint64> value = wholeValue(clause);
        const qint64 signedDays = value.value_or(-30);
        ago_ = signedDays < 1;
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(QMargins());
        row->setSpacing(kCampaignMetrics.chipGap);
        MerovinNumberFieldOptions number;
        number.value = static_cast<int>(std::llabs(signedDays));
        number.min = 0;
        number.onChanged = [this](std::optional<int> typed) {
            // An emptied field passes no number and writes nothing, so the clause keeps its last
            // count.
            if (typed && *typed >= 0) {
                days_ = *typed;
                write_(ago_ ? -days_ : days_);
            }
        };
        // Taken from the clause because the direction can be picked before any typing: for a
        // clause of -7, switching to days from now must write 7, not the member's default 30.
        days_ = number.value;
        auto* field = new MerovinNumberField(number);
        field->setObjectName(key + QStringLiteral("-days"));
        row->addWidget(field, 1);
        QList<MerovinChoice<bool>> directions{{true, texts::ruleDaysAgo(*t), std::nullopt, std::nullopt},
                                              {false, texts::ruleDaysFromNow(*t), std::nullopt, std::nullopt}};
        MerovinDropdownOptions named;
        named.key = key + QStringLiteral("-direction");
        named.sheetTitle = texts::rulePickValue(*t);
        row->addWidget(new MerovinDropdownField<bool>(
                           [this](const std::optional<bool>& ago) {
                               if (ago) {
                                   ago_ = *ago;
                                   write_(ago_ ? -days_ : days_);
                               }
                           },
                           directions, ago_, named),
                       1);
    }

private:
    std::function<void(qint64)> write_;
    bool ago_ = true;
    int days_ = 30;
};

} // namespace

// Without a counter counts_ stays null, which the other methods check for. The count reads draft_
// at each reload and passes the clauses by value, so a later draft does not alter the input of a
// count under way.
DesktopAudienceStep::DesktopAudienceStep(CampaignDraft draft, CampaignDraftChanged onChanged, AudienceCounter counter,
                                         QWidget* parent)
    : CampaignStepView(std::move(draft), std::move(onChanged), parent)
{
    setObjectName(QStringLiteral("campaign-audience-step"));
    if (counter) {
        counts_ = new OneShotHolderOf<qint64>(
            QStringLiteral("CampaignAudienceCount"),
            [this, count = std::move(counter)] { return count(draft_.audienceClauses); }, this);
    }
    recount();
    refreshNow();
    if (counts_ != nullptr) {
        connect(counts_, &OneShotHolder::changed, this, [this] { refreshNow(); });
    }
}

// draft_ is stored first because both following calls read it, and the refresh comes last so that
// the summary shows the state after the reload.
void DesktopAudienceStep::setDraft(const CampaignDraft& draft)
{
    draft_ = draft;
    recount();
    refreshNow();
}

// Normalising may change the list, so what comes back through setDraft() can differ from what was
// passed in. Callbacks therefore start from draft_ each time and keep no list of their own.
void DesktopAudienceStep::apply(const AudienceClauses& clauses)
{
    change(draft_.copyWith({.audienceClauses = normalizeAudience(clauses)}));
}

// Compares the clauses, as serialised text, with the last list counted. counted_ starts empty, so
// the first call counts even a list without clauses. A count that failed is not repeated until the
// clauses change.
void DesktopAudienceStep::recount()
{
    if (counts_ == nullptr) {
        return;
    }
    const std::string encoded = toText(listOf(draft_.audienceClauses));
    if (counted_ == encoded) {
        return;
    }
    counted_ = encoded;
    ++countsStarted_;
    counts_->reload();
}

bool DesktopAudienceStep::countPending() const
{
    return counts_ != nullptr && counts_->isLoading();
}

void DesktopAudienceStep::refresh()
{
    const ScreenTexts t(nullptr);
    const CampaignMetrics& m = kCampaignMetrics;
    QList<QWidget*> rows{
        row(QStringLiteral("header"),
            QStringList{texts::campaignAudienceTitle(*t), texts::campaignAudienceSubtitle(*t)},
            [&] { return campaignStepHeader(texts::campaignAudienceTitle(*t), texts::campaignAudienceSubtitle(*t)); }),
        row(QStringLiteral("rules-label"), texts::customRulesTitle(*t),
            [&] { return campaignSectionLabel(texts::customRulesTitle(*t)); }),
        row(QStringLiteral("rules-hint"), texts::customRulesHint(*t),
            [&] { return campaignHint(texts::customRulesHint(*t)); })};

    // A rule's row is built again when rules are added or removed or it changes field, condition or choice;
    // typed values stay in their inputs.
    const std::vector<int> indices = audienceRuleIndices(draft_.audienceClauses);
    // The index is a position in draft_.audienceClauses, not among the visible rows; the replace
    // and remove calls depend on that.
    for (const int index : indices) {
        const AudienceClause& clause = draft_.audienceClauses[static_cast<std::size_t>(index)];
        const AudienceField& field = audienceFieldOf(clause);
        // The number of rules is included because a removal moves later rules down. With rules 0,
        // 1 and 2, removing 1 puts the old 2 at index 1; if both had the same field and condition,
        // the kept row would go on showing the removed rule's value.
        QStringList view{QString::number(indices.size()), field.field,
                         QString::fromStdString(jsonString(clause, "op").value_or(""))};
        // The dropdown gets its choice when the row is built, so a new choice needs a new row.
        // Doing the same for typed text would replace the input at each keystroke.
        if (field.type == AudienceFieldType::enumField) {
            view << QString::fromStdString(jsonString(clause, "value").value_or(""));
        }
        QWidget* rule = row(QStringLiteral("rule-%1").arg(index), view, [&] { return ruleRow(index); });
        const QString name = QStringLiteral("campaign-rule-%1-value").arg(index);
        // A kept row got its invalid mark when it was built, so the mark is set again here to
        // follow the typing. The lookup relies on the object name that ruleRow() gives the text
        // field.
        if (auto* text = rule->findChild<MerovinTextField*>(name)) {
            text->setInvalid(audienceRuleIsBlank(clause));
        }
        rows.append(rule);
    }

    rows.append(row(QStringLiteral("add"), texts::addRule(*t), [&] {
        auto* line = new QWidget();
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(QMargins());
        auto* add = MerovinButton::secondary(
            texts::addRule(*t), [this] { apply(addAudienceRule(draft_.audienceClauses)); }, MerovinButtonSize::regular,
            MerovinIcon::rounded(QStringLiteral("add")));
        add->setObjectName(QStringLiteral("campaign-audience-add"));
        layout->addWidget(add);
        layout->addStretch(1);
        return line;
    }));

    const bool pending = countPending();
    const std::optional<qint64> shown =
        pending || counts_ == nullptr || !counts_->isReady() ? std::nullopt : counts_->value();
    const QString summaryText = audienceSummaryFromClauses(listOf(draft_.audienceClauses), *t, shown);
    // The pending flag is needed beside the text: if a count ends without a size, the text equals
    // the one shown while it ran, and only the flag makes the spinner give way to the icon.
    rows.append(row(QStringLiteral("summary"), QStringList{QString::number(pending), summaryText}, [&] {
        auto* summary = new QWidget();
        summary->setObjectName(QStringLiteral("campaign-audience-summary"));
        auto* line = new QHBoxLayout(summary);
        line->setContentsMargins(QMargins());
        line->setSpacing(m.chipGap);
        if (pending) {
            line->addWidget(new MerovinSpinner(m.summarySpinner, QColor::fromRgba(palette::kAccent)));
        } else {
            line->addWidget(new MerovinIconView(MerovinIcon::outlined(QStringLiteral("group")), m.summaryIcon,
                                                QColor::fromRgba(palette::kSecondary)));
        }
        auto* text =
            new MerovinText(summaryText, merovinFont(MerovinFontRole::label), QColor::fromRgba(palette::kLight), 0);
        text->setObjectName(QStringLiteral("campaign-audience-summary-text"));
        line->addWidget(text, 1);
        return summary;
    }));
    showColumn(rows, m.fieldGap);
}

// Builds the row for an index that must exist in the clause list. The local clause is a copy that
// only fills the inputs; it is out of date after the first typed value, so edits go through
// draft_.
QWidget* DesktopAudienceStep::ruleRow(int index)
{
    const ScreenTexts t(nullptr);
    const CampaignMetrics& m = kCampaignMetrics;
    const AudienceClause clause = draft_.audienceClauses[static_cast<std::size_t>(index)];
    const AudienceField& field = audienceFieldOf(clause);
    const QString key = QStringLiteral("campaign-rule-%1").arg(index);
    auto* rowWidget = new QWidget();
    rowWidget->setObjectName(key);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(QMargins());
    row->setSpacing(m.chipGap);
    auto replace = [this, index](const AudienceClause& next) {
        apply(replaceAudienceRule(draft_.audienceClauses, index, next));
    };

    QList<MerovinChoice<QString>> fields;
    for (const AudienceField& entry : audienceFieldCatalog()) {
        fields.append({entry.field, audienceFieldLabel(entry.field, *t), std::nullopt, std::nullopt});
    }
    MerovinDropdownOptions fieldNamed;
    fieldNamed.key = key + QStringLiteral("-field");
    fieldNamed.hint = texts::rulePickField(*t);
    fieldNamed.sheetTitle = texts::rulePickField(*t);
    const QString current = field.field;
    row->addWidget(new MerovinDropdownField<QString>(
                       [replace, current](const std::optional<QString>& picked) {
                           // Another field starts a fresh rule, because the old condition and
                           // value may not fit its type. Picking the field already set does
                           // nothing, which keeps the rule's value.
                           const AudienceField* entry = picked ? audienceFieldNamed(*picked) : nullptr;
                           if (entry != nullptr && *picked != current) {
                               replace(newAudienceRule(*entry));
                           }
                       },
                       fields, current, fieldNamed),
                   3);

    QList<MerovinChoice<QString>> operators;
    for (const QString& op : field.operators) {
        operators.append({op, opLabel(op, field.type, *t), std::nullopt, std::nullopt});
    }
    // A condition that is missing or not among the field's operators leaves the dropdown without a
    // selection.
    const QString op = QString::fromStdString(jsonString(clause, "op").value_or(""));
    MerovinDropdownOptions opNamed;
    opNamed.key = key + QStringLiteral("-op");
    opNamed.hint = texts::rulePickCondition(*t);
    opNamed.sheetTitle = texts::rulePickCondition(*t);
    row->addWidget(new MerovinDropdownField<QString>(
                       [this, index](const std::optional<QString>& picked) {
                           // The latest clause: a value typed since the row was built stays.
                           if (picked && index < static_cast<int>(draft_.audienceClauses.size())) {
                               AudienceClause next = draft_.audienceClauses[static_cast<std::size_t>(index)];
                               next["op"] = picked->toStdString();
                               apply(replaceAudienceRule(draft_.audienceClauses, index, next));
                           }
                       },
                       operators, field.operators.contains(op) ? std::optional<QString>(op) : std::nullopt, opNamed),
                   3);

    // Each value edit writes a copy of the latest clause at this index.
    auto writeValue = [this, index](const Json& value) {
        // An edit that arrives after the list has shrunk past this index is dropped.
        if (index >= static_cast<int>(draft_.audienceClauses.size())) {
            return;
        }
        AudienceClause next = draft_.audienceClauses[static_cast<std::size_t>(index)];
        next["value"] = value;
        apply(replaceAudienceRule(draft_.audienceClauses, index, next));
    };
    QWidget* value = nullptr;
    switch (field.type) {
    case AudienceFieldType::number: {
        MerovinNumberFieldOptions number;
        // A clause without a number shows 0, but nothing is written until a number is typed.
        // Clearing the field writes nothing either.
        number.value = static_cast<int>(wholeValue(clause).value_or(0));
        number.onChanged = [writeValue](std::optional<int> typed) {
            if (typed) {
                writeValue(*typed);
            }
        };
        value = new MerovinNumberField(number);
        value->setObjectName(key + QStringLiteral("-value"));
        break;
    }
    // The two inputs are named with -days and -direction instead of -value, so the blank marking
    // in refresh() does not apply to them.
    case AudienceFieldType::date:
        value = new RelativeDaysInput(
            clause, [writeValue](qint64 days) { writeValue(days); }, key);
        break;
    case AudienceFieldType::string: {
        const QString text = QString::fromStdString(jsonString(clause, "value").value_or(""));
        MerovinTextFieldOptions options;
        options.controller = new MerovinTextController(text, rowWidget);
        options.invalid = text.trimmed().isEmpty();
        // Unlike a number, emptied text is written too, so the clause can become blank and
        // refresh() then marks the field invalid.
        options.onChanged = [writeValue](const QString& typed) { writeValue(typed.toStdString()); };
        value = new MerovinTextField(options);
        value->setObjectName(key + QStringLiteral("-value"));
        break;
    }
    case AudienceFieldType::enumField: {
        QList<MerovinChoice<QString>> options;
        for (const QString& option : field.options) {
            options.append({option, capitalised(option), std::nullopt, std::nullopt});
        }
        // A stored value that the field does not offer selects nothing, and the clause keeps it
        // until another is picked.
        const QString chosen = QString::fromStdString(jsonString(clause, "value").value_or(""));
        MerovinDropdownOptions named;
        named.key = key + QStringLiteral("-value");
        named.hint = texts::rulePickValue(*t);
        named.sheetTitle = texts::rulePickValue(*t);
        value = new MerovinDropdownField<QString>(
            [writeValue](const std::optional<QString>& picked) {
                if (picked) {
                    writeValue(picked->toStdString());
                }
            },
            options, field.options.contains(chosen) ? std::optional<QString>(chosen) : std::nullopt, named);
        break;
    }
    // There is no value to enter; the empty widget fills the column so that the remove button
    // lines up with the other rows.
    case AudienceFieldType::boolean:
        value = new QWidget();
        break;
    }
    row->addWidget(value, 4);
    auto* remove = new MerovinIconButton(MerovinIcon::rounded(QStringLiteral("close")), texts::removeRule(*t),
                                         [this, index] { apply(removeAudienceRule(draft_.audienceClauses, index)); });
    remove->setObjectName(key + QStringLiteral("-remove"));
    row->addWidget(remove, 0, Qt::AlignVCenter);
    return rowWidget;
}

} // namespace merovin
