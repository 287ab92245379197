/*
 * Reads JSON-like Values into object trees and writes such trees back as Values. Loading builds
 * the objects first and queues each textual reference as a fixup; Finish resolves the queue
 * afterwards, so a path may name an object that appears later in the file. Building shares a stack
 * of file scopes, which decides where "/" paths start, and a stack of places for error messages.
 * Saving writes a full form that leaves out default values, and for a template instance compares
 * that form with a freshly built instance and keeps the differences. After a failed load, Abandon
 * releases what was built, since the destructor does not.
 */
#include "engine/scene/builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"

namespace engine {

namespace {

// Limits templates within templates, not the depth of children: BuildNode hands its depth on
// unchanged to the children, and BuildFrom adds one.
constexpr int kMaxTemplateDepth = 32;
constexpr std::string_view kObjectKeys[] = {"name", "tag", "layer", "active", "position", "angles", "scale"};
/// "type" names a component in its entry, so a field of that name is written "_type".
constexpr std::string_view kTypeFieldKey = "_type";

/// Angles are saved to a thousandth of a degree, so a file read and written again is the same.
float RoundAngle(float a) {
    float r = std::round(a * 1000.0f) / 1000.0f;
    // 359.9996 rounds up to 360 and is saved as 0, the same direction. Negative zero compares
    // equal to zero, so it also leaves here as plain 0.
    return r >= 360.0f || r == -0.0f ? 0.0f : r;
}

// The values that FullForm leaves out, which Diff puts back before comparing. The two must agree:
// a new default in one needs the same change in the other. Position and angles fall through to
// zero. The Values are static because callers keep references to them.
const Value& PropDefault(std::string_view key) {
    static const Value name(""), tag("Untagged"), layer(0), active(true), zero(Value::Array{0, 0, 0}),
        one(Value::Array{1, 1, 1});
    if (key == "name") return name;
    if (key == "tag") return tag;
    if (key == "layer") return layer;
    if (key == "active") return active;
    if (key == "scale") return one;
    return zero;
}

// An object counts as under itself, and a null object is under nothing.
bool IsUnder(const SceneObject* o, const SceneObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// Walks up from `to` and reverses the names, so the name of `from` is not part of the result. It
// is empty when both are the same object.
std::string RelativePath(const SceneObject* from, const SceneObject* to) {
    std::vector<std::string> parts;
    for (const SceneObject* o = to; o && o != from; o = o->Parent()) parts.push_back(o->Name());
    std::reverse(parts.begin(), parts.end());
    return Join(parts, "/");
}

/// How references are written: below the owner as "./", in the file as "/", elsewhere by path.
class FileSave : public SaveContext {
public:
    // `outer` is borrowed and must outlive this context. CompactForm passes its own caller's
    // context, which does.
    FileSave(std::vector<const SceneObject*> roots, bool singleRoot, bool handlesOutside, FileSave* outer = nullptr)
        : roots_(std::move(roots)), singleRoot_(singleRoot), handlesOutside_(handlesOutside), outer_(outer) {}

    // The object whose components are being saved. FullForm moves it along as it walks the tree,
    // and it decides which references become "./" paths.
    const SceneObject* owner = nullptr;

    // Tries the forms from the nearest to the farthest: below the owner, within the saved roots,
    // then outside them. Resolve reads the same forms back, so a change to the syntax here needs
    // one there.
    Value RefToValue(const Entity* target, const TypeInfo* want) override {
        const SceneObject* object = dynamic_cast<const SceneObject*>(target);
        const Component* component = dynamic_cast<const Component*>(target);
        if (component) object = &component->Object();
        // A null target, or one that is neither an object nor a component, is saved as a null
        // Value.
        if (!object) return Value();
        const SceneObject* root = nullptr;
        for (auto* r : roots_)
            if (IsUnder(object, r)) root = r;
        std::string path;
        // An instance saved inside a file points out of itself the way the file does.
        if (!root && outer_) {
            // Not below this instance's owner, so never a "./" path of the outer owner.
            const SceneObject* outerOwner = std::exchange(outer_->owner, nullptr);
            // The outer context knows more roots, so it may find a file path where this one sees
            // only an outside object. Its owner is cleared for the call and then put back, because
            // the outer walk still uses it.
            Value v = outer_->RefToValue(target, want);
            outer_->owner = outerOwner;
            return v;
        }
        if (!root) {
            // A handle keeps the pointer itself, so it has a meaning only in memory while the
            // target lives. Only SaveForClone asks for this.
            if (handlesOutside_) return Value::Handle(const_cast<Entity*>(target));
            // No leading "/" here: Resolve takes such a path as one to look up by root name across
            // the loaded scenes.
            path = object->Path();
        } else if (owner && IsUnder(object, owner)) {
            // With the owner Gate, the owner itself is "." and its grandchild is "./Arm/Hand".
            path = object == owner ? "." : "./" + RelativePath(owner, object);
        } else if (singleRoot_) {
            // The root's own name is left out, so the root itself is written as just "/".
            path = "/" + RelativePath(root, object);
        } else {
            path = "/" + object->Path();
        }
        if (component) path += ComponentSuffix(*component, want);
        return Value(path);
    }

private:
    static std::string ComponentSuffix(const Component& c, const TypeInfo* want) {
        const SceneObject& o = c.Object();
        // No suffix is needed when asking the object for the wanted type already yields this
        // component.
        if (want && o.GetComponent(*want) == &c) return "";
        int index = 0;
        for (const auto& other : o.Components()) {
            if (other.get() == &c) break;
            // Counts earlier components of exactly the same type: the first is written ":Light",
            // the second ":Light#1".
            if (&other->GetType() == &c.GetType()) ++index;
        }
        return ":" + c.GetType().Name() + (index ? "#" + std::to_string(index) : "");
    }

    std::vector<const SceneObject*> roots_;
    bool singleRoot_;
    bool handlesOutside_;
    FileSave* outer_;
};

// Writes name always and other properties only when they differ from their defaults. With
// keepTemplates the template path is noted under "$from", while all the content is still written
// out; BuildNode then restores the path without building the template.
Value FullForm(const SceneObject& o, FileSave& ctx, bool keepTemplates) {
    Value v = Value::MakeObject();
    if (keepTemplates && !o.TemplatePath().empty()) v.Set("$from", o.TemplatePath());
    v.Set("name", o.Name());
    if (o.Tag() != "Untagged") v.Set("tag", o.Tag());
    if (o.Layer() != 0) v.Set("layer", o.Layer());
    if (!o.IsActiveSelf()) v.Set("active", false);
    const Transform& t = o.GetTransform();
    Vec3 p = t.LocalPosition(), s = t.LocalScale(), e = t.LocalEulerAngles();
    // Rounding comes before the comparison with zero, so an angle of 0.0001 is left out instead of
    // being saved as 0.
    e = {RoundAngle(e.x), RoundAngle(e.y), RoundAngle(e.z)};
    if (p != Vec3(0)) v.Set("position", ValueTraits<Vec3>::Save(p, ctx));
    if (e != Vec3(0)) v.Set("angles", ValueTraits<Vec3>::Save(e, ctx));
    if (s != Vec3(1)) v.Set("scale", ValueTraits<Vec3>::Save(s, ctx));
    Value comps = Value::MakeArray();
    // Must be set before the components are saved. The children are written after them, so the
    // recursion may freely move the owner on.
    ctx.owner = &o;
    for (const auto& c : o.Components()) {
        if (!c->IsAlive() || o.IsDestroying() || c->IsMadeAtRunTime()) continue;
        // A plain Transform is already covered by position, angles and scale. A type derived from
        // it does get an entry, for its own fields.
        if (&c->GetType() == &TypeOf<Transform>()) continue;
        Value entry = Value::MakeObject();
        entry.Set("type", c->GetType().Name());
        Value fields = c->GetType().Save(c.get(), ctx, true);
        // The entry's "type" key already holds the component's type name, which a field called
        // "type" would overwrite.
        for (auto& [k, fv] : fields.AsObject()) entry.Set(k == "type" ? std::string(kTypeFieldKey) : k, fv);
        comps.Push(std::move(entry));
    }
    if (comps.Size()) v.Set("components", std::move(comps));
    Value children = Value::MakeArray();
    for (auto* ch : o.Children())
        if (!ch->IsDestroying()) children.Push(FullForm(*ch, ctx, keepTemplates));
    if (children.Size()) v.Set("children", std::move(children));
    return v;
}

Value CompactForm(Engine& engine, const SceneObject& o, FileSave& ctx, bool asRoot);

/// The changes that turn `base` (a fresh instance of the template) into `inst`.
Value Diff(Engine& engine, const SceneObject& obj, const Value& inst, const Value& base, FileSave& ctx) {
    // Works on two full forms, so an absent key means the default and not "unchanged". `obj` is
    // the live object behind `inst`, needed for children that the template lacks.
    Value out = Value::MakeObject();
    for (auto key : kObjectKeys) {
        const Value& a = inst.Has(key) ? inst[key] : PropDefault(key);
        const Value& b = base.Has(key) ? base[key] : PropDefault(key);
        // If the template has layer 3 and the instance 0, `inst` has no "layer" key, yet the
        // default fills in and "layer": 0 is written. Without that the instance would load with
        // layer 3.
        if (a != b) out.Set(key, a);
    }
    // Components, matched by type and by their place among those of their type.
    Value comps = Value::MakeArray();
    std::vector<bool> usedBase(base["components"].Size(), false);
    std::map<std::string, int> seen;
    for (size_t i = 0; i < inst["components"].Size(); ++i) {
        const Value& ca = inst["components"][i];
        const std::string& type = ca["type"].AsString();
        // Numbers the components of one type from 0, so the second Light of the instance is
        // compared with the second Light of the template even when other types stand between them.
        int occurrence = seen[type]++;
        const Value* cb = nullptr;
        int n = 0;
        for (size_t j = 0; j < base["components"].Size(); ++j) {
            if (base["components"][j]["type"].AsString() == type && n++ == occurrence) {
                cb = &base["components"][j];
                usedBase[j] = true;
                break;
            }
        }
        if (!cb) {
            Value added = ca;
            // "#" is left out for 0, because ApplyComponents gives the first entry of a type that
            // place anyway. A later place must be written, since the entries before it may be
            // missing for lack of changes.
            if (occurrence) added.Set("#", occurrence);
            comps.Push(std::move(added));
            continue;
        }
        const TypeInfo* info = TypeRegistry::Global().Find(type);
        const Value& defaults = info ? info->Defaults() : NullValue();
        Value d = Value::MakeObject();
        d.Set("type", type);
        if (occurrence) d.Set("#", occurrence);
        // Compares one field, with the type's default standing in for a missing key. The defaults
        // know the field by its real name, hence the step from "_type" back to "type".
        auto consider = [&](const std::string& key) {
            if (key == "type" || d.Has(key)) return;
            const std::string& field = key == kTypeFieldKey ? "type" : key;
            const Value& a = ca.Has(key) ? ca[key] : defaults[field];
            const Value& b = cb->Has(key) ? (*cb)[key] : defaults[field];
            if (a != b) d.Set(key, a);
        };
        for (const auto& [k, v] : ca.AsObject()) consider(k);
        // The second pass finds fields that only the template's form has: those the instance has
        // set back to the default. Fields already written in the first pass are skipped.
        for (const auto& [k, v] : cb->AsObject()) consider(k);
        // An entry holding just "type", or "type" and "#", carries no change and is dropped.
        if (d.Size() > (occurrence ? 2u : 1u)) comps.Push(std::move(d));
    }
    if (comps.Size()) out.Set("components", std::move(comps));
    // Children, matched by name in order.
    Value edit = Value::MakeObject(), added = Value::MakeArray(), removed = Value::MakeArray();
    const Value& ib = base["children"];
    std::vector<bool> matched(ib.Size(), false);
    // Must use the same filter and order as the children loop in FullForm, so that objs[i] is the
    // object behind inst["children"][i].
    std::vector<const SceneObject*> objs;
    for (auto* ch : obj.Children())
        if (!ch->IsDestroying()) objs.push_back(ch);
    for (size_t i = 0; i < inst["children"].Size(); ++i) {
        const Value& a = inst["children"][i];
        size_t j = 0;
        // Each template child is matched once, so of two children named "Wheel" the first pairs
        // with the first and the second with the second.
        for (; j < ib.Size(); ++j)
            if (!matched[j] && ib[j]["name"] == a["name"]) break;
        if (j == ib.Size()) {
            // An added child may itself be an instance of a template, so it goes through
            // CompactForm. It uses the outer context, as its references belong to the file that
            // holds this entry.
            added.Push(CompactForm(engine, *objs[i], ctx, false));
            continue;
        }
        matched[j] = true;
        Value d = Diff(engine, *objs[i], a, ib[j], ctx);
        d.Erase("name");
        if (d.Size()) edit.Set(a["name"].AsString(), std::move(d));
    }
    // Template children left without a partner are gone from the instance. A child renamed from
    // "Arm" to "Hand" therefore appears as "Arm" removed and "Hand" added.
    for (size_t j = 0; j < ib.Size(); ++j)
        if (!matched[j]) removed.Push(ib[j]["name"]);
    if (edit.Size()) out.Set("edit", std::move(edit));
    if (added.Size()) out.Set("children", std::move(added));
    if (removed.Size()) out.Set("remove", std::move(removed));
    return out;
}

// Writes an instance as "from" plus its changes, anything else in full with its children compacted
// in turn. `asRoot` forces the second way for the top object, so that a template saved from its
// own instance does not refer to itself.
Value CompactForm(Engine& engine, const SceneObject& o, FileSave& ctx, bool asRoot) {
    if (!asRoot && !o.TemplatePath().empty()) {
        Builder builder(engine, "templates/" + o.TemplatePath());
        SceneObject* base = nullptr;
        try {
            base = &builder.BuildTemplate(o.TemplatePath());
            // References must be resolved before the comparison, or each one set by the template
            // would look like a change.
            builder.Finish();
        } catch (const std::exception& e) {
            LogWarning(std::string("Saving ") + o.Path() + " in full: " + e.what());
            builder.Abandon();
            // A template that cannot be built leaves nothing to compare with, so the object is
            // written whole and without its template link; no data is lost to the error.
            return FullForm(o, ctx, false);
        }
        FileSave baseCtx({base}, true, false);
        // Each tree gets a context rooted at its own top, so a reference inside the tree gives the
        // same text on both sides and does not count as a change. Only the instance can point out
        // through `ctx`.
        FileSave instCtx({&o}, true, false, &ctx);
        Value baseForm = FullForm(*base, baseCtx, false);
        Value instForm = FullForm(o, instCtx, false);
        Value out = Value::MakeObject();
        out.Set("from", o.TemplatePath());
        Value changes = Diff(engine, o, instForm, baseForm, ctx);
        for (auto& [k, v] : changes.AsObject()) out.Set(k, v);
        // The instance built for comparison exists in the engine, and letting the builder go out
        // of scope would not release it.
        builder.Abandon();
        return out;
    }
    Value full = FullForm(o, ctx, false);
    // The children from the full form have their templates expanded, so they are replaced by
    // compact ones.
    full.Erase("children");
    Value children = Value::MakeArray();
    for (auto* ch : o.Children())
        if (!ch->IsDestroying()) children.Push(CompactForm(engine, *ch, ctx, false));
    if (children.Size()) full.Set("children", std::move(children));
    return full;
}

}  // namespace

// ---- Loading ----

struct Builder::Scope {
    // One content file being built: the main file at index 0, then one more for each template
    // instance. Scopes stay in the list after their file is done, because the fixups still need
    // them in Finish.
    std::string file;
    std::vector<SceneObject*> roots;
    bool singleRoot;
};

struct Builder::Fixup {
    // An index and not a pointer, since scopes_ grows while templates are built and may move its
    // elements.
    size_t scope;
    SceneObject* owner;
    Value value;
    const TypeInfo* want;
    std::function<void(Entity*)> assign;
    std::string place;
};

// Passed to the field loaders. It carries the current owner and scope, which ApplyComponents sets
// before each component, and turns references into fixups.
class Builder::Loader : public LoadContext {
public:
    explicit Loader(Builder& b) : b_(b) {}
    SceneObject* owner = nullptr;
    size_t scope = 0;

    void ResolveRef(const Value& v, const TypeInfo* want, std::function<void(Entity*)> assign) override {
        if (v.IsHandle()) {
            // A handle already holds its target, so it needs no lookup and no fixup.
            assign(v.AsEntity());
            return;
        }
        if (!v.IsString()) Fail(std::string("expected a reference path, found ") + v.KindName());
        // The place is turned into text now, because places_ will have moved on by the time Finish
        // can fail.
        b_.fixups_.push_back({scope, owner, v, want, std::move(assign), b_.PlaceText(*this)});
    }
    void CheckResource(std::string_view kind, std::string_view path) override {
        // An empty path means no resource and passes.
        if (!path.empty() && !b_.engine_.GetResources().Exists(kind, path))
            Fail("no " + std::string(kind) + " \"" + std::string(path) + "\"");
    }
    [[noreturn]] void Fail(std::string_view cause) override { b_.FailAt(b_.PlaceText(*this), cause); }

private:
    Builder& b_;
};

Builder::Builder(Engine& engine, std::string file, bool singleRoot)
    : engine_(engine), loader_(std::make_unique<Loader>(*this)) {
    scopes_.push_back({std::move(file), {}, singleRoot});
    scopeStack_.push_back(0);
}

// Defined here, where Loader is a complete type, as destroying the unique_ptr requires.
Builder::~Builder() = default;

// Gives, for instance, "children[0].components[1] Light (color)", the part in brackets coming from
// the field loader.
std::string Builder::PlaceText(const LoadContext& fields) const {
    std::string place = Join(places_, ".");
    std::string inner = fields.Place();
    if (!inner.empty()) place += (place.empty() ? "" : " ") + std::string("(") + inner + ")";
    return place;
}

void Builder::FailAt(const std::string& place, std::string_view cause) {
    // The innermost scope names the file, so an error inside a template is reported against the
    // template and not the file that uses it.
    const Scope& s = scopes_[scopeStack_.back()];
    throw ContentError(s.file + (place.empty() ? "" : ": " + place) + ": " + std::string(cause));
}

void Builder::Fail(std::string_view cause) { FailAt(Join(places_, "."), cause); }

SceneObject& Builder::BuildRoot(const Value& v, SceneObject* parent) {
    // An earlier build that threw leaves both stacks part filled, so each entry point starts them
    // afresh.
    scopeStack_.assign(1, 0);
    places_.clear();
    SceneObject& root = BuildNode(v, parent, 0);
    auto& roots = scopes_[0].roots;
    // BuildNode may have recorded the root already, but not in this scope when the root comes from
    // a template.
    if (std::find(roots.begin(), roots.end(), &root) == roots.end()) roots.push_back(&root);
    return root;
}

void Builder::OverrideRoot(SceneObject& root, const Value& v) {
    if (!v.IsObject()) Fail(std::string("expected an object, found ") + v.KindName());
    scopeStack_.assign(1, 0);
    places_.clear();
    ApplyObject(root, v, true, 0);
}

SceneObject& Builder::BuildTemplate(std::string_view path, SceneObject* parent) {
    scopeStack_.assign(1, 0);
    places_.clear();
    SceneObject& root = BuildFrom(path, parent, 0);
    auto& roots = scopes_[0].roots;
    if (std::find(roots.begin(), roots.end(), &root) == roots.end()) roots.push_back(&root);
    return root;
}

SceneObject& Builder::BuildFrom(std::string_view path, SceneObject* parent, int depth) {
    // A template that contains itself would otherwise recurse without end. Depths 0 to 32 pass and
    // 33 fails.
    if (depth > kMaxTemplateDepth)
        Fail("templates nested too deep (does \"" + std::string(path) + "\" contain itself?)");
    Resources& res = engine_.GetResources();
    if (!res.Exists("template", path)) Fail("no template \"" + std::string(path) + "\"");
    const Value& tv = res.LoadJson("template", path);
    if (!tv.IsObject()) Fail("the template \"" + std::string(path) + "\" is not an object");
    scopes_.push_back({"templates/" + std::string(path) + ".json", {}, true});
    scopeStack_.push_back(scopes_.size() - 1);
    // Places are counted from the top of the template's own file while it is built; the caller's
    // are put back afterwards.
    auto savedPlaces = std::move(places_);
    places_.clear();
    SceneObject& root = BuildNode(tv, parent, depth + 1);
    places_ = std::move(savedPlaces);
    scopeStack_.pop_back();
    // Set after the build, so when the template's root is itself made from another template, the
    // outer path replaces the inner one.
    root.SetTemplatePath(std::string(path));
    if (!parent)
        root.SetName(std::string(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1)));
    return root;
}

SceneObject& Builder::BuildNode(const Value& v, SceneObject* parent, int depth) {
    if (!v.IsObject()) Fail(std::string("expected an object, found ") + v.KindName());
    if (const Value* from = v.Find("from")) {
        if (!from->IsString()) Fail("\"from\" must name a template");
        SceneObject& o = BuildFrom(from->AsString(), parent, depth);
        // By now BuildFrom has popped its scope, so the overrides are read as part of the file
        // that holds the entry.
        ApplyObject(o, v, true, depth);
        return o;
    }
    std::string name = v["name"].IsString() ? v["name"].AsString() : "Object";
    SceneObject& o = engine_.NewObject(name, true);
    // Abandon finds what to release through this list, so the object is recorded before anything
    // below can throw.
    built_.push_back(&o);
    Scope& scope = scopes_[scopeStack_.back()];
    if (scope.singleRoot && scope.roots.empty()) scope.roots.push_back(&o);
    if (parent) {
        o.parent_ = parent;
        o.scene_ = parent->scene_;
        parent->children_.push_back(&o);
    }
    // Only notes the origin; the content is all in `v`, so no template is built.
    if (const Value* t = v.Find("$from"); t && t->IsString()) o.SetTemplatePath(t->AsString());
    ApplyObject(o, v, false, depth);
    return o;
}

// Applies the keys in the order the Value yields them. "edit" and "remove" are accepted only for
// an override, and an unknown key is an error, so misspellings do not pass unnoticed.
void Builder::ApplyObject(SceneObject& o, const Value& v, bool isOverride, int depth) {
    for (const auto& [key, value] : v.AsObject()) {
        places_.push_back(key);
        try {
            if (key == "from" || key == "$from") {
            } else if (key == "name") {
                if (!value.IsString()) Fail("a name is a string");
                o.SetName(value.AsString());
            } else if (key == "tag") {
                if (!value.IsString()) Fail("a tag is a string");
                const auto& tags = engine_.Config().tags;
                // With no tags configured, any tag is accepted.
                if (!tags.empty() && std::find(tags.begin(), tags.end(), value.AsString()) == tags.end())
                    Fail("no tag \"" + value.AsString() + "\"");
                o.SetTag(value.AsString());
            } else if (key == "layer") {
                if (value.IsString()) {
                    const auto& layers = engine_.Config().layers;
                    auto it = std::find(layers.begin(), layers.end(), value.AsString());
                    if (it == layers.end()) Fail("no layer \"" + value.AsString() + "\"");
                    // A layer name stands for its position in the configured list, so reordering
                    // that list changes what saved names mean.
                    o.SetLayer(static_cast<int>(it - layers.begin()));
                } else {
                    if (!value.IsInt() || value.AsInt() < 0 || value.AsInt() > 31)
                        Fail("a layer is 0 to 31 or a layer name");
                    o.SetLayer(static_cast<int>(value.AsInt()));
                }
            } else if (key == "active") {
                if (!value.IsBool()) Fail("\"active\" is true or false");
                o.activeSelf_ = value.AsBool();
            } else if (key == "position" || key == "angles" || key == "scale") {
                Vec3 vec;
                ValueTraits<Vec3>::Load(vec, value, *loader_);
                Transform& t = o.GetTransform();
                if (key == "position") t.SetLocalPosition(vec);
                if (key == "angles") t.SetLocalEulerAngles(vec);
                if (key == "scale") t.SetLocalScale(vec);
            } else if (key == "components") {
                ApplyComponents(o, value);
            } else if (key == "children") {
                if (!value.IsArray()) Fail("\"children\" is a list");
                for (size_t i = 0; i < value.Size(); ++i) {
                    // Replaces the plain "children" pushed above, so an error names the entry,
                    // such as "children[2]".
                    places_.back() = "children[" + std::to_string(i) + "]";
                    BuildNode(value[i], &o, depth);
                }
            } else if (key == "edit" && isOverride) {
                if (!value.IsObject()) Fail("\"edit\" maps child paths to changes");
                for (const auto& [path, change] : value.AsObject()) {
                    SceneObject* child = o.FindChild(path);
                    if (!child || child == &o) Fail("the template has no child \"" + path + "\"");
                    places_.push_back(path);
                    if (!change.IsObject()) Fail("expected an object of changes");
                    ApplyObject(*child, change, true, depth);
                    places_.pop_back();
                }
            } else if (key == "remove" && isOverride) {
                if (!value.IsArray()) Fail("\"remove\" is a list of child paths");
                for (const auto& path : value.AsArray()) {
                    SceneObject* child = path.IsString() ? o.FindChild(path.AsString()) : nullptr;
                    if (!child || child == &o) Fail("the template has no child " + path.ToJson());
                    // Taken out of the parent's list before release, so the parent keeps no
                    // pointer to a released child.
                    std::erase(child->parent_->children_, child);
                    child->parent_ = nullptr;
                    engine_.ReleaseObject(*child);
                }
            } else {
                Fail("unknown key \"" + key + "\"");
            }
        } catch (const ContentError&) {
            // A ContentError already carries file and place. Other exceptions get theirs from Fail
            // below.
            throw;
        } catch (const std::exception& e) {
            Fail(e.what());
        }
        places_.pop_back();
    }
}

void Builder::ApplyComponents(SceneObject& o, const Value& list) {
    if (!list.IsArray()) Fail("\"components\" is a list");
    // Keys that are not ordinary fields of the component; the first two are read here and "_type"
    // after the load.
    static constexpr std::string_view kSkip[] = {"type", "#", kTypeFieldKey};
    std::map<std::string, int> listed;
    for (size_t i = 0; i < list.Size(); ++i) {
        const Value& entry = list[i];
        places_.back() = "components[" + std::to_string(i) + "]";
        if (!entry.IsObject() || !entry["type"].IsString()) Fail("a component is {\"type\": ..., fields}");
        const std::string& typeName = entry["type"].AsString();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        if (!type || !type->IsComponent()) Fail("no component type \"" + typeName + "\"");
        places_.back() += " " + typeName;
        // An override changes the component of that type at that place, or adds one. Without "#",
        // the place is the entry's own among the entries of its type, so that an object may list
        // several colliders.
        int occurrence = entry["#"].IsInt() ? static_cast<int>(entry["#"].AsInt()) : listed[typeName];
        // The next entry without "#" follows on from this one: after "#": 2 it takes place 3.
        listed[typeName] = occurrence + 1;
        Component* target = nullptr;
        int n = 0;
        for (const auto& c : o.components_)
            if (&c->GetType() == type && n++ == occurrence) target = c.get();
        // An entry for the object's own transform type changes that transform instead of adding a
        // second one.
        if (!target && type->IsA(TypeOf<Transform>()) && &o.GetTransform().GetType() == type)
            target = &o.GetTransform();
        if (!target) {
            if (!type->CanCreate()) Fail("the type \"" + typeName + "\" cannot be created from content");
            target = &o.AddComponent(*type);
        }
        loader_->owner = &o;
        loader_->scope = scopeStack_.back();
        type->Load(target, entry, *loader_, kSkip);
        if (entry.Has(kTypeFieldKey)) {
            const FieldInfo* field = type->FindField("type");
            if (!field) Fail("no field \"type\" on " + typeName);
            loader_->Push(std::string(kTypeFieldKey));
            // Load skips "_type", so the field really called "type" is set by hand, with its key
            // pushed so that errors can name it.
            field->set(target, entry[kTypeFieldKey], *loader_);
            loader_->Pop();
        }
    }
}

// Call this once everything is built. If a reference fails, those before it stay assigned and the
// queue stays as it is until Abandon clears it.
void Builder::Finish() {
    for (auto& f : fixups_) {
        const Scope& scope = scopes_[f.scope];
        Entity* target = nullptr;
        try {
            target = Resolve(scope, f.owner, f.value.AsString(), f.want);
        } catch (const ContentError& e) {
            throw ContentError(scope.file + ": " + f.place + ": " + e.what());
        }
        f.assign(target);
    }
    fixups_.clear();
}

// Splits off the component part, finds the object by the form of its path, then picks the
// component. `path` is a copy because it is cut down on the way.
Entity* Builder::Resolve(const Scope& scope, SceneObject* owner, std::string path, const TypeInfo* want) {
    std::string typeName;
    int index = 0;
    // "/Gate/Arm:Light#1" becomes the path "/Gate/Arm", the type "Light" and the index 1; without
    // "#" the index is 0.
    if (auto colon = path.rfind(':'); colon != std::string::npos) {
        typeName = path.substr(colon + 1);
        path.erase(colon);
        if (auto hash = typeName.find('#'); hash != std::string::npos) {
            long long n = 0;
            if (!ParseInt(typeName.substr(hash + 1), n) || n < 0)
                throw ContentError("bad component index in \"" + typeName + "\"");
            index = static_cast<int>(n);
            typeName.erase(hash);
        }
    }
    SceneObject* object = nullptr;
    if (path == "." || StartsWith(path, "./") || StartsWith(path, "../") || path == "..") {
        object = owner ? owner->FindChild(path) : nullptr;
    } else if (StartsWith(path, "/")) {
        std::string rest = path.substr(1);
        if (scope.singleRoot) {
            if (!scope.roots.empty()) object = rest.empty() ? scope.roots[0] : scope.roots[0]->FindChild(rest);
        } else {
            // In a file of several roots the first name picks the root and the rest is searched
            // below it. Among roots of the same name the first that yields an object wins.
            auto slash = rest.find('/');
            std::string rootName = rest.substr(0, slash);
            for (auto* r : scope.roots)
                if (!object && r->Name() == rootName)
                    object = slash == std::string::npos ? r : r->FindChild(rest.substr(slash + 1));
        }
    } else {
        auto slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        // Roots built here are detached and in no scene yet, so they are searched before the
        // engine is asked.
        for (const auto& s : scopes_) {
            if (!s.singleRoot) {
                for (auto* r : s.roots)
                    if (!object && r->Name() == rootName)
                        object = slash == std::string::npos ? r : r->FindChild(path.substr(slash + 1));
            }
        }
        if (!object) {
            try {
                Entity* e = engine_.ResolveReference(Value(path), nullptr);
                // A failed lookup in the engine is swallowed, so the error below is the same for
                // each form of path.
                object = dynamic_cast<SceneObject*>(e);
            } catch (const ContentError&) {
            }
        }
    }
    if (!object) throw ContentError("no object \"" + path + "\"");
    const TypeInfo* type = want;
    if (!typeName.empty()) {
        type = TypeRegistry::Global().Find(typeName);
        if (!type) throw ContentError("no type \"" + typeName + "\"");
        // A type named in the path may be narrower than the wanted one, but must be a kind of it.
        if (want && !type->IsA(*want)) throw ContentError("a " + typeName + " is not a " + want->Name());
    }
    // With neither a wanted type nor a suffix, the reference is to the object itself.
    if (!type) return object;
    int n = 0;
    for (const auto& c : object->Components())
        if (c->IsAlive() && type->IsInstance(c.get()) && n++ == index) return c.get();
    throw ContentError(object->Name() + " has no " + type->Name());
}

void Builder::Abandon() {
    fixups_.clear();
    for (auto* root : built_) {
        if (!root->IsAlive() || root->parent_) continue;
        // Roots made here and nothing else: detached objects have had no callbacks.
    }
    std::vector<SceneObject*> roots;
    for (auto* o : built_) {
        // Membership is tested first, because an object taken out by "remove" is still listed in
        // built_ and its pointer must not be followed. Only the tops of the built trees are
        // collected.
        if (engine_.objects_.count(o) &&
            (!o->parent_ || std::find(built_.begin(), built_.end(), o->parent_) == built_.end()))
            roots.push_back(o);
    }
    for (auto* r : roots) {
        // Checked again, as releasing an earlier root may have taken this one out too.
        if (!engine_.objects_.count(r)) continue;
        // Both links upward are cut before the release, so neither a parent nor a scene keeps a
        // pointer to the object.
        if (r->parent_) std::erase(r->parent_->children_, r);
        if (r->scene_ && !r->parent_) std::erase(r->scene_->roots_, r);
        r->parent_ = nullptr;
        engine_.ReleaseObject(*r);
    }
    built_.clear();
}

// ---- Saving ----

Value Builder::Save(Engine& engine, const SceneObject& object) {
    // The object is the file's single root, so references within it start with "/" and leave out
    // its name.
    FileSave ctx({&object}, true, false);
    return CompactForm(engine, object, ctx, true);
}

Value Builder::SaveRoots(Engine& engine, const std::vector<const SceneObject*>& roots) {
    // Several roots, so "/" paths begin with a root's name. Roots that are template instances stay
    // compact.
    FileSave ctx(roots, false, false);
    Value list = Value::MakeArray();
    for (auto* r : roots) list.Push(CompactForm(engine, *r, ctx, false));
    return list;
}

Value Builder::SaveForClone(Engine&, const SceneObject& object) {
    // Handles let the copy refer to the same outside objects as the original, and "$from" carries
    // the template paths over without building the templates again.
    FileSave ctx({&object}, true, true);
    return FullForm(object, ctx, true);
}

}  // namespace engine
