#pragma once

#include <QWidget>

namespace merovin {

// The round badge of a reward tier: its text over the accent gradient when reached, else the dark fill.
class StampTierBadge : public QWidget {
    Q_OBJECT
public:
    StampTierBadge(const QString& text, bool reached, int size, QWidget* parent = nullptr);

    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool reached_;
};

} // namespace merovin
