/*
 * Runs an HTTPS server on a loopback address that plays a game promotion service and can be told
 * to misbehave. The constructor makes certificates, then a picture or clip with its MD5 for each
 * resource, and last registers handlers and starts a listening thread. A POST has its body
 * recorded and its signature checked before it meets the chosen fault or a JSON answer, whose
 * resource links lead to the GET path. Handlers run on the server's threads while tests read the
 * records from theirs, so both go through a mutex. Export must come before the game reads its
 * environment.
 */
#include "support/promo_server.h"

#include "support/make_clip.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/render/picture.h"
#include "engine/system/digest.h"
#include "support/mutate.h"

using nlohmann::json;

namespace testing_support {

namespace {

// Shared by all servers, which is why each needs a loopback address of its own.
constexpr int kPort = 8090;

// Owns both pointers and must be passed by reference, since a copy would free them a second time.
// Either may still be null, which the OpenSSL free functions accept.
struct KeyAndCert {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    ~KeyAndCert() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

// The context names issuer and subject because some values are worked out from them, such as
// "hash", which digests the subject's public key. X509_add_ext stores a copy, so the local
// extension is freed here.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("cannot make a certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

/// A certificate for `ip` signed by `issuer`, or a self-signed authority when there is none.
void MakeCertificate(KeyAndCert& out, const KeyAndCert* issuer, const std::string& ip, const char* commonName) {
    // The issuer's key and certificate are read below, so an authority has to be made before its
    // leaves.
    out.key = EVP_EC_gen("P-256");
    out.cert = X509_new();
    // Versions count from zero, so 2 means X.509 v3, the one that allows extensions.
    X509_set_version(out.cert, 2);
    static std::atomic<long> serial{1};
    ASN1_INTEGER_set(X509_get_serialNumber(out.cert), serial++);
    // Valid from an hour ago, so that a slightly slow clock still accepts it, until a day from
    // now.
    X509_gmtime_adj(X509_getm_notBefore(out.cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(out.cert), 24 * 3600);
    // Has to come before the extensions, as the subject key identifier is a hash of this key.
    X509_set_pubkey(out.cert, out.key);
    X509_NAME* name = X509_get_subject_name(out.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* issuerCert = issuer ? issuer->cert : out.cert;
    X509_set_issuer_name(out.cert, X509_get_subject_name(issuerCert));
    if (!issuer) {
        AddExtension(out.cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(out.cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(out.cert, issuerCert, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(out.cert, issuerCert, NID_basic_constraints, "CA:FALSE");
        // A client that connects by IP address checks it against this entry and not against the
        // common name.
        AddExtension(out.cert, issuerCert, NID_subject_alt_name, ("IP:" + ip).c_str());
        AddExtension(out.cert, issuerCert, NID_ext_key_usage, "serverAuth");
    }
    // Signed last, because the signature covers all that was set above; a change after this line
    // would make it invalid.
    X509_sign(out.cert, issuer ? issuer->key : out.key, EVP_sha256());
}

std::string Pem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    // The data pointer belongs to the BIO, so the text is copied out before the BIO is freed.
    std::string text(data, static_cast<size_t>(n));
    BIO_free(bio);
    return text;
}

/// A picture of a game: its colour, a road and a sun, so that pictures differ at a glance.
std::vector<uint8_t> MakePicture(int width, int height, uint32_t seed, const std::filesystem::path& folder,
                                 const std::string& name) {
    engine::Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4))};
    // Seed 1 gives 60+53=113, 80+97=177 and 90+31=121. The remainders keep the sums at 219, 219
    // and 239 or less, so they fit a byte.
    uint8_t r = static_cast<uint8_t>(60 + seed * 53 % 160), g = static_cast<uint8_t>(80 + seed * 97 % 140),
            b = static_cast<uint8_t>(90 + seed * 31 % 150);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = p.Row(y) + static_cast<size_t>(x) * 4;
            float fy = static_cast<float>(y) / static_cast<float>(height);
            // The road's half-width shrinks as y grows: at 256 by 256 it is 89 pixels in row 0 and
            // about 13 near row 76, where the road ends.
            bool road = fy < 0.3f && std::abs(x - width / 2) < static_cast<int>((0.35f - fy) * width);
            // Dashes of height/12+1 rows: with 256 rows, rows 0 to 21 are painted and 22 to 43 are
            // not.
            bool stripe = road && std::abs(x - width / 2) < width / 60 && (y / (height / 12 + 1)) % 2 == 0;
            float dx = static_cast<float>(x - width * 3 / 4), dy = static_cast<float>(y - height * 3 / 4);
            bool sun = dx * dx + dy * dy < static_cast<float>(width * width) / 60.0f;
            // Stripe wins over road, and road over sun; what is left is the game's colour, from
            // 60% at y=0 to nearly full at the last row.
            px[0] = stripe ? 250 : road ? 70 : sun ? 255 : static_cast<uint8_t>(r * (0.6f + 0.4f * fy));
            px[1] = stripe ? 250 : road ? 72 : sun ? 220 : static_cast<uint8_t>(g * (0.6f + 0.4f * fy));
            px[2] = stripe ? 250 : road ? 80 : sun ? 90 : static_cast<uint8_t>(b * (0.6f + 0.4f * fy));
            px[3] = 255;
        }
    std::filesystem::path file = folder / (name + ".png");
    // The picture goes through a file so that the result is the encoded PNG, the same bytes a
    // client downloads, and not raw pixels.
    engine::SavePicture(p, file);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// UTF-8 text as UTF-16 code units.
std::u16string Units(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        // The lead byte tells how many bytes follow, and the shifted mask strips its length bits:
        // C3 A9 has one extra byte, so 3<<6 | 29 hex gives E9.
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        cp = extra == 0 ? c : c & (0x3F >> extra);
        // The size check stops a sequence cut off at the end of the text from reading past it.
        for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        i += static_cast<size_t>(extra) + 1;
        // Code points above FFFF take two units: 1F600 less 10000 is F600, which splits into D83D
        // and DE00.
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Turns UTF-16 units back into UTF-8, also when sorting has torn surrogate pairs apart. A lone
// surrogate becomes U+FFFD. The sorted units D83D D83D DE00 DE01 give U+FFFD, U+1F600, U+FFFD.
std::string Utf8(const std::u16string& units) {
    std::string out;
    auto put = [&](char32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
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
    };
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        // Only a high unit directly followed by a low one makes a pair; both are then used up,
        // hence the extra step of i.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            put(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            put(0xFFFD);
        } else {
            put(u);
        }
    }
    return out;
}

// Kind 4 is the video clip; the other kinds are pictures.
const char* Ending(int kind) { return kind == 4 ? ".mp4" : ".png"; }

}  // namespace

namespace {
// A static inside a function is built on first use, so callers need not care about the order in
// which globals are set up.
std::string& ChosenAddress() {
    static std::string address;
    return address;
}
}  // namespace

void UseLoopbackAddress(std::string address) { ChosenAddress() = std::move(address); }

// Holds for servers made afterwards; one that is already running keeps the address it took in its
// constructor.
std::string OwnLoopbackAddress() {
    // A chosen address is returned again on each call, while the path below gives a new one each
    // time, so a server asks once and keeps the result.
    if (!ChosenAddress().empty()) return ChosenAddress();
    static std::atomic<int> serial{0};
    unsigned pid = static_cast<unsigned>(getpid());
    int n = serial++;
    // Differs by call and by process, so that servers can run side by side. The first call in
    // process 4660 (1234 hex) gives 127.100.18.53. The last part stays within 1 to 254.
    return "127." + std::to_string(100 + (n % 100)) + "." + std::to_string((pid >> 8) & 255) + "." +
           std::to_string(1 + (pid & 255) % 254);
}

// State shared by the handlers and the test's thread. Bodies, fileHits and, once the server runs,
// the mutations generator are touched only with the mutex held.
struct PromoServer::Impl {
    Options options;
    std::filesystem::path folder;
    std::string caFile;
    // Two separate authorities with one server certificate each; only the first authority is
    // written to caFile.
    KeyAndCert ca, leaf, stranger, strangerLeaf;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    mutable std::mutex mutex;
    // Wakes the handlers that hang on purpose, once stopping is set.
    std::condition_variable release;
    bool stopping = false;
    Fault fault = Fault::None;
    std::map<std::string, std::vector<std::string>> bodies;
    std::map<std::string, std::vector<uint8_t>> files;  ///< By resource id.
    std::map<std::string, std::string> md5s;
    int fileHits = 0;
    std::mt19937_64 mutations;
};

// The active list puts the last game under ext_games and the others under inner_games, so by
// default g3 stands apart. The first name holds an HTML entity, which is sent as it is.
std::vector<PromoServer::Game> PromoServer::DefaultPromoted() {
    return {
        {"g1",
         "Harbour Crane &amp; Co",
         "org.kerbside.demo.crane",
         true,
         "",
         4.6,
         "2310",
         "100000 - 500000",
         {0, 1, 2, 3, 4}},
        {"g2", "Night Bus", "org.kerbside.demo.nightbus", true, "", 4.2, "880", "50000 - 100000", {0, 1, 2, 3, 4}},
        {"g3",
         "Snow Plough Pro",
         "org.kerbside.demo.plough",
         false,
         "1.99",
         4.8,
         "5120",
         "10000 - 50000",
         {0, 1, 2, 3, 4}},
    };
}

// Pages are asked for from 1, so page 3 is the empty one, as is any page after it.
std::vector<std::vector<PromoServer::Game>> PromoServer::DefaultPages() {
    return {
        {{"o1", "Forklift Yard", "org.kerbside.demo.forklift", false, "", 4.1, "320", "5000 - 10000", {0}},
         {"o2", "Ferry Dock", "org.kerbside.demo.ferry", false, "", 3.9, "140", "1000 - 5000", {0}},
         {"o3", "Tow Truck Rescue", "org.kerbside.demo.tow", false, "", 4.4, "960", "10000 - 50000", {0}},
         {"o4", "Airport Tug", "org.kerbside.demo.tug", false, "0.99", 4.0, "75", "1000 - 5000", {0}}},
        {{"o5", "Tractor Field", "org.kerbside.demo.tractor", false, "", 4.3, "410", "5000 - 10000", {0}},
         {"o6", "Garbage Route", "org.kerbside.demo.garbage", false, "", 3.8, "66", "500 - 1000", {0}}},
        {},
    };
}

PromoServer::PromoServer() : PromoServer(Options()) {}

PromoServer::PromoServer(Options options) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.options = std::move(options);
    if (s.options.promoted.empty()) s.options.promoted = DefaultPromoted();
    if (s.options.pages.empty()) s.options.pages = DefaultPages();
    s.fault = s.options.fault;
    s.mutations.seed(s.options.mutationSeed);
    host_ = OwnLoopbackAddress();
    std::random_device rd;
    // A random suffix keeps test processes that run at the same time out of each other's files.
    s.folder = std::filesystem::temp_directory_path() / ("kerbside-promo-" + std::to_string(rd()));
    std::filesystem::create_directories(s.folder);

    MakeCertificate(s.ca, nullptr, host_, "Kerbside Test Authority");
    MakeCertificate(s.leaf, &s.ca, host_, "promotion stand-in");
    MakeCertificate(s.stranger, nullptr, host_, "Somebody Else");
    MakeCertificate(s.strangerLeaf, &s.stranger, host_, "promotion stand-in");
    s.caFile = (s.folder / "ca.pem").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anyone is told its path.
    std::ofstream(s.caFile) << Pem(s.ca.cert);

    // Files of every game, made once.
    uint32_t seed = 1;
    // Ids join game and kind, as in g1_r4. The seed goes up with each file, so no two are made
    // from the same one: g1_r0 gets 1 and g2_r0 gets 6.
    auto addFiles = [&](const Game& g) {
        for (int kind : g.kinds) {
            std::string id = g.id + "_r" + std::to_string(kind);
            std::vector<uint8_t> bytes;
            if (kind == 4) {
                std::filesystem::path clip = s.folder / (id + ".mp4");
                // Without a clip the bytes stay empty, and the resource is still listed and served
                // with the digest of no data.
                if (MakeClip(clip, seed)) {
                    std::ifstream in(clip, std::ios::binary);
                    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                }
            } else {
                // Kind 0 is square, kind 3 is upright and the rest are wide.
                int w = kind == 0 ? 256 : kind == 3 ? 720 : 640;
                int h = kind == 0 ? 256 : kind == 3 ? 1280 : 360;
                bytes = MakePicture(w, h, seed, s.folder, id);
            }
            if (s.fault == Fault::Mutated) {
                // Damaged before the digest is taken, so that the game reads what arrives.
                std::string text(bytes.begin(), bytes.end());
                text = Mutate(std::move(text), s.mutations);
                bytes.assign(text.begin(), text.end());
            }
            s.md5s[id] = engine::Md5Hex(bytes);
            s.files[id] = std::move(bytes);
            ++seed;
        }
    };
    for (const auto& g : s.options.promoted) addFiles(g);
    for (const auto& page : s.options.pages)
        for (const auto& g : page) addFiles(g);

    // Nothing listens in this case, but files, certificates and host exist, so Export and
    // FileBytes still work and Stop finds nothing to end.
    if (s.fault == Fault::Down) return;
    // The stranger's certificate has the right address and dates, so only its unknown issuer can
    // make a client refuse it.
    bool stranger = s.fault == Fault::UntrustedCert;
    s.server = std::make_unique<httplib::SSLServer>(stranger ? s.strangerLeaf.cert : s.leaf.cert,
                                                    stranger ? s.strangerLeaf.key : s.leaf.key);
    httplib::SSLServer& server = *s.server;

    // Builds the JSON of one game while a request is handled. It looks at the fault each time, so
    // SetFault changes later answers without a new server.
    auto gameJson = [this](const Game& g) {
        Impl& s = *impl_;
        json resources = json::array();
        for (int kind : g.kinds) {
            std::string id = g.id + "_r" + std::to_string(kind);
            // The +1 skips the dot of the ending, which gives clip.mp4 or clip.png.
            std::string name = "clip." + std::string(Ending(kind) + 1);
            std::string resourceId = id;
            if (s.fault == Fault::DotDotNames) {
                // Only the id and the name climb out of their folder. The url keeps the real id,
                // so the download works and the client gets as far as choosing a path.
                resourceId = "../../outside_" + id;
                name = "x/../../../escape" + std::string(Ending(kind));
            }
            std::string md5 = s.md5s[id];
            // Has the length and the alphabet of an MD5 in hex, so it fails when compared and not
            // when read.
            if (s.fault == Fault::WrongDigest) md5 = std::string(32, 'a');
            if (s.options.upperCaseDigests)
                for (char& c : md5) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            resources.push_back({{"resource_id", resourceId},
                                 {"resource_type", kind},
                                 {"name", name},
                                 {"size", std::to_string(s.files[id].size())},
                                 {"md5", md5},
                                 {"url", "https://" + host_ + ":" + std::to_string(kPort) + "/files/" + id}});
        }
        return json{{"name", g.name},
                    {"game_id", g.id},
                    {"price", g.price},
                    {"url", "https://store.invalid/store/apps/details?id=" + g.package},
                    {"interstitial", g.interstitial},
                    {"install", g.install},
                    {"rating_value", g.rating},
                    {"rating_count", g.ratingCount},
                    {"resources", resources}};
    };

    // One handler for the seven paths: record, check the signature, misbehave or answer.
    auto api = [this, gameJson](const std::string& path, const std::function<json(const json&)>& answer) {
        // Path and answer are captured by value because the handler outlives both arguments, which
        // end with the registration call.
        impl_->server->Post(path, [this, path, answer](const httplib::Request& req, httplib::Response& res) {
            Impl& st = *impl_;
            Fault fault;
            {
                std::lock_guard lock(st.mutex);
                // Recorded before anything can go wrong, so Bodies and Count include requests that
                // are hung, redirected or badly signed.
                st.bodies[path].push_back(req.body);
                // Copied under the lock, which is then released, so that a slow answer does not
                // hold up other requests. With faultFilesOnly the switch below is passed over.
                fault = st.options.faultFilesOnly ? Fault::None : st.fault;
            }
            std::string ts = req.get_param_value("timestamp");
            // A bad signature is only counted and the request is answered all the same, so a test
            // has to look at the counter. An empty timestamp is checked by itself, since a
            // signature made without one would match.
            if (req.get_param_value("appkey") != AppKey() || req.get_param_value("sign") != Sign(req.body, ts) ||
                ts.empty())
                ++badSignatures_;
            if (!st.options.redirectTo.empty()) {
                // Status 307 makes a client that follows it repeat the POST with the same body.
                res.set_redirect(st.options.redirectTo + path, 307);
                return;
            }
            switch (fault) {
                case Fault::Hang: {
                    std::unique_lock lock(st.mutex);
                    // The wait gives up the mutex, so other requests go on. The predicate covers
                    // false wake-ups and a Stop that came first.
                    st.release.wait(lock, [&] { return st.stopping; });
                    return;
                }
                case Fault::Garbage:
                    res.set_content("<html>Service <b>temporarily</b> unavailable", "text/html");
                    return;
                case Fault::DeepNesting: {
                    // Each level would cost a recursive reader a stack frame, so 100000 of them
                    // try its depth limit; the brackets are balanced, so the text is well formed.
                    constexpr int kDepth = 100000;
                    std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
                    res.set_content(R"({"code":"0000","msg":"ok","enable_promote_other":true,"inner_games":)" + deep +
                                        R"(,"games":)" + deep + R"(,"results":)" + deep + "}",
                                    "application/json");
                    return;
                }
                case Fault::WrongTypes:
                    // Well-formed JSON in which the fields have types a reader does not expect, so
                    // parsing succeeds and only the use of the values can fail.
                    res.set_content(
                        R"({"code":0,"msg":7,"enable_promote_other":"yes","inner_games":"none","games":{"a":1},"results":5})",
                        "application/json");
                    return;
                case Fault::CutOff:
                    // The header promises 100000 bytes. The first call sends a fragment, and the
                    // second, with an offset above zero, returns false and ends the transfer
                    // short.
                    res.set_content_provider(
                        100000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
                            if (offset > 0) return false;
                            std::string part = R"({"code":"0000","msg":"ok","enable_promote_other":tr)";
                            sink.write(part.data(), part.size());
                            return true;
                        });
                    return;
                case Fault::Endless:
                    // Spaces are legal before a JSON value, so the content alone gives a client no
                    // reason to give up. It ends when the client leaves or the server stops.
                    res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
                        std::string chunk(64 * 1024, ' ');
                        if (impl_->stopping) return false;
                        return sink.write(chunk.data(), chunk.size());
                    });
                    return;
                default:
                    break;
            }
            // With exceptions off, a body that is not JSON gives a discarded value. It is not an
            // object, so the answers' is_object checks treat it as an empty request.
            json body = json::parse(req.body, nullptr, false);
            std::string reply = answer(body).dump();
            if (fault == Fault::Mutated) {
                // The generator is shared by the handlers and changes with each draw, so it is
                // used under the lock. The damage a reply gets depends on the order of requests.
                std::lock_guard lock(st.mutex);
                reply = Mutate(std::move(reply), st.mutations);
            }
            res.set_content(reply, "application/json");
        });
    };

    api("/game/promote/enable", [this](const json&) {
        // The refusal is in the JSON code alone; the HTTP status is still a success.
        if (impl_->fault == Fault::FailCode) return json{{"code", "2001"}, {"msg", "unknown game"}};
        return json{{"code", "0000"},
                    {"msg", "ok"},
                    {"enable_promote_other", impl_->fault != Fault::Disabled},
                    {"account_url", "https://store.invalid/store/apps/developer?id=Kerbside+Demo+Games"},
                    {"game_url", "https://store.invalid/store/apps/details?id=com.example.kerbside"}};
    });
    api("/game/promote/active/list", [this, gameJson](const json& body) {
        // As the real server does, a game comes with the kinds of resource that the request asks
        // for, and with all of them when it names none.
        std::vector<int> asked;
        // Kinds arrive as strings, so ["0","4"] becomes 0 and 4. Entries of other types are passed
        // over.
        if (body.is_object() && body.contains("resource_type") && body["resource_type"].is_array())
            for (const auto& kind : body["resource_type"])
                if (kind.is_string()) asked.push_back(std::atoi(kind.get<std::string>().c_str()));
        json inner = json::array(), ext = json::array();
        // The last game goes to ext and those before it to inner, so a single promoted game
        // appears only in ext.
        for (size_t i = 0; i < impl_->options.promoted.size(); ++i) {
            // A copy, so that dropping kinds for this request leaves the stored game whole for the
            // next.
            Game g = impl_->options.promoted[i];
            if (!asked.empty())
                std::erase_if(g.kinds,
                              [&](int kind) { return std::find(asked.begin(), asked.end(), kind) == asked.end(); });
            (i + 1 < impl_->options.promoted.size() ? inner : ext).push_back(gameJson(g));
        }
        return json{{"code", "0000"}, {"msg", "ok"}, {"inner_games", inner}, {"ext_games", ext}};
    });
    api("/game/promote/inactive/list", [this, gameJson](const json& body) {
        // The page is read as a string. If it is missing or not a number it stays 0, which gets an
        // empty list unless bare pages are on.
        int page = 0;
        if (body.is_object() && body.contains("page") && body["page"].is_string())
            page = std::atoi(body["page"].get<std::string>().c_str());
        json games = json::array();
        if (impl_->options.endlessBarePages) {
            for (int i = 0; i < 4; ++i) {
                // The page number is part of the id, so page 7 holds p7_0 to p7_3 and a client
                // that pages on keeps meeting new games.
                Game bare{"p" + std::to_string(page) + "_" + std::to_string(i), "Bare Game", "org.kerbside.demo.bare"};
                games.push_back(gameJson(bare));
            }
        } else if (page >= 1 && static_cast<size_t>(page) <= impl_->options.pages.size())
            for (const auto& g : impl_->options.pages[static_cast<size_t>(page - 1)]) games.push_back(gameJson(g));
        return json{{"code", "0000"}, {"msg", "ok"}, {"games", games}};
    });
    // Looks ids up among the paged games only and leaves out those it does not find, so there may
    // be fewer results than ids. Each match is listed with all five kinds, whatever its page entry
    // holds.
    api("/game/resource/list", [this, gameJson](const json& body) {
        json results = json::array();
        if (body.is_object() && body.contains("game_ids"))
            for (const auto& want : body["game_ids"])
                for (const auto& page : impl_->options.pages)
                    for (const auto& g : page)
                        if (want.value("game_id", "") == g.id) {
                            Game full = g;
                            full.kinds = {0, 1, 2, 3, 4};
                            results.push_back(gameJson(full));
                        }
        return json{{"code", "0000"}, {"msg", "ok"}, {"results", results}};
    });
    // The reply is the same whatever was reported; what counts is the recorded body, which tests
    // read through Bodies and Count.
    for (const char* path : {"/statistic/game/start", "/statistic/resource/click", "/statistic/resource/show"})
        api(path, [](const json&) { return json{{"code", "0000"}, {"msg", "counted"}}; });

    server.Get(R"(/files/([A-Za-z0-9_]+))", [this](const httplib::Request& req, httplib::Response& res) {
        Impl& st = *impl_;
        Fault fault;
        {
            std::lock_guard lock(st.mutex);
            ++st.fileHits;
            // The file path follows the fault whether or not faultFilesOnly is set.
            fault = st.fault;
        }
        auto it = st.files.find(req.matches[1]);
        if (it == st.files.end()) {
            res.status = 404;
            return;
        }
        // A reference and not a copy: a provider below reads it after this handler has returned,
        // and map entries stay in place.
        const auto& bytes = it->second;
        // The id ends in its kind, so a final 4 means a clip.
        std::string type = it->first.back() == '4' ? "video/mp4" : "image/png";
        switch (fault) {
            case Fault::Hang: {
                std::unique_lock lock(st.mutex);
                st.release.wait(lock, [&] { return st.stopping; });
                return;
            }
            case Fault::Garbage:
                // Sent with a success status, so only the content or its digest shows that it is
                // wrong.
                res.set_content("not a picture at all", "text/plain");
                return;
            case Fault::Expired:
                res.status = 403;
                res.set_content("this download address has run out <Expires>", "text/plain");
                return;
            case Fault::CutOff:
                // Announces the full size and sends the first half, so the client can tell that
                // the transfer was cut short.
                res.set_content_provider(bytes.size(), type, [&bytes](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset > 0) return false;
                    sink.write(reinterpret_cast<const char*>(bytes.data()), bytes.size() / 2);
                    return true;
                });
                return;
            case Fault::Endless:
                res.set_chunked_content_provider(type, [this](size_t, httplib::DataSink& sink) {
                    std::string chunk(256 * 1024, 'x');
                    if (impl_->stopping) return false;
                    return sink.write(chunk.data(), chunk.size());
                });
                return;
            default:
                res.set_content(std::string(bytes.begin(), bytes.end()), type);
        }
    });

    // Bound on the constructor's thread, so that a taken address throws here to the test and not
    // inside the listening thread.
    if (!server.bind_to_port(host_.c_str(), kPort)) throw std::runtime_error("the stand-in cannot listen on " + host_);
    // The constructor returns only when the server reports that it runs, so a test can send
    // requests at once.
    s.thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PromoServer::~PromoServer() {
    Stop();
    // With an error code, a folder that cannot be removed does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(impl_->folder, ec);
}

// The order matters: the flag is set and the waiting handlers are woken before the join, because
// the listening thread ends only after its handlers do. A second call, as from the destructor,
// finds the thread already joined.
void PromoServer::Stop() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->release.notify_all();
    if (impl_->server) impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

// Changes the environment of the whole process, so it is called before the game is made and undone
// with ClearEnvironment.
void PromoServer::Export() const {
    setenv("KERBSIDE_PROMO_HOST", host_.c_str(), 1);
    setenv("KERBSIDE_PROMO_SECRET_ID", Secret().c_str(), 1);
    setenv("KERBSIDE_PROMO_APP_KEY", AppKey().c_str(), 1);
    setenv("KERBSIDE_CA_FILE", impl_->caFile.c_str(), 1);
}

void PromoServer::ClearEnvironment() {
    for (const char* name :
         {"KERBSIDE_PROMO_HOST", "KERBSIDE_PROMO_SECRET_ID", "KERBSIDE_PROMO_APP_KEY", "KERBSIDE_CA_FILE"})
        unsetenv(name);
}

// Takes effect for later requests. Down, UntrustedCert and the damage to files are settled in the
// constructor and do not follow a change made here.
void PromoServer::SetFault(Fault fault) {
    std::lock_guard lock(impl_->mutex);
    impl_->fault = fault;
}

// Returns a copy, so the caller can go through it while new requests are still being recorded.
std::vector<std::string> PromoServer::Bodies(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->bodies.find(path);
    return it == impl_->bodies.end() ? std::vector<std::string>{} : it->second;
}

// Takes no lock itself, since Bodies does and the mutex cannot be locked twice by one thread.
int PromoServer::Count(const std::string& path) const { return static_cast<int>(Bodies(path).size()); }

int PromoServer::FileHits() const {
    std::lock_guard lock(impl_->mutex);
    // Includes requests for unknown ids, which are counted before the lookup.
    return impl_->fileHits;
}

const std::vector<uint8_t>& PromoServer::FileBytes(const std::string& resourceId) const {
    // Throws std::out_of_range for an unknown id. The reference lasts as long as the server, and
    // under Mutated it shows the damaged bytes.
    return impl_->files.at(resourceId);
}

std::string PromoServer::Sign(const std::string& body, const std::string& timestamp) {
    // The client has to build the same text: parts in this order, spaces dropped, units sorted,
    // then SHA-1 over the UTF-8 form. The text "b a1" would become "1ab".
    std::u16string units = Units(body + timestamp + Secret() + AppKey());
    // Only the plain space goes; tabs and line breaks stay in the signed text.
    units.erase(std::remove(units.begin(), units.end(), u' '), units.end());
    // Sorts UTF-16 units and not code points, which differ beyond FFFF: U+1F600 starts with D83D
    // and so comes before U+FF01.
    std::sort(units.begin(), units.end());
    return engine::Sha1Hex(Utf8(units));
}

}  // namespace testing_support
