#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

namespace engine {

/// Shortest text that reads back as the same float, ignoring the locale: 0.1f -> "0.1".
std::string ShortestText(float f);
/// The same for a double; one that holds a float exactly prints as that float.
std::string ShortestText(double d);
/// "True" or "False", the form the game's texts and logs use.
const char* BoolText(bool b);
/// The default text form of a value: shortest numbers, True/False, strings as they are.
std::string ToText(const Value& v);

/// Fills a template such as "{0} coins" or "{1:D2}:{0:f1}" with its arguments.
/// Formats: Dn (integer, zero-padded to n), Fn or fn (n decimals), Nn (digits grouped by
/// three with ","), none (the default text form). An argument is never read as a template.
/// A placeholder without an argument stays as written; "{{" and "}}" are literal braces.
std::string Format(std::string_view pattern, std::span<const Value> args);

inline std::string Format(std::string_view pattern, const std::vector<Value>& args) {
    return Format(pattern, std::span<const Value>(args));
}

template <class... Args>
std::string Format(std::string_view pattern, Args&&... args) {
    Value values[] = {Value(std::forward<Args>(args))..., Value()};
    return Format(pattern, std::span<const Value>(values, sizeof...(Args)));
}

std::string ToUpperAscii(std::string_view s);
std::string ToLowerAscii(std::string_view s);
bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle);
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
std::vector<std::string> Split(std::string_view s, char sep);
std::string Join(const std::vector<std::string>& parts, std::string_view sep);
/// Splits a command line as a shell splits words: quotes and backslashes, no expansion.
/// Throws ValueError on an unterminated quote.
std::vector<std::string> SplitShellWords(std::string_view line);

/// Parses a whole string as a number; false when any of it is not part of the number.
bool ParseInt(std::string_view s, long long& out);
bool ParseFloat(std::string_view s, double& out);

}  // namespace engine
