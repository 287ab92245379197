/*
 * Turns values into text, and text into numbers and words, without consulting the locale. Format
 * walks a pattern once, reads each placeholder's index with ParseInt and hands the argument to
 * FormatOne, which applies the format letter or falls back to ToText. ToText leaves arrays,
 * objects and handles to Value's JSON writer, which in turn calls ShortestText for its floats.
 * Nothing here keeps state between calls.
 */
#include "engine/core/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/errors.h"

namespace engine {

namespace {

// Without a precision, to_chars gives the shortest text that reads back as the same F, so the type
// passed in matters: the same number can need more digits as a double than as a float.
template <class F>
std::string Shortest(F f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    std::string s(buf, r.ptr);
    if (s == "-0") s = "0";
    return s;
}

// The clamp keeps the longest case inside the buffer: a sign, 309 digits for the largest double, a
// point and 99 decimals make 410 characters.
std::string FixedText(double d, int decimals) {
    if (!std::isfinite(d)) return Shortest(d);
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, std::clamp(decimals, 0, 99));
    std::string s(buf, r.ptr);
    // "-0.0" reads as "0.0".
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// Works from the right, so that a comma put in never shifts the places still to come.
// "-1234567.50" has its point at 8: commas go in at 5 and then 2, giving "-1,234,567.50". The
// strict test against start keeps "-123" from becoming "-,123".
std::string GroupDigits(std::string digits) {
    size_t start = digits[0] == '-' ? 1 : 0;
    size_t point = digits.find('.');
    size_t end = point == std::string::npos ? digits.size() : point;
    for (long long i = static_cast<long long>(end) - 3; i > static_cast<long long>(start); i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

// A spec that does not fit, be it an unknown letter, an unreadable width or an argument of the
// wrong kind, falls back to the plain text instead of failing.
std::string FormatOne(const Value& v, std::string_view spec) {
    if (spec.empty()) return ToText(v);
    char kind = spec[0];
    int width = 0;
    bool hasWidth = spec.size() > 1;
    if (hasWidth) {
        long long w = 0;
        if (!ParseInt(spec.substr(1), w)) return ToText(v);
        width = static_cast<int>(std::clamp<long long>(w, 0, 99));
    }
    try {
        switch (kind) {
            case 'D':
            case 'd': {
                long long n = v.AsInt();
                // Unsigned, so that the most negative number has a magnitude too.
                unsigned long long magnitude =
                    n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
                // The width counts digits and not the sign: -5 under D3 gives "-005".
                std::string digits = std::to_string(magnitude);
                if (static_cast<int>(digits.size()) < width)
                    digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
                return (n < 0 ? "-" : "") + digits;
            }
            case 'F':
            case 'f':
                return FixedText(v.AsDouble(), hasWidth ? width : 2);
            case 'N':
            case 'n':
                return GroupDigits(FixedText(v.AsDouble(), hasWidth ? width : 2));
            default:
                return ToText(v);
        }
    } catch (const ValueError&) {
        return ToText(v);
    }
}

}  // namespace

std::string ShortestText(float f) { return Shortest(f); }
// 0.1f held in a double is about 0.100000001490116; it survives the trip to float and back, so it
// prints as "0.1". The range test comes first because casting a double beyond the float range is
// undefined.
std::string ShortestText(double d) {
    // A float carried as a double (every float field and argument is) prints as the float it is.
    if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max() &&
        static_cast<double>(static_cast<float>(d)) == d)
        return Shortest(static_cast<float>(d));
    return Shortest(d);
}
const char* BoolText(bool b) { return b ? "True" : "False"; }

std::string ToText(const Value& v) {
    switch (v.GetKind()) {
        case Value::Kind::Null:
            return "";
        case Value::Kind::Bool:
            return BoolText(v.AsBool());
        case Value::Kind::Int:
            return std::to_string(v.AsInt());
        case Value::Kind::Float:
            return ShortestText(v.AsDouble());
        case Value::Kind::String:
            return v.AsString();
        default:
            return v.ToJson();
    }
}

// Argument text goes straight to out and is not scanned again, so braces inside an argument stay
// as they are. A lone "}" in the pattern is copied too.
std::string Format(std::string_view pattern, std::span<const Value> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        // For "{0:f1}" inner is "0:f1", which splits into index 0 and spec "f1". Without a colon,
        // indexText is all of inner and spec stays empty.
        std::string_view inner = pattern.substr(i + 1, close - i - 1);
        std::string_view indexText = inner.substr(0, inner.find(':'));
        std::string_view spec = inner.size() > indexText.size() ? inner.substr(indexText.size() + 1) : "";
        long long index = -1;
        if (!ParseInt(indexText, index) || index < 0 || static_cast<size_t>(index) >= args.size()) {
            out.append(pattern.substr(i, close - i + 1));
        } else {
            out += FormatOne(args[static_cast<size_t>(index)], spec);
        }
        i = close;
    }
    return out;
}

std::string ToUpperAscii(std::string_view s) {
    std::string r(s);
    for (auto& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string ToLowerAscii(std::string_view s) {
    std::string r(s);
    for (auto& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
    return ToUpperAscii(haystack).find(ToUpperAscii(needle)) != std::string::npos;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// n separators give n + 1 parts, empty ones included: "a,,b" gives "a", "" and "b", and an empty s
// gives one empty part.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t p = s.find(sep, start);
        parts.emplace_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

std::vector<std::string> SplitShellWords(std::string_view line) {
    std::vector<std::string> words;
    std::string cur;
    // Kept apart from cur being empty, so that '' still yields an empty word. Pieces that touch
    // join up: a'b c'd is the one word "ab cd".
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (inWord) words.push_back(std::move(cur)), cur.clear(), inWord = false;
        } else if (c == '\'') {
            size_t end = line.find('\'', i + 1);
            if (end == std::string_view::npos) throw ValueError("unterminated quote");
            cur.append(line.substr(i + 1, end - i - 1));
            i = end;
            inWord = true;
        } else if (c == '"') {
            inWord = true;
            for (++i;; ++i) {
                if (i >= line.size()) throw ValueError("unterminated quote");
                if (line[i] == '"') break;
                // Inside double quotes a backslash escapes only these four characters; before
                // another one it stays in the word.
                if (line[i] == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\' || line[i + 1] == '$' || line[i + 1] == '`'))
                    ++i;
                cur += line[i];
            }
        } else if (c == '\\' && i + 1 < line.size()) {
            cur += line[++i];
            inWord = true;
        } else if (c == '#' && !inWord) {
            // A # starts a comment only between words, so a#b stays one word.
            break;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(cur));
    return words;
}

// from_chars takes no leading "+", so it is skipped first. Read out only after a true result:
// "12x" stores 12 and still returns false. A number too large for long long is refused as well.
bool ParseInt(std::string_view s, long long& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    if (*b == '+') ++b;
    auto r = std::from_chars(b, s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseFloat(std::string_view s, double& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    if (*b == '+') ++b;
    auto r = std::from_chars(b, s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The negative test runs before the cast, which would turn -1 into a huge index. With size 0 the
// message reads "outside 0..-1".
void CheckIndex(long long index, size_t size, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= size)
        throw BadData(std::string(what) + " index " + std::to_string(index) + " outside 0.." +
                      std::to_string(static_cast<long long>(size) - 1));
}

}  // namespace engine
