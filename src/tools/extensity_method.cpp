/*
 * Searches object trees for components by type name, tests layers against a mask and puts
 * separators into number texts. Both searches go depth first and look at an object before its
 * children, so the single search finds what the list search would put first. DemoScript1 runs the
 * two with the same arguments.
 */
#include "tools/extensity_method.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace ExtensityMethodLibrary {

// With no current engine the answer is true as well.
bool ExtensityMethod::PcPlatform() {
    auto* e = engine::Engine::CurrentOrNull();
    return !e || e->GetPlatform() == engine::Platform::Desktop;
}

std::vector<engine::Component*> ExtensityMethod::GetComponentsInChildren(engine::SceneObject& root,
                                                                         std::string_view typeName,
                                                                         bool includeInactive) {
    std::vector<engine::Component*> result;
    if (typeName.empty()) {
        engine::LogError(std::string(typeName) + "is NUll");
        return result;
    }
    // An inactive object hides its whole subtree unless includeInactive is set. Each object adds
    // at most one component.
    if (root.IsActive() || includeInactive) {
        if (auto* c = root.GetComponent(typeName)) result.push_back(c);
        for (auto* child : root.Children()) {
            auto sub = GetComponentsInChildren(*child, typeName, includeInactive);
            result.insert(result.end(), sub.begin(), sub.end());
        }
    }
    return result;
}

engine::Component* ExtensityMethod::GetComponentInChildren(engine::SceneObject& root, std::string_view targetTypeName,
                                                           bool includeInactive) {
    // This comes before the name check, so an inactive root returns null without a log entry.
    if (!includeInactive && !root.IsActive()) return nullptr;
    if (targetTypeName.empty()) {
        engine::LogError(std::string(targetTypeName) + "is NUll");
        return nullptr;
    }
    engine::Component* c = root.GetComponent(targetTypeName);
    for (size_t i = 0; !c && i < root.Children().size(); ++i)
        c = GetComponentInChildren(*root.Children()[i], targetTypeName, includeInactive);
    return c;
}

bool ExtensityMethod::IsInLayerMask(const engine::SceneObject& obj, int layerMask) {
    // Layer 3 matches a mask with bit value 8. The layer must lie in 0 to 31, since a wider shift
    // is undefined.
    return ((1u << static_cast<unsigned>(obj.Layer())) & static_cast<unsigned>(layerMask)) != 0;
}

std::string ExtensityMethod::ToSeparatedNumber(std::string text, int count, std::string_view separator) {
    if (count == 0) return text;
    // A negative count groups like its positive value.
    long long group = std::llabs(count);
    size_t point = text.rfind('.');
    size_t p = point == std::string::npos ? text.size() : point;
    long long passed = 0;
    // Going from right to left keeps the positions still to be visited valid after an insert.
    // "1234567.89" with count 3 and "," becomes "1234,567.89", then "1,234,567.89". The test for i
    // != 0 stops "123456" from starting with a separator.
    for (long long i = static_cast<long long>(p) - 1; i >= 0; --i) {
        ++passed;
        if (passed % group == 0 && i != 0) text.insert(static_cast<size_t>(i), separator);
    }
    return text;
}

}  // namespace ExtensityMethodLibrary

void DemoScript1::GetComponentList() {
    using ExtensityMethodLibrary::ExtensityMethod;
    current = engine::Ref<engine::Component>(
        ExtensityMethod::GetComponentInChildren(Object(), targetTypeName, includeInactive));
    list.clear();
    for (auto* c : ExtensityMethod::GetComponentsInChildren(Object(), targetTypeName, includeInactive))
        list.emplace_back(c);
}

void DemoScript1::Describe(engine::Type<DemoScript1>& type) {
    type.Field("targetTypeName", &DemoScript1::targetTypeName)
        .Field("includeInactive", &DemoScript1::includeInactive)
        .State("current", &DemoScript1::current)
        .State("list", &DemoScript1::list)
        .Method("GetComponentList", &DemoScript1::GetComponentList);
}
