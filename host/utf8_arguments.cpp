/*
 * Copies the program's arguments into strings after checking that each is well-formed UTF-8. A
 * malformed argument or a null pointer becomes an empty string, so the others keep their order and
 * position. The check decodes every sequence to its code point, because some forbidden ones show
 * only in the decoded value.
 */
#include "host/utf8_arguments.h"

namespace merovin::host {

bool isValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            // A continuation byte without a lead, or a byte from F8 up, cannot begin a character.
            return false;
        }
        // Refuses a sequence cut off by the end of the text and keeps the loop below within
        // bounds.
        if (i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Only the shortest form counts: C0 80 decodes to 0, which fits in one byte, so it is
        // refused.
        const bool overlong = (length == 2 && codePoint < 0x80) || (length == 3 && codePoint < 0x800) ||
                              (length == 4 && codePoint < 0x10000);
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (overlong || surrogate || codePoint > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

std::vector<std::string> argumentsFromArgv(int argc, const char* const* argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] ? argv[i] : "";
        arguments.emplace_back(isValidUtf8(argument) ? std::string(argument) : std::string());
    }
    return arguments;
}

} // namespace merovin::host
