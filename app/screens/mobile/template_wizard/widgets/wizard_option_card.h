#pragma once

#include "app/design/widgets/merovin_tap_target.h"

#include <QString>
#include <functional>

namespace merovin {

class MerovinText;

// A small wizard card: a picture above a label, highlighted in the accent while selected; the whole card
// is the tap target (also while selected).
class WizardOptionCard : public MerovinTapTarget {
    Q_OBJECT
public:
    WizardOptionCard(QWidget* picture, const QString& label, bool selected, std::function<void()> onTap,
                     QWidget* parent = nullptr);

    bool selected() const { return selected_; }
    // Marks the card chosen or not, in place.
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
    MerovinText* label_ = nullptr;
};

// The method page's card: an icon tile, the bold title above a grey line of text.
class WizardChoiceCard : public MerovinTapTarget {
    Q_OBJECT
public:
    WizardChoiceCard(const QString& icon, const QString& title, const QString& subtitle, bool selected,
                     std::function<void()> onTap, QWidget* parent = nullptr);

    bool selected() const { return selected_; }
    // Marks the card chosen or not, in place.
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
    QWidget* tile_ = nullptr;
    MerovinText* heading_ = nullptr;
};

// Marks, among the cards inside `row`, the one named `chosen` as selected and the others not.
void markChosenCard(QWidget* row, const QString& chosen);

} // namespace merovin
