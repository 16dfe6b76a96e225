#pragma once

#include "platform/json/json.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace merovin {

// The account's templates (a JSON list of template maps), kept in step with the signed-in user.
class TemplateListSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual Json templates() const = 0;
    virtual void clear() = 0;
signals:
    void changed();
};

// The template selected on this desk: its id and the data stored with it.
class TemplateSelectionSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::optional<QString> selectedTemplateId() const = 0;
    virtual std::optional<Json> storedTemplateData() const = 0;
    virtual void selectTemplate(const QString& id, const Json& data) = 0;
    virtual void clearSelection() = 0;
signals:
    void changed();
};

// The default template this desk keeps in its preferences.
class DefaultTemplateSource {
public:
    virtual ~DefaultTemplateSource() = default;
    // Whether the desk holds a default template for the account; a choice stored for another account is
    // cleared and answers false.
    virtual QCoro::Task<bool> hasSelectedDefaultTemplate(std::optional<QString> accountId) = 0;
    virtual std::optional<QString> defaultTemplateId() const = 0;
    virtual std::optional<Json> defaultTemplateData() const = 0;
    virtual void clearDefaultTemplate() = 0;
};

} // namespace merovin
