#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/scene/type.h"

namespace engine {

/// A set of layers, for rays and contact tests. Content writes it as a list of layer names
/// (or a bit pattern); it saves as names.
struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask Everything() { return {~0u}; }
    /// The layer's number among the run's layer names, or -1 when there is none of that name.
    static int NameToLayer(std::string_view name);
    static LayerMask FromNames(std::initializer_list<std::string_view> names);
    /// The mask of exactly one layer.
    static constexpr LayerMask Of(int layer) { return {1u << (layer & 31)}; }

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u); }
    bool operator==(const LayerMask&) const = default;
};

template <>
struct ValueTraits<LayerMask> {
    static Value Save(const LayerMask& m, SaveContext&);
    static void Load(LayerMask& out, const Value& v, LoadContext& ctx);
};

}  // namespace engine
