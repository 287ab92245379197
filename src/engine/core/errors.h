#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A value of the wrong kind, or text that is not JSON.
class ValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Content that cannot be loaded: the message names the file, the place and the cause.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Going through a reference whose target is gone.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A bad index or a zero divisor from outside data; caught at the callback like the others.
class BadData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Throws BadData unless 0 <= index < size.
void CheckIndex(long long index, size_t size, const char* what);

}  // namespace engine
