// Starts the stand-ins for the promotion and house-ad servers by hand, for trying the game and
// its demo scenes against them:
//   build/kerbside-stand-in [fault] [--address 127.0.0.N] [--house-ad-port P]
// The fault applies to the promotion server, which listens on port 8090; the house-ad server
// listens on port 8091 unless told another. It prints the settings to export before starting the
// game, and serves until stopped.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <thread>

#include "support/house_ad_server.h"
#include "support/promo_server.h"

namespace {
volatile std::sig_atomic_t stop = 0;
}

int main(int argc, char** argv) {
    using Fault = testing_support::PromoServer::Fault;
    const std::map<std::string, Fault> faults = {
        {"none", Fault::None},         {"hang", Fault::Hang},         {"untrusted", Fault::UntrustedCert},
        {"garbage", Fault::Garbage},   {"types", Fault::WrongTypes},  {"digest", Fault::WrongDigest},
        {"cutoff", Fault::CutOff},     {"endless", Fault::Endless},   {"dotdot", Fault::DotDotNames},
        {"disabled", Fault::Disabled}, {"failcode", Fault::FailCode}, {"mutated", Fault::Mutated}};
    testing_support::PromoServer::Options options;
    int houseAdPort = testing_support::HouseAdServer::kDefaultPort;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--address" && i + 1 < argc) {
            testing_support::UseLoopbackAddress(argv[++i]);
        } else if (arg == "--house-ad-port" && i + 1 < argc) {
            houseAdPort = std::atoi(argv[++i]);
        } else if (auto it = faults.find(arg); it != faults.end()) {
            options.fault = it->second;
        } else {
            std::cerr << "usage: kerbside-stand-in [none|hang|untrusted|garbage|types|digest|cutoff|endless|dotdot|"
                         "disabled|failcode|mutated] [--address 127.0.0.N] [--house-ad-port P]\n";
            return 2;
        }
    }
    testing_support::PromoServer server(options);
    server.Export();
    testing_support::HouseAdServer houseAds(testing_support::HouseAdServer::Fault::None, 1, houseAdPort);
    std::cout << "export KERBSIDE_PROMO_HOST=" << server.Host() << "\n"
              << "export KERBSIDE_PROMO_SECRET_ID=" << testing_support::PromoServer::Secret() << "\n"
              << "export KERBSIDE_PROMO_APP_KEY=" << testing_support::PromoServer::AppKey() << "\n"
              << "export KERBSIDE_CA_FILE=" << std::getenv("KERBSIDE_CA_FILE") << "\n"
              << "export KERBSIDE_HOUSE_AD_HOST=" << houseAds.Host() << "\n"
              << "# serving until Ctrl-C" << std::endl;
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGTERM, [](int) { stop = 1; });
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
