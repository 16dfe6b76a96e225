/*
 * Asks the back end for one company by country and tax ID and folds every failure into an empty
 * result. A state error, a network failure, a status other than 200 and a body that is not a JSON
 * object all look the same to the caller, so an empty result does not prove that the company does
 * not exist.
 */
#include "app/services/companies/company_lookup.h"

#include "app/log/log_categories.h"
#include "platform/errors/error.h"
#include "platform/json/json.h"
#include <QDebug>
#include <stdexcept>

namespace merovin {

QCoro::Task<std::optional<CompanyLookup>> lookupCompany(AuthedHttp api, QString country, QString taxId)
{
    try {
        AuthedHttp::Call call;
        call.path = AuthedHttp::pathOf({QStringLiteral("companies"), QStringLiteral("lookup")});
        call.query = AuthedHttp::Query{{QStringLiteral("country"), country}, {QStringLiteral("taxId"), taxId}};
        call.json = false;
        call.timeoutMs = 10'000;
        const HttpResponse response = co_await api.send(std::move(call));
        if (response.status != 200) {
            co_return std::nullopt;
        }
        const auto json = parseJson(response.body);
        if (!json || !json->is_object()) {
            co_return std::nullopt;
        }
        // Still inside the try, so an exception thrown while the model is built also ends as an
        // empty result.
        co_return CompanyLookup::fromJson(*json);
    } catch (const AuthedHttpStateError&) {
        co_return std::nullopt; // nobody signed in
    } catch (const std::exception& error) {
        qCDebug(lcCompanies).noquote() << "CompanyLookupService.lookup failed:" << error.what();
        co_return std::nullopt;
    }
}

} // namespace merovin
