/*
 * Runs a small HTTP server on a thread of its own that names a banner, serves its picture and
 * answers clicks. Each handler counts its request and applies the fault chosen at construction.
 * The handlers run on the server's threads while a test reads the results, so the counters are
 * atomic and a mutex guards the last query and the random generator. The constructor returns once
 * the server is running, and the destructor stops it and joins the thread.
 */
#include "support/house_ad_server.h"

#include <httplib.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/render/picture.h"
#include "support/mutate.h"
#include "support/promo_server.h"

namespace testing_support {

namespace {

std::string BannerPng(int width, int height) {
    engine::Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = p.Row(y) + static_cast<size_t>(x) * 4;
            // The band fills the middle third. At a height of 250 it covers rows 84 to 165.
            bool band = y > height / 3 && y < height * 2 / 3;
            px[0] = band ? 255 : 40;
            px[1] = band ? 160 : 90;
            px[2] = band ? 30 : 190;
            px[3] = 255;
        }
    auto bytes = engine::EncodePicture(p, engine::PictureFormat::Png);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}
}  // namespace

struct HouseAdServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::string lastQuery;
    std::mt19937_64 mutations;
    /// The body as sent, damaged when the server is told to.
    std::string Send(std::string body, bool mutated) {
        if (!mutated) return body;
        std::lock_guard lock(mutex);
        return Mutate(std::move(body), mutations);
    }
};

HouseAdServer::HouseAdServer(Fault fault, uint64_t mutationSeed, int port) : impl_(std::make_unique<Impl>()) {
    impl_->mutations.seed(mutationSeed);
    bool mutated = fault == Fault::Mutated;
    std::string ip = OwnLoopbackAddress();
    host_ = ip + ":" + std::to_string(port);
    std::string base = "http://" + host_;
    auto& server = impl_->server;
    server.Get("/md.request.php", [this, fault, mutated, base](const httplib::Request& req, httplib::Response& res) {
        ++requests_;
        {
            std::lock_guard lock(impl_->mutex);
            // Keeps what follows the question mark. Without one, find returns npos, adding 1 wraps
            // to 0, and the whole target is kept.
            impl_->lastQuery = req.target.substr(req.target.find('?') + 1);
        }
        std::string picture = fault == Fault::LocalPicture ? "file:///etc/hostname" : base + "/banner.png";
        std::string reply = "1-vg-" + base + "/click?b=" + req.get_param_value("s");
        // The full reply has four fields: 1, the click address, the picture address and the size.
        // With FewFields it ends after the second.
        if (fault != Fault::FewFields) reply += "-vg-" + picture + "-vg-300x250";
        res.set_content(impl_->Send(reply, mutated), "text/plain");
    });
    server.Get("/banner.png", [this, fault, mutated](const httplib::Request&, httplib::Response& res) {
        ++pictures_;
        // The reply still announces 300x250 for the small picture, so the difference shows only in
        // the picture itself.
        std::string png = fault == Fault::SmallPicture ? BannerPng(120, 100) : BannerPng(300, 250);
        res.set_content(impl_->Send(png, mutated), "image/png");
    });
    server.Get("/click", [this, fault](const httplib::Request&, httplib::Response& res) {
        ++clicks_;
        res.set_content(kTarget, "text/plain");
        if (fault == Fault::ClickFails) res.status = 500;
    });
    // Binding happens before the thread exists, so a port in use reaches the caller as an
    // exception with no running thread to clean up.
    if (!server.bind_to_port(ip.c_str(), port)) throw std::runtime_error("the stand-in cannot listen on " + host_);
    // Listening blocks until the server is stopped, hence the separate thread.
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HouseAdServer::~HouseAdServer() {
    // Stopping makes the listening call return. The join must follow before the members go, as
    // destroying a joinable std::thread ends the program.
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

void HouseAdServer::Export() const { setenv("KERBSIDE_HOUSE_AD_HOST", host_.c_str(), 1); }

void HouseAdServer::ClearEnvironment() { unsetenv("KERBSIDE_HOUSE_AD_HOST"); }

std::string HouseAdServer::LastQuery() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lastQuery;
}

}  // namespace testing_support
