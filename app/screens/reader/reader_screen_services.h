#pragma once

#include "app/models/template_record.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class CardReaderProvider;
class GlobalTemplateProvider;
class Preferences;
class TemplatesProvider;
class UserDataProvider;

// What the reader screens read of the signed-in user, the templates and the desk's selection; absent
// parts answer nothing. Every object of `changeSources` has a changed() signal the screens follow.
struct ReaderScreenServices {
    QPointer<CardReaderProvider> reader;
    std::function<bool()> isEmployee;
    // Whether the role may change the account's settings ("settings.edit"); none: it may.
    std::function<bool()> mayEditSettings;
    std::function<QStringList()> readerOrder;
    // Stores the account's reader order; fails with the write's error.
    std::function<QCoro::Task<>(QStringList ids)> saveReaderOrder;
    std::function<TemplateList()> templates;
    // None when the selection cannot be read.
    std::function<std::optional<QStringList>()> selectedTemplateIds;
    std::function<std::optional<QString>()> selectedTemplateId;
    std::function<std::optional<TemplateRecord>()> selectedTemplateData;
    // The account's verified custom domain.
    std::function<std::optional<QString>()> accountDomain;
    QList<QPointer<QObject>> changeSources;
    // None: the process-wide store.
    std::shared_ptr<Preferences> preferences;
    std::function<void(const QString& location)> navigate;

    // The services over the application's holders (any may be null).
    static ReaderScreenServices of(CardReaderProvider* reader, UserDataProvider* user, TemplatesProvider* templates,
                                   GlobalTemplateProvider* selection);

    bool employee() const { return isEmployee && isEmployee(); }
    bool settingsEditable() const { return !mayEditSettings || mayEditSettings(); }
    TemplateList templateList() const { return templates ? templates() : TemplateList(); }
    QStringList savedReaderOrder() const { return readerOrder ? readerOrder() : QStringList(); }
    std::optional<QStringList> activeIds() const
    {
        return selectedTemplateIds ? selectedTemplateIds() : std::optional<QStringList>(QStringList());
    }
    void go(const QString& location) const
    {
        if (navigate) {
            navigate(location);
        }
    }
    // Calls `onChange` whenever a source or the reader changes, while `receiver` lives.
    void follow(QObject* receiver, std::function<void()> onChange) const;
};

// Calls its function on each changed() of the objects it was hooked to; a child of the receiver.
class ReaderChangeRelay : public QObject {
    Q_OBJECT
public:
    ReaderChangeRelay(std::function<void()> onChange, QObject* parent) : QObject(parent), onChange_(std::move(onChange))
    {
    }

public slots:
    void fire()
    {
        if (onChange_) {
            onChange_();
        }
    }

private:
    std::function<void()> onChange_;
};

} // namespace merovin
