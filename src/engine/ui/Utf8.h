/*
 * Converts single code points to UTF-8 and whole strings back, with no shared state. The decoder
 * takes the sequence length from the lead byte, gathers the continuation bytes and range-checks
 * the result before accepting it. The encoder picks the length from the value alone.
 */
#pragma once
// UTF-8 to code points. Malformed bytes become U+FFFD one byte at a time, so a bad string
// still shows everything that is valid in it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

inline std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<uint8_t>(s[i]);
        // Counts the continuation bytes the lead byte announces. A stray continuation byte (0x80
        // to 0xBF) or 0xF8 and above gives -1.
        int extra = b < 0x80           ? 0
                    : (b >> 5) == 0x6  ? 1
                    : (b >> 4) == 0xE  ? 2
                    : (b >> 3) == 0x1E ? 3
                                       : -1;
        uint32_t cp = extra == 0   ? b
                      : extra == 1 ? (b & 0x1F)
                      : extra == 2 ? (b & 0x0F)
                                   : (b & 0x07);
        // The last continuation byte must lie inside the string, so a sequence cut off at the end
        // is never read past it.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            // E4 B8 AD goes 0x4, 0x138, 0x4E2D.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are malformed too.
        static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // Testing ok first keeps extra = -1 from indexing kMin. C0 80 decodes to 0, below the
        // two-byte minimum 0x80, and is rejected.
        if (ok && (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Stepping one byte rechecks what follows: E4 41 gives U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Each continuation byte takes six bits, highest first: 0x4E2D becomes E4 B8 AD.
inline std::string encodeUtf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace sw
