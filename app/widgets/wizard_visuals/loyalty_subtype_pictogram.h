#pragma once

#include "app/models/template_draft.h"

#include <QWidget>

namespace merovin {

// The small red card that stands for a loyalty subtype: a points figure, four stamp dots, or both.
class LoyaltySubtypePictogram : public QWidget {
    Q_OBJECT
public:
    explicit LoyaltySubtypePictogram(LoyaltySubtype subtype, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LoyaltySubtype subtype_;
};

} // namespace merovin
