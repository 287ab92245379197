#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

/// A loopback address of this process's own, so that servers of tests in parallel do not meet.
std::string OwnLoopbackAddress();
/// Makes every later stand-in of this process listen on `address` (one run by hand on a chosen address).
void UseLoopbackAddress(std::string address);

/// A stand-in for the promotion server on a loopback address of its own, over HTTPS with a
/// certificate made when it starts. It checks every request's signature, serves a few invented
/// games with their pictures and a short video, and can be told to misbehave.
class PromoServer {
public:
    enum class Fault {
        None,
        Down,           ///< Nothing listens.
        Hang,           ///< Takes requests and never answers.
        UntrustedCert,  ///< Its certificate is not the one the game trusts.
        Garbage,        ///< Answers text that is not JSON.
        WrongTypes,     ///< JSON whose fields have the wrong types.
        WrongDigest,    ///< Files that do not match their announced MD5.
        CutOff,         ///< Announces a longer body than it sends.
        Endless,        ///< Sends a body that never ends.
        DotDotNames,    ///< Resource ids and names that try to leave the cache folder.
        Disabled,       ///< Says promotion is off.
        FailCode,       ///< Answers the enable request with code 2001.
        Mutated,        ///< Damages its replies and files, each in a way drawn from `mutationSeed`.
        Expired,        ///< Refuses file downloads as addresses that have expired.
        DeepNesting,    ///< Answers JSON nested 100,000 deep.
    };

    struct Game {
        std::string id;
        std::string name;
        std::string package;
        bool interstitial = false;
        std::string price;
        double rating = 4.5;
        std::string ratingCount = "1280";
        std::string install = "10000 - 50000";
        std::vector<int> kinds;  ///< Resource kinds it carries.
    };

    struct Options {
        Fault fault = Fault::None;
        /// Fault only the file downloads, answering the JSON requests properly.
        bool faultFilesOnly = false;
        uint64_t mutationSeed = 1;
        std::vector<Game> promoted;  ///< Empty: the built-in invented games.
        std::vector<std::vector<Game>> pages;
        /// Announces the files' digests in capitals.
        bool upperCaseDigests = false;
        /// Every page of other games, however far, holds games without any resource.
        bool endlessBarePages = false;
        /// Answers every request with a redirect to this address (307: the body goes along).
        std::string redirectTo;
    };

    PromoServer();
    explicit PromoServer(Options options);
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    /// The loopback address it listens on (port 8090).
    const std::string& Host() const { return host_; }
    /// Sets the game's settings (host, credentials, trusted certificate) for runs started after.
    void Export() const;
    static void ClearEnvironment();

    void SetFault(Fault fault);
    /// Requests that reached a path, in order, with their bodies.
    std::vector<std::string> Bodies(const std::string& path) const;
    int Count(const std::string& path) const;
    /// Requests whose signature did not check out.
    int BadSignatures() const { return badSignatures_; }
    /// Files served by name.
    int FileHits() const;
    /// The bytes of a file that it serves, by resource id.
    const std::vector<uint8_t>& FileBytes(const std::string& resourceId) const;
    /// Lets the hanging handlers go and stops.
    void Stop();

    static std::string Secret() { return "0123456789abcdef0123456789abcdef"; }
    static std::string AppKey() { return "fedcba9876543210fedcba9876543210"; }

    /// The server's own reading of the signature rule.
    static std::string Sign(const std::string& body, const std::string& timestamp);

    static std::vector<Game> DefaultPromoted();
    static std::vector<std::vector<Game>> DefaultPages();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string host_;
    std::atomic<int> badSignatures_{0};
};

}  // namespace testing_support
