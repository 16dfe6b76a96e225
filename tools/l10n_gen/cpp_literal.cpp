/*
 * Turns UTF-8 texts into forms that fit into generated C++ source, and measures them in UTF-16.
 * The public functions first decode their input into code points, then escape, count or re-encode
 * these one by one. A wrong lead byte, a wrong continuation byte or a sequence cut short therefore
 * makes any of them throw std::runtime_error.
 */
#include "tools/l10n_gen/cpp_literal.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace merovin::l10n_gen {

namespace {

// The lead byte gives the number of further bytes and the top bits; each further byte adds six
// bits. C3 A9 starts with 3, then (3 << 6) | 0x29 gives 0xE9.
std::vector<char32_t> decodeUtf8(const std::string& s)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80)
            cp = b;
        else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else
            throw std::runtime_error("invalid UTF-8 in a catalogue text");
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size())
                throw std::runtime_error("truncated UTF-8 in a catalogue text");
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                throw std::runtime_error("invalid UTF-8 in a catalogue text");
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string hex(char32_t cp)
{
    char buf[16];
    if (cp <= 0xFFFF)
        std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(cp));
    else
        std::snprintf(buf, sizeof buf, "\\U%08X", static_cast<unsigned>(cp));
    return buf;
}

// Covers control characters, the no-break space, the soft hyphen, special spaces, zero-width
// characters and direction marks, which a reader of the generated source could not see or which
// would reorder the line.
bool isInvisible(char32_t cp)
{
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0xA0 || cp == 0xAD ||
           (cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0x2060 && cp <= 0x206F) ||
           cp == 0xFEFF || cp == 0x061C || cp == 0x180E;
}

} // namespace

std::string utf16Literal(const std::string& utf8)
{
    std::string out = "u\"";
    for (char32_t cp : decodeUtf8(utf8)) {
        // Quote and backslash lie inside the printable range, so they must be handled before the
        // range test further down.
        if (cp == '"')
            out += "\\\"";
        else if (cp == '\\')
            out += "\\\\";
        else if (cp == '\n')
            out += "\\n";
        else if (cp >= 0x20 && cp < 0x7F)
            out += static_cast<char>(cp);
        else
            out += hex(cp);
    }
    return out + "\"";
}

std::size_t utf16Length(const std::string& utf8)
{
    std::size_t units = 0;
    // Code points above U+FFFF take a surrogate pair: "a" followed by U+1F600 has length 3.
    for (char32_t cp : decodeUtf8(utf8))
        units += cp > 0xFFFF ? 2 : 1;
    return units;
}

std::string commentText(const std::string& utf8)
{
    std::string out;
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp == '\n')
            out += "\\n";
        else if (cp == '\\')
            out += "\\\\";
        else if (isInvisible(cp))
            out += hex(cp);
        else {
            // Re-encode the character as UTF-8.
            if (cp < 0x80)
                out += static_cast<char>(cp);
            else if (cp < 0x800) {
                // The reverse of decodeUtf8: for U+00E9 the top bits 3 give C3 and the low six
                // bits 0x29 give A9.
                out += static_cast<char>(0xC0 | (cp >> 6));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            } else if (cp < 0x10000) {
                out += static_cast<char>(0xE0 | (cp >> 12));
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                out += static_cast<char>(0xF0 | (cp >> 18));
                out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            }
        }
    }
    return out;
}

} // namespace merovin::l10n_gen
