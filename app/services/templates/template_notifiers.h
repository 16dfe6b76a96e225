#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

// A process-wide value that tells its listeners when it changes.
class DefaultTemplateIdNotifier : public QObject {
    Q_OBJECT
public:
    const std::optional<QString>& value() const { return value_; }
    // Notifies only when the value differs.
    void setValue(const std::optional<QString>& value);

signals:
    void changed();

private:
    std::optional<QString> value_;
};

class SavedTemplateSetNotifier : public QObject {
    Q_OBJECT
public:
    const QStringList& value() const { return value_; }
    // Notifies on every call (each save publishes a new list).
    void setValue(const QStringList& value);

signals:
    void changed();

private:
    QStringList value_;
};

} // namespace merovin
