// Text, pictures and addresses that come from outside: bounded, checked, and never let through raw.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/value.h"
#include "engine/render/picture.h"
#include "engine/system/address_opener.h"
#include "engine/system/folder_opener.h"
#include "promotion/promot_records.h"
#include "support/test_game.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// ---- JSON nested deep ----

struct DeepReader {
    const char* name;
    bool (*reads)(const std::string& text);  ///< Whether the reader took the text.
};

// The readers report refusal in different ways, so each is wrapped to answer with a plain bool.
// The lambdas capture nothing, which lets them convert to function pointers.
const DeepReader kDeepReaders[] = {
    {"content",
     [](const std::string& text) {
         try {
             engine::Value::Parse(text);
             return true;
         } catch (const engine::ValueError&) {
             // Only a ValueError counts as a refusal; an exception of another type would leave the
             // lambda and fail the test.
             return false;
         }
     }},
    {"promotion reply",
     [](const std::string& text) {
         bool parsed = false;
         auto reply = PromotSystem::JsonCustom::ToObject<PromotSystem::PromotResponseBodyOnPromotGames>(text, parsed);
         // Both the flag and the returned object must confirm success.
         return parsed && reply;
     }},
};

TEST(OutsideJson, TextNestedDeepIsRefusedByEveryReaderWithoutCrashing) {
    constexpr int kDepth = 100000;
    // The brackets are balanced, so depth alone is the reason to refuse the text.
    std::string deep = R"({"code":"0000","inner_games":)" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
    // The object is one level and the arrays add kMaxJsonDepth - 2, which makes kMaxJsonDepth - 1
    // levels, just inside the bound.
    std::string fine = R"({"code":"0000","inner_games":[],"x":)" + std::string(engine::kMaxJsonDepth - 2, '[') +
                       std::string(engine::kMaxJsonDepth - 2, ']') + "}";
    // These brackets are never closed. A reader that counted them without regard to the quotes
    // would wrongly refuse the text.
    std::string inString = R"({"code":"0000","msg":")" + std::string(kDepth, '[') + R"("})";
    for (const auto& reader : kDeepReaders) {
        EXPECT_FALSE(reader.reads(deep)) << reader.name;
        EXPECT_TRUE(reader.reads(fine)) << reader.name << ": nesting within the bound is read";
        EXPECT_TRUE(reader.reads(inString)) << reader.name << ": brackets in a string are text";
    }
}

// ---- Picture bombs ----

uint32_t Crc32(const std::string& bytes) {
    // The CRC-32 that PNG uses: it starts with all bits set, works from the lowest bit up and is
    // inverted at the end.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // The subtraction makes a mask without a branch: a low bit of 1 gives all ones and applies
        // the polynomial, a low bit of 0 gives zero and leaves just the shift.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes the highest byte first, as PNG and the zlib trailer require: 258 becomes 00 00 01 02.
void PutBig(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data. An empty IEND is
// therefore 12 bytes: a zero length, four letters and the CRC.
void Chunk(std::string& png, const char* type, const std::string& data) {
    PutBig(png, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type) + data;
    png += body;
    PutBig(png, Crc32(body));
}

/// A real PNG of `side` x `side` black pixels, one bit each, that packs into a few hundred KB:
/// its zeros are one deflate run repeated.
std::vector<uint8_t> PngBomb(uint32_t side) {
    std::string header;
    PutBig(header, side);
    PutBig(header, side);
    header += std::string{1, 0, 0, 0, 0};  // 1 bit, greyscale, deflate, no filter choice, no interlace.
    // Each row is its pixels packed eight to a byte, rounded up, plus one filter byte. For a side
    // of 20000 that is 20000 x 2501 = 50,020,000 bytes. The product is widened first so that it
    // cannot wrap at 32 bits.
    uint64_t total = static_cast<uint64_t>(side) * ((side + 7) / 8 + 1);
    // Deflate, fixed codes: a literal 0, then copies of 258 bytes from 1 back, then the rest.
    std::string z = "\x78\x01";
    uint64_t bitBuffer = 0;
    int bits = 0;
    // Deflate fills each byte from its lowest bit. Huffman codes go in with their highest bit
    // first, which is what reversed asks for; plain numbers such as the block type go in lowest
    // bit first.
    auto put = [&](uint32_t code, int length, bool reversed) {
        for (int i = 0; i < length; ++i) {
            int bit = reversed ? (code >> (length - 1 - i)) & 1 : (code >> i) & 1;
            bitBuffer |= static_cast<uint64_t>(bit) << bits;
            if (++bits == 8) {
                z += static_cast<char>(bitBuffer & 0xFF);
                bitBuffer = 0;
                bits = 0;
            }
        }
    };
    put(1, 1, false);    // Last block,
    put(1, 2, false);    // fixed codes.
    // A copy needs something behind it, so one zero byte is written out before the first copy from
    // distance 1.
    put(0x30, 8, true);  // Literal 0.
    uint64_t left = total - 1;
    // For a side of 20000, 50,019,999 bytes are left: 193,875 copies of 258, then 249 single
    // zeros. At 13 bits a copy that is about 315 KB.
    while (left >= 258 + 3 || left == 258) {
        // Length 258 is symbol 285, whose fixed code has 8 bits and is followed by no extra bits.
        put(0xC5, 8, true);  // Length 258.
        put(0, 5, true);     // Distance 1.
        left -= 258;
    }
    for (; left > 0; --left) put(0x30, 8, true);
    put(0, 7, true);  // End of block.
    // The last byte is usually only partly filled; its unused high bits stay zero.
    if (bits) z += static_cast<char>(bitBuffer & 0xFF);
    // Zeros leave the low sum at its start value of 1, and the high sum grows by 1 with each byte.
    // So the high half is the byte count modulo 65521, here 27,477 for 50,020,000 bytes.
    PutBig(z, static_cast<uint32_t>((total % 65521) << 16 | 1));  // Adler-32 of zeros.
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return {png.begin(), png.end()};
}

/// A real JPEG of a few pixels whose frame header is rewritten to claim `side` x `side`.
std::vector<uint8_t> JpegBomb(uint16_t side) {
    engine::Picture small{16, 16, std::vector<uint8_t>(16 * 16 * 4, 200)};
    auto bytes = engine::EncodePicture(small, engine::PictureFormat::Jpeg);
    EXPECT_TRUE(bytes);
    // Starts behind the two-byte start marker. The bound keeps the writes up to i + 8 inside the
    // buffer, and an encoder that returned nothing skips the loop.
    for (size_t i = 2; bytes && i + 8 < bytes->size(); ++i)
        if ((*bytes)[i] == 0xFF && ((*bytes)[i + 1] == 0xC0 || (*bytes)[i + 1] == 0xC2)) {
            (*bytes)[i + 5] = static_cast<uint8_t>(side >> 8);
            (*bytes)[i + 6] = static_cast<uint8_t>(side & 0xFF);
            (*bytes)[i + 7] = static_cast<uint8_t>(side >> 8);
            (*bytes)[i + 8] = static_cast<uint8_t>(side & 0xFF);
            break;
        }
    // An empty result makes the calling test stop at its check for empty bytes.
    return bytes.value_or(std::vector<uint8_t>{});
}

/// A JPEG claiming `side` x `side` whose real segments lie behind a stuffed byte (FF 00) that a
/// walk of the segments could read as a marker, and after them a frame header of a few pixels
/// and the end marker.
std::vector<uint8_t> JpegBehindStuffedByte(uint16_t side) {
    std::vector<uint8_t> real = JpegBomb(side);
    // The copy below starts at the third byte, so a failed encoding has to be turned away first.
    if (real.size() < 4) return {};
    // Two bytes for the length itself plus real.size() - 2 bytes of segments give real.size(). The
    // value must fit the 16-bit field, which a 16 x 16 picture easily does.
    size_t hidden = real.size();  // The length counts itself and every segment after the start marker.
    std::vector<uint8_t> out = {
        0xFF, 0xD8, 0xFF, 0x00, static_cast<uint8_t>(hidden >> 8), static_cast<uint8_t>(hidden & 0xFF)};
    out.insert(out.end(), real.begin() + 2, real.end());
    // A frame header for 16 x 16 with one component, then the end marker. A reader that trusts the
    // false length lands exactly here and sees a tiny picture, while the real segments claim the
    // large one.
    const uint8_t smallFrame[] = {0xFF, 0xC0, 0, 11, 8, 0, 16, 0, 16, 1, 1, 0x11, 0, 0xFF, 0xD9};
    out.insert(out.end(), std::begin(smallFrame), std::end(smallFrame));
    return out;
}

// The rectangle is sized in percent, so it fills the drawing at any side. The test uses the same
// text with a side of 64 as its harmless case.
std::vector<uint8_t> SvgBomb(int side) {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(side) + "\" height=\"" +
                    std::to_string(side) + "\"><rect width=\"100%\" height=\"100%\" fill=\"#4a8\"/></svg>";
    return {s.begin(), s.end()};
}

std::vector<uint8_t> Svg(const std::string& text) { return {text.begin(), text.end()}; }

struct Bomb {
    const char* name;
    // A function, not the bytes, so each picture is built only when the loop reaches it.
    std::vector<uint8_t> (*make)();
    bool drawnSmaller;  ///< An SVG is drawn within the bounds; the others are refused.
};

// The SVG entries reach a huge size by different routes, so a bound applied only to plain width
// and height would not pass them all.
const Bomb kBombs[] = {
    {"PNG 20000x20000", [] { return PngBomb(20000); }, false},
    {"JPEG claiming 65000x65000", [] { return JpegBomb(65000); }, false},
    {"JPEG claiming 5000x5000 behind a stuffed byte", [] { return JpegBehindStuffedByte(5000); }, false},
    {"SVG declaring 30000x30000", [] { return SvgBomb(30000); }, true},
    {"SVG sized by its view box alone",
     [] {
         return Svg(
             R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30000 30000"><rect width="9" height="9"/></svg>)");
     },
     true},
    {"SVG sized in em",
     [] {
         return Svg(
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="5000em" height="5000em"><rect width="9" height="9"/></svg>)");
     },
     true},
    {"SVG sized in percent of a huge view box",
     [] {
         // The percentages say nothing by themselves; the size comes from the view box, 1e9 on
         // each side.
         return Svg(
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%" viewBox="0 0 1e9 1e9"><rect width="9" height="9"/></svg>)");
     },
     true},
    {"SVG of endless size holding a huge one",
     [] {
         // 1e400 is beyond the largest double, about 1.8e308, so the outer size cannot be held as
         // a finite number, and the inner drawing is huge as well.
         return Svg(
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e400" height="1e400"><svg width="30000" height="30000"><rect width="30000" height="30000"/></svg></svg>)");
     },
     true},
};

TEST(OutsidePictures, PicturesDeclaringHugeSizesAreRefusedOrDrawnWithinBounds) {
    TempDir dir;
    for (const auto& bomb : kBombs) {
        std::vector<uint8_t> bytes = bomb.make();
        ASSERT_FALSE(bytes.empty()) << bomb.name;
        EXPECT_LT(bytes.size(), 1u << 20) << bomb.name << " is small as a file";
        fs::path file = dir.Path() / "bomb";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before LoadPicture opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Each picture goes through both ways in, from memory and from a file, and the same
        // expectations hold for both.
        for (auto picture : {engine::DecodePicture(bytes), engine::LoadPicture(file)}) {
            if (!bomb.drawnSmaller) {
                EXPECT_FALSE(picture) << bomb.name;
                continue;
            }
            ASSERT_TRUE(picture) << bomb.name;
            // Widened before the multiplication, so that a wrongly accepted size cannot overflow
            // int and slip under the limit.
            EXPECT_LE(static_cast<int64_t>(picture->width) * picture->height, engine::kMaxPicturePixels) << bomb.name;
            EXPECT_EQ(picture->width, picture->height) << bomb.name << " keeps its proportions";
        }
    }
    // A small picture of each kind still reads as it stands.
    auto png = engine::EncodePicture({40, 30, std::vector<uint8_t>(40 * 30 * 4, 90)}, engine::PictureFormat::Png);
    auto jpeg = engine::EncodePicture({40, 30, std::vector<uint8_t>(40 * 30 * 4, 90)}, engine::PictureFormat::Jpeg);
    auto svg = engine::DecodePicture(SvgBomb(64), 0, 32);
    // Ends the test if one of them failed, since the lines below dereference the results.
    ASSERT_TRUE(png && jpeg && svg);
    EXPECT_EQ(engine::DecodePicture(*png)->width, 40);
    EXPECT_EQ(engine::DecodePicture(*jpeg)->height, 30);
    EXPECT_EQ(svg->width, 32);
}

// ---- Log lines ----

TEST(OutsideText, ALoggedMessageIsOneLineOfBoundedLength) {
    engine::LogCapture log;
    // The newline would start a line that looks like an entry of its own, and the escape sequence
    // would clear a line on a terminal.
    engine::LogError("www.Text {\"code\":\"1\"}\n2026-03-01 12:00:00.000 info forged\x1b[2K\r");
    engine::LogInfo(std::string(1 << 20, 'x'));
    // The literal is split because a hex escape takes in every hex digit that follows: the 2 after
    // 9b and the f after 85 would otherwise become part of the escape.
    engine::LogError(
        "caf\xc3\xa9 \xc2\x9b"
        "2K\xc2\x85"
        "forged \xc2\xa0ok");  // UTF-8: CSI and NEL of the second set.
    ASSERT_EQ(log.Lines().size(), 3u);
    const std::string& forged = log.Lines()[0].text;
    // The cast matters where char is signed: bytes of 0x80 and above would be negative and fail
    // the comparison.
    for (char c : forged) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << forged;
    EXPECT_NE(forged.find("\\x0a2026"), std::string::npos) << forged;
    EXPECT_NE(forged.find("\\x1b[2K"), std::string::npos) << forged;
    EXPECT_LT(log.Lines()[1].text.size(), 8192u);
    // U+009B and U+0085 are control characters and come out escaped byte by byte. The no-break
    // space U+00A0 lies just past that range and stays, as does the accented letter.
    EXPECT_EQ(log.Lines()[2].text, "caf\xc3\xa9 \\xc2\\x9b2K\\xc2\\x85forged \xc2\xa0ok")
        << "other letters stay as they are";
}

// ---- Addresses ----

struct AddressCase {
    const char* address;
    bool opens;
};

TEST(OutsideAddresses, OnlyWholeWebStoreAndMailAddressesOpen) {
    // The scheme is matched in any case, and a web address needs a host: a lone slash, an empty
    // host or a user and port without one are refused. Mail may carry a subject and body but no
    // attachment field, even with capitals or with its first letter written as %61.
    const AddressCase cases[] = {
        {"https://store.invalid/store/apps/details?id=org.kerbside", true},
        {"HTTP://store.invalid", true},
        {"market://details?id=org.kerbside", true},
        {"itms://apps.invalid/app/id1", true},
        {"mailto:team@kerbside.invalid?subject=Hello&body=Hi", true},
        {"http:/etc/passwd", false},
        {"https:///etc/passwd", false},
        {"http://user@:80/x", false},
        {"mailto:a@b.invalid?attach=/home/player/.ssh/id_rsa", false},
        {"mailto:a@b.invalid?subject=x&Attachment=%2Fetc%2Fpasswd", false},
        {"mailto:a@b.invalid?%61ttach=/etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://store.invalid/a b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::IsOpenableAddress(c.address), c.opens) << c.address;
    // The 22 characters in front of the filler take this address past the limit.
    std::string longest = "https://store.invalid/" + std::string(engine::kMaxAddressBytes, 'a');
    EXPECT_FALSE(engine::IsOpenableAddress(longest));
    EXPECT_FALSE(engine::IsOpenableAddress("https://store.invalid/?" + std::string(100 << 10, 'a')));
}

/// A stand-in for the system's opener, first on the search path, that writes its environment.
class ChildEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::path opener = bin.Path() / "xdg-open";
        // The script writes to a temporary name and renames it at the end, so a file called env is
        // complete as soon as it exists.
        std::ofstream(opener) << "#!/bin/sh\nenv > \"" << (out.Path() / "env.tmp").string() << "\"\nmv \""
                              << (out.Path() / "env.tmp").string() << "\" \"" << (out.Path() / "env").string()
                              << "\"\n";
        // Grants the right to execute, without which the script could not be started.
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied into a string, as the pointer from getenv need not survive the setenv below; an
        // unset PATH becomes empty.
        oldPath = path ? path : "";
        // The script's folder comes first so that it is found before a real xdg-open. The old path
        // stays behind it because the script itself needs env and mv.
        setenv("PATH", (bin.Path().string() + ":" + oldPath).c_str(), 1);
        setenv("KERBSIDE_PROMO_SECRET_ID", "0123456789abcdef0123456789abcdef", 1);
        setenv("KERBSIDE_PROMO_APP_KEY", "fedcba9876543210fedcba9876543210", 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so it is put back for the tests that
        // follow.
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("KERBSIDE_PROMO_SECRET_ID");
        unsetenv("KERBSIDE_PROMO_APP_KEY");
    }
    /// What the child saw, once it has written it.
    std::string ChildSaw() {
        fs::path file = out.Path() / "env";
        // The child runs on its own and may still be writing when the opener returns. The wait is
        // at most 500 x 10 ms, about 5 seconds.
        for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return testing_support::ReadFile(file);
    }
    TempDir bin, out;
    std::string oldPath;
};

TEST_F(ChildEnvironmentTest, NeitherOpenerHandsTheCredentialsToItsChild) {
    const std::array<std::pair<const char*, bool (*)(const fs::path&)>, 2> openers = {{
        {"address opener",
         [](const fs::path&) {
             // Reaching the system is switched on for this one call and off again, so other tests
             // do not start programs.
             engine::SetAddressesReachSystem(true);
             bool opened = engine::OpenAddress("https://store.invalid/x");
             engine::SetAddressesReachSystem(false);
             return opened;
         }},
        {"folder opener",
         [](const fs::path& folder) {
             engine::SetFoldersReachSystem(true);
             bool opened = engine::OpenFolder(folder);
             engine::SetFoldersReachSystem(false);
             return opened;
         }},
    }};
    for (const auto& [name, open] : openers) {
        // Removes the first opener's output, or the second pass would find that file at once and
        // judge the wrong child.
        fs::remove(out.Path() / "env");
        testing_support::TestGame game;
        ASSERT_TRUE(open(out.Path())) << name;
        std::string seen = ChildSaw();
        // Shows that the child ran and its environment was read. Without this an empty text would
        // satisfy the checks below.
        ASSERT_NE(seen.find("PATH="), std::string::npos) << name << " ran the child";
        EXPECT_EQ(seen.find("KERBSIDE_PROMO_SECRET_ID"), std::string::npos) << name;
        EXPECT_EQ(seen.find("KERBSIDE_PROMO_APP_KEY"), std::string::npos) << name;
        // Looks for the value as well, in case it was handed on under another name.
        EXPECT_EQ(seen.find("0123456789abcdef0123456789abcdef"), std::string::npos) << name;
    }
}

}  // namespace
