#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// SHA-1 of the bytes, as 40 lowercase hexadecimal characters.
std::string Sha1Hex(std::string_view bytes);
/// MD5 of the bytes, as 32 lowercase hexadecimal characters.
std::string Md5Hex(std::span<const uint8_t> bytes);
inline std::string Md5Hex(std::string_view bytes) {
    return Md5Hex({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

}  // namespace engine
