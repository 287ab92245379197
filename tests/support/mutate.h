#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace testing_support {

/// Damages a file's text or bytes the way disks, editors and servers do, one way a call, chosen
/// by the stream: flipped bits, a cut-off end, a value of the wrong type, a huge or odd number,
/// a lost or doubled stretch.
inline std::string Mutate(std::string text, std::mt19937_64& rng) {
    auto below = [&](size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    if (text.empty()) return "\x01";
    switch (below(6)) {
        case 0: {
            size_t flips = 1 + below(8);
            for (size_t i = 0; i < flips; ++i) text[below(text.size())] ^= static_cast<char>(1u << below(8));
            return text;
        }
        case 1:
            return text.substr(0, below(text.size()));
        case 2: {
            // A value after a key becomes one of another type.
            static const char* kValues[] = {"[]", "{}", "null", "\"x\"", "true", "-1", "[[[[]]]]", "{\"a\":{}}"};
            size_t colon = text.find(':', below(text.size()));
            if (colon == std::string::npos) colon = text.find(':');
            if (colon == std::string::npos) return text + "}";
            size_t end = text.find_first_of(",}]\n", colon + 1);
            if (end == std::string::npos) end = text.size();
            return text.substr(0, colon + 1) + kValues[below(std::size(kValues))] + text.substr(end);
        }
        case 3: {
            // A number becomes a huge, tiny, negative or odd one.
            static const char* kNumbers[] = {
                "1e308", "-1e308",    "99999999999999999999", "-2147483649", "4294967296", "1e-320",
                "-0",    "123456789", "0.000000001",          "65536"};
            size_t at = text.find_first_of("0123456789", below(text.size()));
            if (at == std::string::npos) at = text.find_first_of("0123456789");
            if (at == std::string::npos) return text;
            size_t end = text.find_first_not_of("0123456789.eE+-", at);
            if (end == std::string::npos) end = text.size();
            return text.substr(0, at) + kNumbers[below(std::size(kNumbers))] + text.substr(end);
        }
        case 4: {
            size_t from = below(text.size());
            return text.erase(from, below(text.size() - from) + 1);
        }
        default: {
            size_t from = below(text.size());
            std::string stretch = text.substr(from, below(256) + 1);
            return text.insert(below(text.size()), stretch);
        }
    }
}

}  // namespace testing_support
