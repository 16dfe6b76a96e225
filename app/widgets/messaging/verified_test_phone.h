#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace merovin {

class MerovinIconButton;

// One verified test phone of the verifier's full view: a green mark, the number and its remove button
// (a spinner while this number is being removed; disabled without a remove callback).
class VerifiedTestPhone : public QWidget {
    Q_OBJECT
public:
    VerifiedTestPhone(const QString& phone, std::function<void()> onRemove, bool removing, const QString& removeKey,
                      const QString& removeTip, QWidget* parent = nullptr);

    MerovinIconButton* removeButton() const { return remove_; }

private:
    MerovinIconButton* remove_;
};

} // namespace merovin
