/*
 * Picks the name to print on a sample pass by trying sources from most to least specific and
 * stopping at the first usable text.
 */
#include "app/main/preview_holder_name.h"

#include "app/navigation/hooks/sign_in_state.h"
#include "platform/json/json.h"

namespace merovin {
namespace {

std::optional<QString> trimmedEntry(const std::optional<Json>& document, const char* key)
{
    // The checks run left to right, and each guards the next: a key is looked up only in an
    // object, and get<std::string> is reached only for a string.
    if (!document || !document->is_object() || !document->contains(key) || !(*document)[key].is_string()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString((*document)[key].get<std::string>()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

std::optional<QString> previewHolderName(const SignInState* person)
{
    if (person == nullptr) {
        return std::nullopt;
    }
    const std::optional<Json> user = person->userDocument();
    // A blank entry counts as missing: `displayName` "  " with `name` " Ana " gives "Ana".
    for (const char* key : {"displayName", "name"}) {
        if (std::optional<QString> name = trimmedEntry(user, key)) {
            return name;
        }
    }
    const std::optional<QString> shown = person->displayName();
    if (shown && !shown->trimmed().isEmpty()) {
        return shown->trimmed();
    }
    return std::nullopt;
}

} // namespace merovin
