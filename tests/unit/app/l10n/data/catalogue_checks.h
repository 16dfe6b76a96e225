#pragma once

#include <QString>

#include <functional>
#include <set>
#include <string>
#include <vector>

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

// One counted message of a catalogue, named in failure output.
struct CountedMessage {
    const char* name;
    std::function<QString(qint64)> text;
};

// A count and the text each message gives for it, in the order the messages are listed.
struct PluralRow {
    qint64 count;
    std::vector<const char16_t*> texts;
};

// Checks every row against the messages; a failure names the message and the count.
inline void expectPluralTable(const std::vector<CountedMessage>& messages, const std::vector<PluralRow>& rows)
{
    for (const auto& row : rows) {
        ASSERT_EQ(row.texts.size(), messages.size()) << row.count;
        for (std::size_t i = 0; i < messages.size(); ++i)
            EXPECT_EQ(messages[i].text(row.count), s(row.texts[i])) << messages[i].name << " " << row.count;
    }
}

} // namespace merovin::test
