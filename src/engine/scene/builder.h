#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

namespace engine {

class Engine;
class Entity;
class SceneObject;
class TypeInfo;
class LoadContext;

/// Turns the file form of objects into object trees and back (content.md, Files).
///
/// The file form of an object: "name", "tag", "layer", "active", "position", "angles",
/// "scale", "components" (each {"type": ..., fields}) and "children". An instance of a
/// template is {"from": "Props/Barrier", ...} with the values it changes: its own, its
/// components' fields, "children" it adds, "edit" {"Child/Path": {...}} for deeper changes and
/// "remove" ["Child/Path"]. References are paths: "./Arm" below the owner, "/Gate/Arm" from
/// the root of the file, "Main Camera/Rig" anywhere in the loaded scenes; ":Type" picks a
/// component.
class Builder {
public:
    /// `file` names the content file in error messages. A file of one root (a template, a
    /// saved object) has "/" paths from that root; a scene's begin with a root's name.
    Builder(Engine& engine, std::string file, bool singleRoot = false);
    ~Builder();

    /// Builds one root of the file, detached: in no scene and not yet awake.
    SceneObject& BuildRoot(const Value& v, SceneObject* parent = nullptr);
    /// Builds a template by its resource path, detached.
    SceneObject& BuildTemplate(std::string_view path, SceneObject* parent = nullptr);
    /// Applies `v` to a root already built, as an instance's entry overrides its template.
    void OverrideRoot(SceneObject& root, const Value& v);
    /// Resolves the references of everything built. Throws ContentError.
    void Finish();
    /// Destroys what was built, after an error.
    void Abandon();

    /// The file form of a tree, instances kept compact against their templates.
    static Value Save(Engine& engine, const SceneObject& object);
    /// The file form of several roots (a scene), references among them as "/Root/..." paths.
    static Value SaveRoots(Engine& engine, const std::vector<const SceneObject*>& roots);
    /// The full form of a tree, references outside it kept as handles.
    static Value SaveForClone(Engine& engine, const SceneObject& object);

private:
    struct Scope;
    struct Fixup;
    class Loader;

    SceneObject& BuildNode(const Value& v, SceneObject* parent, int depth);
    SceneObject& BuildFrom(std::string_view path, SceneObject* parent, int depth);
    void ApplyObject(SceneObject& object, const Value& v, bool isOverride, int depth);
    void ApplyComponents(SceneObject& object, const Value& list);
    [[noreturn]] void Fail(std::string_view cause);
    [[noreturn]] void FailAt(const std::string& place, std::string_view cause);
    std::string PlaceText(const LoadContext& fields) const;
    Entity* Resolve(const Scope& scope, SceneObject* owner, std::string path, const TypeInfo* want);

    Engine& engine_;
    std::vector<Scope> scopes_;
    std::vector<size_t> scopeStack_;
    std::vector<Fixup> fixups_;
    std::vector<SceneObject*> built_;
    std::vector<std::string> places_;
    std::unique_ptr<Loader> loader_;
};

}  // namespace engine
