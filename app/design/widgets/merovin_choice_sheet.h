#pragma once

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

#include "app/design/widgets/kept_rows.h"
#include "app/design/widgets/merovin_choice.h"

namespace merovin {

// Visible rows of a choice sheet for a query: the indexes of the choices whose label contains the
// trimmed, lower-cased query (all for an empty query), and before each row whether a group header goes first.
struct MerovinChoiceRowPlan {
    int index;
    bool headerBefore;
};
QList<MerovinChoiceRowPlan> merovinChoiceRows(const QList<MerovinChoiceText>& choices, const QString& query);

// Opens the choice sheet over labels; completes with the picked index, none when dismissed.
QCoro::Task<std::optional<int>> showMerovinChoiceSheetIndex(QWidget* context, QList<MerovinChoiceText> choices,
                                                            int selected, QString title, bool searchable);

// Picks one choice in a sheet; completes with its value, none when dismissed.
template <typename T>
QCoro::Task<std::optional<T>> merovinChoiceValue(QCoro::Task<std::optional<int>> picked,
                                                 QList<MerovinChoice<T>> choices)
{
    const std::optional<int> index = co_await std::move(picked);
    if (!index || *index < 0 || *index >= choices.size()) {
        co_return std::nullopt;
    }
    co_return choices[*index].value;
}

// Picks one choice in a sheet; completes with its value, none when dismissed.
template <typename T>
QCoro::Task<std::optional<T>> showMerovinChoiceSheet(QWidget* context, QList<MerovinChoice<T>> choices,
                                                     std::optional<T> value, QString title, bool searchable = false)
{
    auto picked = showMerovinChoiceSheetIndex(context, merovinChoiceTexts(choices), merovinChoiceIndex(choices, value),
                                              title, searchable);
    return merovinChoiceValue<T>(std::move(picked), std::move(choices));
}

// The content of a choice sheet.
class MerovinChoiceSheetView : public QWidget {
    Q_OBJECT
public:
    MerovinChoiceSheetView(const QList<MerovinChoiceText>& choices, int selected, const QString& title, bool searchable,
                           QWidget* parent = nullptr);
    void setQuery(const QString& query);
    QStringList visibleLabels() const;

private:
    void showRows();

    QList<MerovinChoiceText> choices_;
    int selected_;
    QString query_;
    KeptRows kept_;
    KeptRowBox* rows_;
};

} // namespace merovin
