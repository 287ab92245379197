/*
 * Samples colour and alpha separately, each from its own key list, and joins the results. The
 * constructor sorts both lists by time, which the segment search in Blend relies on.
 */
#include "engine/core/gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
    std::stable_sort(colors_.begin(), colors_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(alphas_.begin(), alphas_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

namespace {
template <class K, class Get>
auto Blend(const std::vector<K>& keys, float t, Get get, decltype(get(keys[0])) fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after t closes the segment. With keys at 0, 0.5, 0.5 and 1, t = 0.5
        // returns the first of the pair, while anything just above blends from the second: a hard
        // edge.
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
            auto a = get(keys[i - 1]), b = get(keys[i]);
            return a + (b - a) * f;
        }
    }
    // A NaN t fails every comparison above and ends here.
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float time) const {
    Vec3 rgb = Blend(
        colors_, time, [](const ColorKey& k) { return Vec3(k.color.r, k.color.g, k.color.b); }, Vec3(1));
    float a = Blend(
        alphas_, time, [](const AlphaKey& k) { return k.alpha; }, 1.0f);
    return {rgb.x, rgb.y, rgb.z, a};
}

}  // namespace engine
