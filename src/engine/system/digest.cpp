/*
 * Turns bytes into hexadecimal digests with OpenSSL; the public functions only choose the
 * algorithm, and DigestHex does the work and throws if hashing fails.
 */
#include "engine/system/digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

namespace {

std::string DigestHex(const EVP_MD* md, const void* data, size_t size) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, out, &length, md, nullptr) != 1) throw std::runtime_error("the digest failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(std::string::size_type{length} * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half goes first: 0x3f gives 3 and 15, so "3f".
        text += kHex[out[i] >> 4];
        text += kHex[out[i] & 15];
    }
    return text;
}

}  // namespace

std::string Sha1Hex(std::string_view bytes) { return DigestHex(EVP_sha1(), bytes.data(), bytes.size()); }

std::string Md5Hex(std::span<const uint8_t> bytes) { return DigestHex(EVP_md5(), bytes.data(), bytes.size()); }

}  // namespace engine
