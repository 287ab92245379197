#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace testing_support {

/// A stand-in for the house-ad server on a loopback address of its own, over plain HTTP: it
/// names one banner, serves its picture and answers clicks with a store address.
class HouseAdServer {
public:
    enum class Fault {
        None,
        ClickFails,    ///< The click request answers 500 with an address in the body.
        SmallPicture,  ///< The picture is smaller than a banner.
        FewFields,     ///< The reply lacks the picture's field.
        LocalPicture,  ///< The picture's address names a local file.
        Mutated,       ///< Damages its replies and picture, each in a way drawn from the seed.
    };
    static constexpr const char* kTarget = "market://details?id=com.example.nightbus";

    static constexpr int kDefaultPort = 8091;

    explicit HouseAdServer(Fault fault = Fault::None, uint64_t mutationSeed = 1, int port = kDefaultPort);
    ~HouseAdServer();
    HouseAdServer(const HouseAdServer&) = delete;
    HouseAdServer& operator=(const HouseAdServer&) = delete;

    /// host:port.
    const std::string& Host() const { return host_; }
    /// Sets KERBSIDE_HOUSE_AD_HOST for runs started after.
    void Export() const;
    static void ClearEnvironment();

    int Requests() const { return requests_; }
    int Pictures() const { return pictures_; }
    int Clicks() const { return clicks_; }
    /// The query of the last banner request.
    std::string LastQuery() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string host_;
    std::atomic<int> requests_{0};
    std::atomic<int> pictures_{0};
    std::atomic<int> clicks_{0};
};

}  // namespace testing_support
