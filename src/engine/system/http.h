#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "engine/scene/subsystem.h"

namespace engine {

/// How long an exchange may take before it is given up. Every exchange has all three.
struct HttpLimits {
    double connectSeconds = 10;  ///< To reach the server and agree on encryption.
    int stallSeconds = 20;       ///< Whole seconds in which not a byte arrives.
    double totalSeconds = 120;   ///< For the whole exchange, however it trickles.
};

/// One HTTP exchange. Only `http` and `https` are spoken, redirects included, and an `https`
/// exchange is redirected only to `https`; certificates are verified; a reply longer than
/// `maxBytes` fails.
struct HttpRequest {
    std::string url;
    std::string method = "GET";  ///< GET or POST.
    std::string body;            ///< Sent as it stands with a POST.
    size_t maxBytes = 32u << 20;
    std::optional<HttpLimits> limits;  ///< None: the client's.
};

/// An exchange in flight or finished. The frame's first step finishes it; nothing blocks.
class HttpTransfer {
public:
    bool IsDone() const { return done_; }
    /// Empty when the exchange reached the server and it answered 2xx; else the reason.
    const std::string& Error() const { return error_; }
    /// The HTTP status, 0 when none arrived.
    long Status() const { return status_; }
    /// The reply's body as received, also for an error status.
    const std::string& Text() const { return body_; }
    std::span<const uint8_t> Bytes() const { return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()}; }

private:
    friend class Http;
    bool done_ = false;
    std::string error_;
    long status_ = 0;
    std::string body_;
};

/// The engine's HTTP client: many exchanges at once, stepped each frame, never waiting.
class Http : public Subsystem {
public:
    /// `caFile`: certificates to trust in place of the system's; empty keeps the system's.
    explicit Http(std::string caFile = {});
    ~Http() override;
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    /// Starts an exchange. An address of another scheme fails at once, without a transfer.
    std::shared_ptr<HttpTransfer> Send(HttpRequest request);
    /// Exchanges not yet finished.
    size_t InFlight() const;
    /// The limits of exchanges that bring none of their own, from the next one sent.
    void SetLimits(HttpLimits limits);
    const HttpLimits& Limits() const;
    /// Drives the transfers and finishes those that are complete.
    void FrameStart() override;
    void Quit() override;

    /// Whether an address is one this client speaks (`http://` or `https://`).
    static bool SpeaksScheme(std::string_view url);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Waits until the exchange is finished.
WaitAwaiter Await(std::shared_ptr<HttpTransfer> transfer);

/// Reads a whole local file; false when it cannot be read. Kept apart from Http so that no
/// address from outside can reach the disk.
bool ReadLocalFile(const std::string& path, std::vector<uint8_t>& out);

}  // namespace engine
