/*
 * Converts typed C++ state to Value trees and back, and finds types, fields and methods by name at
 * run time. Save runs the getter of each saved field, and Load looks up every key it does not skip
 * and runs its setter; the ValueTraits specialisations below do the conversion for individual
 * kinds of value and report malformed content through the context's Fail. The registry owns the
 * descriptions, which link to their bases by pointer. Defaults and instance answers are filled in
 * on first use through mutable members without a lock, so even const calls must stay on one
 * thread.
 */
#include "engine/scene/type.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/scene/component.h"

namespace engine {

namespace {

/// Loads nothing; used where defaults are computed and references cannot occur.
struct DefaultsSave : SaveContext {
    Value RefToValue(const Entity*, const TypeInfo*) override { return Value(); }
};

// Fail does not return, so the conversion is reached only for a number.
float Num(const Value& v, size_t i, LoadContext& ctx) {
    const Value& e = v[i];
    if (!e.IsNumber()) ctx.Fail(std::string("expected numbers in the vector, found ") + e.KindName());
    return e.AsFloat();
}

void ExpectArray(const Value& v, size_t n, LoadContext& ctx) {
    // The count must match exactly: a Vec2 refuses [1, 2, 3] as well as [1].
    if (!v.IsArray() || v.Size() != n)
        ctx.Fail("expected an array of " + std::to_string(n) + " numbers, found " +
                 (v.IsArray() ? std::to_string(v.Size()) + " entries" : std::string(v.KindName())));
}

}  // namespace

std::string LoadContext::Place() const {
    std::string out;
    for (const auto& p : places_) {
        // An index attaches without a dot, so "items", "[2]", "color" become "items[2].color".
        if (!out.empty() && p[0] != '[') out += '.';
        out += p;
    }
    return out;
}

// ---- TypeInfo ----

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Follows the bases named in the descriptions and compares addresses, which works because the
    // registry holds one TypeInfo per type. Inheritance that a description leaves out is not seen
    // here, whereas IsInstance does see it.
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::IsInstance(const Component* c) const {
    if (!isInstance_ || !c) return false;
    const TypeInfo* exact = c->KnownType();
    // Without a known exact type there is no key to keep the answer under, so the cast runs each
    // time.
    if (!exact) return isInstance_(c);
    // Types can be registered after this table was last sized, so it grows on demand: index 7 with
    // three entries extends it to eight, the new ones marked unknown.
    if (exact->index_ >= instanceOf_.size()) instanceOf_.resize(exact->index_ + 1, -1);
    signed char& known = instanceOf_[exact->index_];
    // Keeping the answer is sound because all objects of one exact type have the same C++ bases.
    if (known < 0) known = isInstance_(c) ? 1 : 0;
    return known == 1;
}

std::unique_ptr<engine::Component> TypeInfo::Create() const {
    // The factory is set only for component types that are not abstract and have a default
    // constructor.
    if (!create_) throw ContentError("the type " + name_ + " cannot be created from content");
    return create_();
}

std::vector<const FieldInfo*> TypeInfo::Fields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base_) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    // The chain was gathered from derived to base, so it is read backwards to put base fields
    // first. The returned pointers lead into each type's own vector and would dangle if a field
    // were added to it later.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields_) out.push_back(&f);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // Searching from the derived type up lets its field hide a base field of the same name,
    // although Fields lists both.
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& f : t->fields_)
            if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name, size_t arity) const {
    // The most derived type wins; among its overloads, the exact arity, else the largest below.
    for (const TypeInfo* t = this; t; t = t->base_) {
        const MethodInfo* best = nullptr;
        for (const auto& m : t->methods_) {
            if (m.name != name) continue;
            if (m.arity == arity) return &m;
            if (m.arity < arity && (!best || m.arity > best->arity)) best = &m;
            if (!best && m.arity > arity) best = &m;
        }
        // A type that has the name at all ends the search, even if a base has an overload with the
        // exact arity.
        if (best) return best;
    }
    return nullptr;
}

bool TypeInfo::HasMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_)
            if (m.name == name) return true;
    return false;
}

std::vector<const MethodInfo*> TypeInfo::Methods() const {
    std::vector<const MethodInfo*> out;
    // Derived methods come first, the opposite of Fields, and hidden base methods are listed too.
    for (const TypeInfo* t = this; t; t = t->base_)
        for (const auto& m : t->methods_) out.push_back(&m);
    return out;
}

const Value& TypeInfo::Defaults() const {
    if (!defaults_) {
        DefaultsSave ctx;
        // The prototype is saved in full, since asking for only the changes would call back into
        // this function. A type that cannot be default-constructed gets an empty object. The
        // result is kept, so the description must be complete before the first call.
        defaults_ = std::make_unique<Value>(makeDefaults_ ? makeDefaults_(ctx) : Value::MakeObject());
    }
    return *defaults_;
}

Value TypeInfo::Save(const void* self, SaveContext& ctx, bool onlyChanged) const {
    Value out = Value::MakeObject();
    const Value* defaults = onlyChanged ? &Defaults() : nullptr;
    for (const FieldInfo* f : Fields()) {
        if (!f->saved) continue;
        Value v = f->get(self, ctx);
        if (defaults) {
            const Value* d = defaults->Find(f->name);
            // With a default of 5, a value of 5 is left out and 7 is written. A field with no
            // default entry is left out only when it is null.
            if (d ? *d == v : v.IsNull()) continue;
        }
        out.Set(f->name, std::move(v));
    }
    return out;
}

// Keys missing from `v` leave their fields as they are, so a file written with only the changes
// must be loaded into a fresh instance. Fields marked as not saved are also found and set if the
// content names them.
void TypeInfo::Load(void* self, const Value& v, LoadContext& ctx, std::span<const std::string_view> skip) const {
    for (const auto& [key, value] : v.AsObject()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        const FieldInfo* f = FindField(key);
        // Pushed before the lookup is checked, so an unknown field's error names its own place.
        ctx.Push(key);
        if (!f) ctx.Fail("no field \"" + key + "\" on " + name_);
        f->set(self, value, ctx);
        ctx.Pop();
    }
}

Value TypeInfo::Call(void* self, std::string_view method, std::span<const Value> args, LoadContext& ctx) const {
    const MethodInfo* m = FindMethod(method, args.size());
    if (!m) throw ContentError(name_ + " has no method \"" + std::string(method) + "\"");
    // FindMethod can return a method that needs more arguments than were given; the count is
    // reported here instead of calling it with defaults.
    if (m->arity > args.size())
        throw ContentError(name_ + "." + std::string(method) + " takes " + std::to_string(m->arity) +
                           " arguments, given " + std::to_string(args.size()));
    // Surplus arguments are dropped: a method taking one, given three, receives the first.
    return m->call(self, args.first(std::min(args.size(), m->arity)), ctx);
}

// ---- Registry ----

TypeRegistry& TypeRegistry::Global() {
    // Built on the first call, so static initialisers in other files can register types whatever
    // order they run in.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Insert(std::type_index id, std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name_ = std::move(name);
    // The index equals the position in the list, so entries must never be removed or reordered.
    // Each description is allocated separately, which keeps its address valid while the list
    // grows; base pointers and the references held by TypeOf depend on that.
    info->index_ = types_.size();
    types_.emplace_back(id, std::move(info));
    return *types_.back().second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const auto& [id, info] : types_)
        if (info->Name() == name) return info.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    // Add asks this first, so registering a type again returns its existing description instead of
    // inserting a second one.
    for (const auto& [id, info] : types_)
        if (id == type) return info.get();
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [id, info] : types_) out.push_back(info.get());
    return out;
}

std::vector<std::string> TypeRegistry::MissingBases() const {
    std::vector<std::string> out;
    for (const auto& [id, derived] : types_) {
        // The check needs a live object to cast, so types that cannot be created are passed over.
        if (!derived->IsComponent() || !derived->CanCreate()) continue;
        auto prototype = derived->Create();
        for (const auto& [otherId, base] : types_) {
            if (base.get() == derived.get() || !base->IsComponent()) continue;
            // IsInstance reflects the real C++ inheritance and IsA the declared chain; a pair
            // where only the first holds has a base missing from its description.
            if (base->IsInstance(prototype.get()) && !derived->IsA(*base))
                out.push_back(derived->Name() + " derives from " + base->Name());
        }
    }
    return out;
}

std::string ClassNameOf(const std::type_info& type) { return ClassNameOfMangled(type.name()); }

std::string QualifiedNameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates with malloc, so the result goes to free, which also accepts the
    // null left by a failure. In that case the raw name is used.
    std::free(demangled);
    if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    // Template arguments are already cut off, so "ui::List<int>" ends as "ui.List".
    for (size_t p; (p = name.find("::")) != std::string::npos;) name.replace(p, 2, ".");
    return name;
}

std::string ClassNameOfMangled(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Must come before the namespace cut, because arguments can contain "::" themselves:
    // "ui::Box<ui::Item>" gives "Box", while the other order would leave "Item>".
    if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

// ---- Value traits ----

void ValueTraits<bool>::Load(bool& out, const Value& v, LoadContext& ctx) {
    if (!v.IsBool() && !v.IsInt()) ctx.Fail(std::string("expected true or false, found ") + v.KindName());
    out = v.AsBool();
}

void ValueTraits<std::string>::Load(std::string& out, const Value& v, LoadContext& ctx) {
    // Null counts as the empty string here, while the numeric kinds refuse it.
    if (v.IsNull()) {
        out.clear();
        return;
    }
    if (!v.IsString()) ctx.Fail(std::string("expected a string, found ") + v.KindName());
    out = v.AsString();
}

Value ValueTraits<Vec2>::Save(const Vec2& v, SaveContext&) { return Value(Value::Array{v.x, v.y}); }
void ValueTraits<Vec2>::Load(Vec2& out, const Value& v, LoadContext& ctx) {
    ExpectArray(v, 2, ctx);
    out = {Num(v, 0, ctx), Num(v, 1, ctx)};
}
Value ValueTraits<Vec3>::Save(const Vec3& v, SaveContext&) { return Value(Value::Array{v.x, v.y, v.z}); }
void ValueTraits<Vec3>::Load(Vec3& out, const Value& v, LoadContext& ctx) {
    ExpectArray(v, 3, ctx);
    out = {Num(v, 0, ctx), Num(v, 1, ctx), Num(v, 2, ctx)};
}
Value ValueTraits<Vec4>::Save(const Vec4& v, SaveContext&) { return Value(Value::Array{v.x, v.y, v.z, v.w}); }
void ValueTraits<Vec4>::Load(Vec4& out, const Value& v, LoadContext& ctx) {
    ExpectArray(v, 4, ctx);
    out = {Num(v, 0, ctx), Num(v, 1, ctx), Num(v, 2, ctx), Num(v, 3, ctx)};
}
Value ValueTraits<Quat>::Save(const Quat& q, SaveContext& ctx) { return ValueTraits<Vec3>::Save(QuatToEuler(q), ctx); }
void ValueTraits<Quat>::Load(Quat& out, const Value& v, LoadContext& ctx) {
    Vec3 e;
    // Goes through the Vec3 loader, so exactly three angles are accepted and a four-number
    // quaternion is an error.
    ValueTraits<Vec3>::Load(e, v, ctx);
    out = EulerToQuat(e);
}
Value ValueTraits<Color32>::Save(const Color32& c, SaveContext&) {
    return Value(Value::Array{static_cast<long long>(c.r), static_cast<long long>(c.g), static_cast<long long>(c.b),
                              static_cast<long long>(c.a)});
}
void ValueTraits<Color32>::Load(Color32& out, const Value& v, LoadContext& ctx) {
    if (!v.IsArray() || v.Size() != 4) ctx.Fail("expected a colour [r, g, b, a] of whole numbers 0 to 255");
    uint8_t c[4];
    for (size_t i = 0; i < 4; ++i) {
        double d = Num(v, i, ctx);
        // The range is tested before the cast to int, and the round trip then exposes fractions:
        // 127.5 becomes 127, differs and is refused.
        if (d < 0 || d > 255 || d != static_cast<double>(static_cast<int>(d)))
            ctx.Fail("expected a whole number 0 to 255 in a colour");
        c[i] = static_cast<uint8_t>(d);
    }
    out = {c[0], c[1], c[2], c[3]};
}

Value ValueTraits<Color>::Save(const Color& c, SaveContext&) { return Value(Value::Array{c.r, c.g, c.b, c.a}); }
void ValueTraits<Color>::Load(Color& out, const Value& v, LoadContext& ctx) {
    if (v.IsString()) {
        const std::string& s = v.AsString();
        // Seven characters are "#" plus six digits; nine add two for alpha.
        if (s.size() != 7 && s.size() != 9) ctx.Fail("expected a colour \"#rrggbb\", found \"" + s + "\"");
        out = Color::Hex(s.c_str());
        return;
    }
    if (!v.IsArray() || (v.Size() != 3 && v.Size() != 4)) ctx.Fail("expected a colour [r, g, b, a]");
    // Three components mean an opaque colour, with alpha 1.
    out = {Num(v, 0, ctx), Num(v, 1, ctx), Num(v, 2, ctx), v.Size() == 4 ? Num(v, 3, ctx) : 1};
}

Value ValueTraits<AnimationCurve>::Save(const AnimationCurve& c, SaveContext&) {
    Value::Array keys;
    for (const auto& k : c.Keys()) keys.push_back(Value(Value::Array{k.time, k.value, k.inTangent, k.outTangent}));
    return Value(std::move(keys));
}
void ValueTraits<AnimationCurve>::Load(AnimationCurve& out, const Value& v, LoadContext& ctx) {
    if (!v.IsArray()) ctx.Fail("expected a curve: a list of [time, value, inTangent, outTangent]");
    std::vector<AnimationCurve::Key> keys;
    for (size_t i = 0; i < v.Size(); ++i) {
        const Value& k = v[i];
        if (!k.IsArray() || (k.Size() != 2 && k.Size() != 4)) ctx.Fail("a curve key is [time, value(, in, out)]");
        // A key of two numbers gets flat tangents: [0.5, 1] loads as time 0.5, value 1 and both
        // tangents 0.
        keys.push_back(
            {Num(k, 0, ctx), Num(k, 1, ctx), k.Size() == 4 ? Num(k, 2, ctx) : 0, k.Size() == 4 ? Num(k, 3, ctx) : 0});
    }
    // Assigned only after every key has been read, so a failure leaves the previous curve in
    // place.
    out = AnimationCurve(std::move(keys));
}

Value ValueTraits<Gradient>::Save(const Gradient& g, SaveContext&) {
    Value::Array colors, alphas;
    // The time comes last in both lists, unlike in a curve key. The colour's own alpha is not
    // written, since opacity has separate keys.
    for (const auto& k : g.ColorKeys()) colors.push_back(Value(Value::Array{k.color.r, k.color.g, k.color.b, k.time}));
    for (const auto& k : g.AlphaKeys()) alphas.push_back(Value(Value::Array{k.alpha, k.time}));
    Value v = Value::MakeObject();
    v.Set("colors", Value(std::move(colors)));
    v.Set("alphas", Value(std::move(alphas)));
    return v;
}

void ValueTraits<Gradient>::Load(Gradient& out, const Value& v, LoadContext& ctx) {
    if (!v.IsObject()) ctx.Fail("expected a gradient {\"colors\": [[r, g, b, time]...], \"alphas\": [[a, time]...]}");
    std::vector<Gradient::ColorKey> colors;
    std::vector<Gradient::AlphaKey> alphas;
    const Value& cs = v["colors"];
    for (size_t i = 0; i < cs.Size(); ++i) {
        ExpectArray(cs[i], 4, ctx);
        colors.push_back({Color(Num(cs[i], 0, ctx), Num(cs[i], 1, ctx), Num(cs[i], 2, ctx)), Num(cs[i], 3, ctx)});
    }
    const Value& as = v["alphas"];
    for (size_t i = 0; i < as.Size(); ++i) {
        ExpectArray(as[i], 2, ctx);
        alphas.push_back({Num(as[i], 0, ctx), Num(as[i], 1, ctx)});
    }
    // Both lists are complete by now, so an error in either leaves the old gradient untouched.
    out = Gradient(std::move(colors), std::move(alphas));
}

void ThrowMissingReference(const char* mangledTypeName) {
    // The readable name is worked out only when the error is raised, so callers need pass no more
    // than the raw type name.
    throw MissingReference("a reference to a " + ClassNameOfMangled(mangledTypeName) + " that is empty or destroyed");
}

}  // namespace engine
