#pragma once

#include <QString>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/l10n/app_localizations.h"
#include "app/l10n/app_localizations_registry.h"

namespace merovin::test {

// A UTF-16 literal as a QString.
inline QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Every key of `catalogue` reads as the English one exactly when it is in `asEnglish`; a failure names the key.
inline void expectOnlyListedKeysReadAsInEnglish(const AppLocalizations& catalogue,
                                                const std::set<std::string>& asEnglish)
{
    const auto en = lookupAppLocalizations({"en"});
    for (const auto& call : l10n::accessorCalls())
        EXPECT_EQ(call.call(catalogue) == call.call(*en), asEnglish.count(call.key) == 1) << call.key;
}

} // namespace merovin::test
