/*
 * Finds the brace marks of a text in one pass and sorts them into argument numbers, setting names
 * and problems. Bad marks are reported in the result rather than thrown, and the scan goes on
 * after them unless a brace is never closed.
 */
#include "tools/l10n_gen/placeholder_scan.h"

#include <cctype>

namespace merovin::l10n_gen {

namespace {

bool isIdentifier(const std::string& s)
{
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0])))
        return false;
    for (char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool isDigits(const std::string& s)
{
    // Two digits at most, so std::stoi cannot overflow: {12} is an argument, while {123} is
    // reported as a problem.
    if (s.empty() || s.size() > 2)
        return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

Placeholders scanPlaceholders(const std::string& text)
{
    Placeholders result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') {
            result.problems.push_back("a \"}\" without its \"{\"");
            continue;
        }
        if (text[i] != '{')
            continue;
        const std::size_t close = text.find('}', i + 1);
        if (close == std::string::npos) {
            result.problems.push_back("a \"{\" that is never closed");
            // No closing brace is left in the text, so any later opening brace would only repeat
            // this problem.
            break;
        }
        const std::string inner = text.substr(i + 1, close - i - 1);
        if (isDigits(inner)) {
            result.arguments.insert(std::stoi(inner));
        } else if (isIdentifier(inner)) {
            result.settings.insert(inner);
        } else {
            result.problems.push_back("the mark \"{" + inner + "}\" is neither an argument nor a setting");
        }
        // The loop's ++i then steps past the closing brace, which would otherwise be reported as a
        // stray one.
        i = close;
    }
    return result;
}

} // namespace merovin::l10n_gen
