/*
 * Translates layer masks between bits and the layer names in the running engine's config, where a
 * name's index is its bit number. Without an engine no name is known, so lookups give -1 and a
 * partial mask saves as a number.
 */
#include "engine/scene/layer_mask.h"

#include <algorithm>

#include "engine/scene/engine.h"

namespace engine {

namespace {
const std::vector<std::string>* LayerNames() {
    auto* e = Engine::CurrentOrNull();
    return e ? &e->Config().layers : nullptr;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto* names = LayerNames();
    // An empty entry in the list marks a layer without a name, so an empty name must not match it.
    if (!names || name.empty()) return -1;
    auto it = std::find(names->begin(), names->end(), name);
    return it == names->end() ? -1 : static_cast<int>(it - names->begin());
}

LayerMask LayerMask::FromNames(std::initializer_list<std::string_view> names) {
    LayerMask m;
    // Unknown names are left out silently here, whereas loading from content fails on them.
    for (auto n : names)
        if (int layer = NameToLayer(n); layer >= 0) m.bits |= 1u << layer;
    return m;
}

Value ValueTraits<LayerMask>::Save(const LayerMask& m, SaveContext&) {
    // Tested first, because a full mask usually includes unnamed layers and would otherwise end up
    // as a number.
    if (m.bits == ~0u) return Value("Everything");
    const auto* names = LayerNames();
    Value::Array list;
    for (int i = 0; i < 32; ++i) {
        if (!m.Contains(i)) continue;
        // A layer without a name can only be saved as a bit pattern.
        if (!names || i >= static_cast<int>(names->size()) || (*names)[static_cast<size_t>(i)].empty())
            return Value(static_cast<long long>(m.bits));
        list.emplace_back((*names)[static_cast<size_t>(i)]);
    }
    return Value(std::move(list));
}

void ValueTraits<LayerMask>::Load(LayerMask& out, const Value& v, LoadContext& ctx) {
    if (v.IsNumber()) {
        out.bits = static_cast<uint32_t>(v.AsInt());
        return;
    }
    if (v.IsString() && v.AsString() == "Everything") {
        out = LayerMask::Everything();
        return;
    }
    if (!v.IsArray()) ctx.Fail(std::string("expected a list of layer names, found ") + v.KindName());
    out.bits = 0;
    for (size_t i = 0; i < v.Size(); ++i) {
        if (!v[i].IsString()) ctx.Fail("a layer mask lists layer names");
        int layer = LayerMask::NameToLayer(v[i].AsString());
        if (layer < 0) ctx.Fail("no layer \"" + v[i].AsString() + "\"");
        out.bits |= 1u << layer;
    }
}

}  // namespace engine
