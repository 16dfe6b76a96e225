/*
 * Reads a company document and answers questions about its nested business and payment maps.
 * Loading checks the kinds of the top-level fields, apart from fiscalization, and copies the
 * nested maps. The accessors look inside those copies at call time, where a missing level or a
 * wrong kind gives none instead of an error. The payment functions take a bare stripeConnect map,
 * so they also work without a Company.
 */
#include "app/models/company.h"

#include "app/models/document_fields.h"

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

std::optional<Map> mapCopy(const Map* map)
{
    // The copy lets the company outlive the document map it was read from.
    return map ? std::optional<Map>(*map) : std::nullopt;
}

// A text of a nested map, none when absent or not a text.
std::optional<QString> textIn(const Map* data, const char* key)
{
    const Value* value = data ? data->find(key) : nullptr;
    if (!value || !value->isString()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->asString());
}

const Map* mapIn(const Map* data, const std::string& key)
{
    const Value* value = data ? data->find(key) : nullptr;
    return value && value->isMap() ? &value->asMap() : nullptr;
}

// The result points into `businessInfo`, so it must not be kept longer than that map.
const Map* address(const std::optional<Map>& businessInfo)
{
    return mapIn(businessInfo ? &*businessInfo : nullptr, "address");
}

} // namespace

Company Company::fromFirestore(const Map& data, const QString& documentId)
{
    const DocumentFields fields("companies", data);
    Company company;
    company.id = documentId;
    company.name = fields.text("name").value_or(QString());
    company.userId = fields.text("userId").value_or(QString());
    // A missing creation time becomes 0, while a missing update time stays none.
    company.createdMs = fields.integer("created").value_or(0);
    company.updatedMs = fields.integer("updated");
    company.businessInfo = mapCopy(fields.map("businessInfo"));
    company.fiscalization = mapCopy(mapIn(&data, "fiscalization"));
    company.stripeConnect = mapCopy(fields.map("stripeConnect"));
    return company;
}

QString Company::legalBusinessName() const
{
    // An empty legalBusinessName counts as present and is returned; the name steps in only when
    // the field is absent or not a text.
    return textIn(businessInfo ? &*businessInfo : nullptr, "legalBusinessName").value_or(name);
}

std::optional<QString> Company::taxId() const
{
    return textIn(businessInfo ? &*businessInfo : nullptr, "taxId");
}

std::optional<QString> Company::country() const
{
    return textIn(address(businessInfo), "country");
}

std::optional<QString> Company::city() const
{
    return textIn(address(businessInfo), "city");
}

std::optional<QString> Company::connectedAccountId(const QString& mode) const
{
    return connectedAccountOf(stripeConnect ? &*stripeConnect : nullptr, mode);
}

std::optional<QString> connectedAccountOf(const Map* stripeConnect, const QString& mode)
{
    // The mode is the key of a nested map: "test" reads stripeConnect.test.connectedAccountId. An
    // empty id is turned into none, so callers need to test only the optional.
    const std::optional<QString> account = textIn(mapIn(stripeConnect, mode.toStdString()), "connectedAccountId");
    return account && !account->isEmpty() ? account : std::nullopt;
}

std::optional<QString> connectErrorOf(const Map* stripeConnect, const QString& mode)
{
    // Once error is a map, its answer is final: with an entry for "live" alone, asking for "test"
    // gives none and stripeConnectError is not read.
    if (const Value* error = stripeConnect ? stripeConnect->find("error") : nullptr; error && error->isMap()) {
        return textIn(&error->asMap(), mode.toStdString().c_str());
    }
    return textIn(stripeConnect, "stripeConnectError");
}

bool modeTakesPayments(const Map* stripeConnect, const QString& mode)
{
    if (!connectedAccountOf(stripeConnect, mode)) {
        return false;
    }
    // mapIn cannot give null here, because connectedAccountOf has just found an account inside the
    // same map. A missing or non-boolean chargesEnabled counts as not enabled.
    const Value* charges = mapIn(stripeConnect, mode.toStdString())->find("chargesEnabled");
    return charges && charges->isBoolean() && charges->asBool();
}

} // namespace merovin
