#pragma once

#include <QObject>

namespace merovin {

class SignInState;

// Stands for a long-lived state holder whose subsystem is not in the program yet: it keeps no data and
// only records the signed-in user it was initialised with.
class PlaceholderHolder : public QObject {
    Q_OBJECT
public:
    explicit PlaceholderHolder(const QString& name, QObject* parent = nullptr);
    void initialize(const SignInState& user);
    void clear() { emit changed(); }
    int initializeCount() const { return initializeCount_; }

signals:
    void changed();

private:
    int initializeCount_ = 0;
};

} // namespace merovin
