#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace merovin {

// One option of a choice control: value, label, optional secondary text and optional group header.
template <typename T>
struct MerovinChoice {
    T value;
    QString label;
    std::optional<QString> detail;
    std::optional<QString> group;
};

// The shown part of a choice, without its value.
struct MerovinChoiceText {
    QString label;
    std::optional<QString> detail;
    std::optional<QString> group;
};

template <typename T>
QList<MerovinChoiceText> merovinChoiceTexts(const QList<MerovinChoice<T>>& choices)
{
    QList<MerovinChoiceText> texts;
    for (const auto& choice : choices) {
        texts.append({choice.label, choice.detail, choice.group});
    }
    return texts;
}

// Index of the first choice whose value equals the value, or -1.
template <typename T>
int merovinChoiceIndex(const QList<MerovinChoice<T>>& choices, const std::optional<T>& value)
{
    if (!value) {
        return -1;
    }
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (choices[i].value == *value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace merovin
