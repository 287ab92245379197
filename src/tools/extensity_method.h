#pragma once

#include <algorithm>
#include <locale>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace ExtensityMethodLibrary {

/// Small helpers over objects, lists of objects and number texts.
class ExtensityMethod {
public:
    /// True on the desktop, which takes the editor's side.
    static bool PcPlatform();

    /// Removes every empty or destroyed entry in place, keeping the order of the rest.
    template <class T>
    static void ClearNullItem(std::vector<engine::Ref<T>>& list) {
        std::erase_if(list, [](const engine::Ref<T>& r) { return !r; });
    }

    /// Sorts by name with the current locale's comparison; descending when `decrease`.
    template <class T>
    static void SortByName(std::vector<engine::Ref<T>>& list, bool decrease) {
        const auto& coll = std::use_facet<std::collate<char>>(std::locale());
        auto nameOf = [](const engine::Ref<T>& r) -> std::string { return r ? NameOf(*r) : std::string(); };
        std::sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
            std::string na = nameOf(a), nb = nameOf(b);
            int c = decrease ? coll.compare(nb.data(), nb.data() + nb.size(), na.data(), na.data() + na.size())
                             : coll.compare(na.data(), na.data() + na.size(), nb.data(), nb.data() + nb.size());
            return c < 0;
        });
    }

    static std::vector<engine::Component*> GetComponentsInChildren(engine::SceneObject& root, std::string_view typeName,
                                                                   bool includeInactive);
    static engine::Component* GetComponentInChildren(engine::SceneObject& root, std::string_view targetTypeName,
                                                     bool includeInactive);
    static bool IsInLayerMask(const engine::SceneObject& obj, int layerMask);
    static std::string ToSeparatedNumber(std::string targetString, int targetSeparatedCount,
                                         std::string_view targetSeparatedString);

private:
    static std::string NameOf(const engine::SceneObject& o) { return o.Name(); }
    static std::string NameOf(const engine::Component& c) { return c.Name(); }
};

}  // namespace ExtensityMethodLibrary

/// A test component that runs both component searches under its own object.
class DemoScript1 : public engine::Component {
public:
    std::string targetTypeName;
    bool includeInactive = false;
    engine::Ref<engine::Component> current;
    std::vector<engine::Ref<engine::Component>> list;

    void GetComponentList();
    static void Describe(engine::Type<DemoScript1>& type);
    void Start() override { GetComponentList(); }
};

/// An empty sibling for DemoScript1 to find.
class DemoScript2 : public engine::Component {};
