#pragma once

#include <set>
#include <string>
#include <vector>

namespace merovin::l10n_gen {

// What a catalogue text refers to: argument positions ({0}, {1}) and build settings ({website}).
struct Placeholders {
    std::set<int> arguments;
    std::set<std::string> settings;
    std::vector<std::string> problems; // stray braces and malformed marks
};

Placeholders scanPlaceholders(const std::string& text);

} // namespace merovin::l10n_gen
