#pragma once

#include <QObject>

namespace merovin {

// A boolean that tells its listeners when it changes; after dispose() it keeps its value and stays silent.
class BoolNotifier : public QObject {
    Q_OBJECT
public:
    explicit BoolNotifier(bool value = false, QObject* parent = nullptr) : QObject(parent), value_(value) {}

    bool value() const { return value_; }
    void setValue(bool value)
    {
        if (disposed_ || value == value_) {
            return;
        }
        value_ = value;
        emit changed(value_);
    }
    void dispose() { disposed_ = true; }
    bool isDisposed() const { return disposed_; }

signals:
    void changed(bool value);

private:
    bool value_;
    bool disposed_ = false;
};

} // namespace merovin
