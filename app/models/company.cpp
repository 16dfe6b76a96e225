#include "app/models/company.h"

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

const Value* present(const Map& data, const char* key)
{
    const Value* value = data.find(key);
    return value && !value->isNull() ? value : nullptr;
}

[[noreturn]] void wrongKind(const char* key, const Value& value)
{
    throw CompanyFormatError(std::string("company field '") + key + "' holds " + Value::typeName(value.type()));
}

QString text(const Map& data, const char* key)
{
    const Value* value = present(data, key);
    if (!value) {
        return {};
    }
    if (!value->isString()) {
        wrongKind(key, *value);
    }
    return QString::fromStdString(value->asString());
}

const Map* modeEntry(const Map* stripeConnect, const QString& mode)
{
    const Value* entry = stripeConnect ? stripeConnect->find(mode.toStdString()) : nullptr;
    return entry && entry->isMap() ? &entry->asMap() : nullptr;
}

std::optional<QString> accountOf(const Map* entry)
{
    const Value* account = entry ? entry->find("connectedAccountId") : nullptr;
    if (!account || !account->isString() || account->asString().empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(account->asString());
}

} // namespace

Company Company::fromFirestore(const Map& data, const QString& documentId)
{
    Company company;
    company.id = documentId;
    company.name = text(data, "name");
    company.userId = text(data, "userId");
    if (const Value* created = present(data, "created")) {
        if (!created->isInteger()) {
            wrongKind("created", *created);
        }
        company.createdMs = created->asInteger();
    }
    if (const Value* connect = present(data, "stripeConnect")) {
        if (!connect->isMap()) {
            wrongKind("stripeConnect", *connect);
        }
        company.stripeConnect = connect->asMap();
    }
    return company;
}

std::optional<QString> Company::connectedAccountId(const QString& mode) const
{
    return accountOf(modeEntry(stripeConnect ? &*stripeConnect : nullptr, mode));
}

bool modeTakesPayments(const Map* stripeConnect, const QString& mode)
{
    const Map* entry = modeEntry(stripeConnect, mode);
    if (!accountOf(entry)) {
        return false;
    }
    const Value* charges = entry->find("chargesEnabled");
    return charges && charges->isBoolean() && charges->asBool();
}

} // namespace merovin
