/*
 * Runs HTTP requests side by side on one libcurl multi handle, without blocking the caller. Send
 * sets up an easy handle, files its Exchange under it and returns a shared HttpTransfer.
 * FrameStart must then be called again and again: it moves the data along and puts each outcome
 * into its transfer. Quit ends whatever is still under way with an error.
 */
#include "engine/system/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace engine {

namespace {

/// libcurl's global set-up, once a process.
void InitCurlOnce() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// libcurl holds plain pointers into this object (the request body, errorText, the object itself),
// so it must stay at one address and outlive its easy handle. The unique_ptr in live sees to the
// first.
struct Exchange {
    std::shared_ptr<HttpTransfer> transfer;
    HttpRequest request;
    CURL* easy = nullptr;
    std::string body;
    char errorText[CURL_ERROR_SIZE] = {};
};

}  // namespace

struct Http::Impl {
    std::string caFile;
    HttpLimits limits;
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Exchange>> live;
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    size_t n = size * count;
    // With maxBytes 10 and 8 bytes held, a piece of 3 is refused, while one of 2 still fits.
    // Returning less than n makes libcurl end with CURLE_WRITE_ERROR, which FrameStart words as a
    // reply too long.
    if (ex->body.size() + n > ex->request.maxBytes) return 0;  // Aborts the transfer.
    ex->body.append(data, n);
    return n;
}

}  // namespace

Http::Http(std::string caFile) : impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->caFile = std::move(caFile);
    impl_->multi = curl_multi_init();
}

Http::~Http() { Quit(); }

void Http::Quit() {
    // A null multi marks the object as shut down, so the destructor may follow an explicit Quit.
    // Send and FrameStart test it too.
    if (!impl_->multi) return;
    for (auto& [easy, ex] : impl_->live) {
        // Each easy handle leaves the multi handle before it is cleaned up, and the exchanges are
        // freed only after that.
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);
        ex->transfer->error_ = "the game quit";
        ex->transfer->done_ = true;
    }
    impl_->live.clear();
    curl_multi_cleanup(impl_->multi);
    impl_->multi = nullptr;
}

bool Http::SpeaksScheme(std::string_view url) {
    std::string lower = ToLowerAscii(url.substr(0, 8));
    return StartsWith(lower, "http://") || StartsWith(lower, "https://");
}

std::shared_ptr<HttpTransfer> Http::Send(HttpRequest request) {
    auto transfer = std::make_shared<HttpTransfer>();
    // A refused request comes back as a transfer already done with an error, so callers handle it
    // like any other failure.
    if (!SpeaksScheme(request.url) || !impl_->multi) {
        transfer->error_ = "unsupported address";
        transfer->done_ = true;
        return transfer;
    }
    auto ex = std::make_unique<Exchange>();
    ex->transfer = transfer;
    ex->request = std::move(request);
    CURL* easy = curl_easy_init();
    ex->easy = easy;
    const HttpRequest& r = ex->request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // What went out encrypted never follows a redirect into the clear.
    bool secure = ToLowerAscii(r.url.substr(0, 8)) == "https://";
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!impl_->caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, impl_->caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // This stops a reply whose announced length is too great; WriteBody catches those that
    // announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, ex.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, ex->errorText);
    const HttpLimits& limits = r.limits ? *r.limits : impl_->limits;
    // libcurl reads a timeout of 0 as its default or as no limit, so 0.0004 seconds, which
    // truncates to 0, becomes 1 ms.
    auto ms = [](double seconds) { return std::max(1L, static_cast<long>(seconds * 1000)); };
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms(limits.connectSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms(limits.totalSeconds));
    // Less than one byte a second for stallSeconds ends the transfer. A time of 0 would turn the
    // check off, hence the minimum of 1.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(1, limits.stallSeconds)));
    if (r.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl does not copy this body, so it must be the one inside the Exchange. The explicit
        // size lets it contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
    curl_multi_add_handle(impl_->multi, easy);
    impl_->live.emplace(easy, std::move(ex));
    // Start connecting now, so that an exchange begun in a frame is under way before the next.
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    // Even an exchange that has ended by now is marked done only by FrameStart or Quit.
    return transfer;
}

size_t Http::InFlight() const { return impl_->live.size(); }

void Http::SetLimits(HttpLimits limits) { impl_->limits = limits; }

const HttpLimits& Http::Limits() const { return impl_->limits; }

void Http::FrameStart() {
    if (!impl_->multi || impl_->live.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        auto it = impl_->live.find(easy);
        if (it == impl_->live.end()) continue;
        Exchange& ex = *it->second;
        HttpTransfer& t = *ex.transfer;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        t.status_ = status;
        // The result is read before curl_multi_remove_handle, which makes msg invalid.
        CURLcode code = msg->data.result;
        if (code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED)
            t.error_ = "the reply is longer than " + std::to_string(ex.request.maxBytes) + " bytes";
        else if (code != CURLE_OK)
            t.error_ = ex.errorText[0] ? ex.errorText : curl_easy_strerror(code);
        else if (status >= 400)
            t.error_ = "HTTP/1.1 " + std::to_string(status);
        // A reply of 404 arrives with CURLE_OK, so its transfer gets both an error text and the
        // body the server sent.
        t.body_ = std::move(ex.body);
        t.done_ = true;
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);
        // Erasing frees the Exchange, so it must follow the clean-up of the handle that points
        // into it.
        impl_->live.erase(it);
    }
}

WaitAwaiter Await(std::shared_ptr<HttpTransfer> transfer) {
    // The condition holds its own share of the transfer, which thus outlives the erased Exchange.
    return Until([t = std::move(transfer)] { return t->IsDone(); });
}

bool ReadLocalFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is no failure; bad() reports only a read error. If the file
    // cannot be opened, out keeps its old contents.
    return !in.bad();
}

}  // namespace engine
