#pragma once

#include <QWidget>

namespace merovin {

// A field that takes part in the validation and the reset of the form that encloses it.
class MerovinFormField : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Runs the validator, shows its error text and answers whether the field is valid.
    virtual bool validate() = 0;
    // Returns the field to its starting value (fields without one keep their text).
    virtual void reset() {}
};

// Encloses fields: validate() runs every field's validator, reset() resets them.
class MerovinForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool validate();
    void reset();
    static MerovinForm* of(const QWidget* inside);
    // Tells the form that one of its fields changed.
    void notifyChanged() { emit changed(); }

signals:
    void changed();
};

} // namespace merovin
