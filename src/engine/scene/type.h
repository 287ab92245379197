#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/errors.h"
#include "engine/core/gradient.h"
#include "engine/core/math.h"
#include "engine/core/value.h"
#include "engine/scene/ref.h"

namespace engine {

class Component;
class SceneObject;
class TypeInfo;

/// Turns references into the text (or handle) that a saved file or a clone keeps.
class SaveContext {
public:
    virtual ~SaveContext() = default;
    /// `want` is the type the field holds: null for a scene object.
    virtual Value RefToValue(const Entity* target, const TypeInfo* want) = 0;
};

/// Reads values into fields, reporting errors with file and place.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// Resolves a reference now or once the whole tree exists, then calls `assign`.
    /// `want` is the type the field holds: null for a scene object.
    virtual void ResolveRef(const Value& v, const TypeInfo* want, std::function<void(Entity*)> assign) = 0;
    /// Checks that a resource of this kind ("template", "texture", ...) exists.
    virtual void CheckResource(std::string_view kind, std::string_view path) { (void)kind, (void)path; }
    /// Throws ContentError naming the file and the place.
    [[noreturn]] virtual void Fail(std::string_view cause) = 0;

    void Push(std::string place) { places_.push_back(std::move(place)); }
    void Pop() { places_.pop_back(); }
    std::string Place() const;

private:
    std::vector<std::string> places_;
};

/// How a value of type T is saved and loaded. Specialised for every kind of field.
template <class T, class Enable = void>
struct ValueTraits;

/// A mark on a field for the tools that show and edit fields; the game itself ignores it.
struct PropertyAttribute {
    virtual ~PropertyAttribute() = default;
};

struct FieldInfo {
    std::string name;
    bool saved = true;  ///< False for run-time state, which is listed but neither saved nor cloned.
    std::function<Value(const void* self, SaveContext& ctx)> get;
    std::function<void(void* self, const Value& v, LoadContext& ctx)> set;
    std::vector<std::shared_ptr<const PropertyAttribute>> attributes;

    /// The field's attribute of type A, or null.
    template <class A>
    const A* Attribute() const {
        for (const auto& a : attributes)
            if (auto* found = dynamic_cast<const A*>(a.get())) return found;
        return nullptr;
    }
};

struct MethodInfo {
    std::string name;
    size_t arity = 0;
    std::function<Value(void* self, std::span<const Value> args, LoadContext& ctx)> call;
};

/// The description of one type: its name, fields and the methods callable by name.
class TypeInfo {
public:
    const std::string& Name() const { return name_; }
    const TypeInfo* Base() const { return base_; }
    bool IsComponent() const { return isComponent_; }
    /// This type, or one it derives from, is `other`.
    bool IsA(const TypeInfo& other) const;
    /// The object is of this type or derives from it. The answer for each exact type is worked out
    /// once and kept, as the scene searches ask it of every component (main thread only).
    bool IsInstance(const Component* c) const;
    /// Place in the registry: a key for answers kept per exact type.
    size_t Index() const { return index_; }
    bool CanCreate() const { return static_cast<bool>(create_); }
    std::unique_ptr<Component> Create() const;

    /// Fields of the base types first, then this type's own.
    std::vector<const FieldInfo*> Fields() const;
    const FieldInfo* FindField(std::string_view name) const;
    /// The method of that name taking `arity` arguments, or the nearest that takes fewer.
    const MethodInfo* FindMethod(std::string_view name, size_t arity) const;
    bool HasMethod(std::string_view name) const;
    std::vector<const MethodInfo*> Methods() const;

    /// The saved fields of a new, untouched instance; what a saved file leaves out.
    const Value& Defaults() const;

    /// Saves the described fields; with `onlyChanged`, leaves out those equal to the defaults.
    Value Save(const void* self, SaveContext& ctx, bool onlyChanged) const;
    /// Loads the members of `v` that name fields; any other member is an error.
    void Load(void* self, const Value& v, LoadContext& ctx, std::span<const std::string_view> skip = {}) const;
    /// Calls a method by name; throws ContentError when there is none.
    Value Call(void* self, std::string_view method, std::span<const Value> args, LoadContext& ctx) const;

private:
    friend class TypeRegistry;
    template <class T>
    friend class Type;

    std::string name_;
    size_t index_ = 0;  ///< Place in the registry, for the answers kept by IsInstance.
    const TypeInfo* base_ = nullptr;
    bool isComponent_ = false;
    std::function<std::unique_ptr<Component>()> create_;
    std::function<bool(const Component*)> isInstance_;
    std::function<Value(SaveContext&)> makeDefaults_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
    mutable std::unique_ptr<Value> defaults_;
    mutable std::vector<signed char> instanceOf_;  ///< By exact type's index: -1 unknown, 0 no, 1 yes.
};

/// Every described type of the process. Descriptions are pure data, so they are shared by
/// every engine a process runs; the state they describe is not.
class TypeRegistry {
public:
    static TypeRegistry& Global();

    /// Registers T under its class name (namespaces left out) and runs T::Describe.
    template <class T>
    const TypeInfo& Add();
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;

    /// Component types whose description names no base although they derive from another
    /// described component type; a test keeps this empty.
    std::vector<std::string> MissingBases() const;

private:
    TypeInfo& Insert(std::type_index id, std::string name);
    std::vector<std::pair<std::type_index, std::unique_ptr<TypeInfo>>> types_;
};

/// The class name of T without namespaces or template arguments.
std::string ClassNameOf(const std::type_info& type);
std::string ClassNameOfMangled(const char* mangled);
/// The class name with its namespaces joined by ".".
std::string QualifiedNameOf(const std::type_info& type);

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo& info = TypeRegistry::Global().Add<T>();
    return info;
}

/// The builder that a type's static Describe fills.
template <class T>
class Type {
public:
    explicit Type(TypeInfo& info) : info_(info) {}

    /// A saved field: loaded from content, saved, cloned.
    template <class M, class C>
    Type& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        AddField(name, member, true);
        return *this;
    }
    /// Run-time state: listed for inspection, but neither saved nor cloned.
    template <class M, class C>
    Type& State(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        AddField(name, member, false);
        return *this;
    }
    /// A field reached through a getter and a setter.
    template <class G, class S>
    Type& Property(const char* name, G getter, S setter, bool saved = true) {
        using M = std::decay_t<std::invoke_result_t<G, const T&>>;
        FieldInfo f;
        f.name = name;
        f.saved = saved;
        f.get = [getter](const void* self, SaveContext& ctx) {
            return ValueTraits<M>::Save(std::invoke(getter, *Self(self)), ctx);
        };
        f.set = [setter](void* self, const Value& v, LoadContext& ctx) {
            M m{};
            ValueTraits<M>::Load(m, v, ctx);
            std::invoke(setter, *Self(self), std::move(m));
        };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    template <class R, class C, class... A>
    Type& Method(const char* name, R (C::*fn)(A...)) {
        AddMethod<R, A...>(name, [fn](T& self, A... a) -> R { return (self.*fn)(std::forward<A>(a)...); });
        return *this;
    }
    template <class R, class C, class... A>
    Type& Method(const char* name, R (C::*fn)(A...) const) {
        AddMethod<R, A...>(name, [fn](T& self, A... a) -> R { return (self.*fn)(std::forward<A>(a)...); });
        return *this;
    }

    /// A static function, callable by name as if it were a method.
    template <class R, class... A>
    Type& Method(const char* name, R (*fn)(A...)) {
        AddMethod<R, A...>(name, [fn](T&, A... a) -> R { return fn(std::forward<A>(a)...); });
        return *this;
    }

    /// Marks the field described last.
    template <class A>
    Type& With(A attribute) {
        static_assert(std::is_base_of_v<PropertyAttribute, A>);
        if (info_.fields_.empty()) throw ContentError(info_.name_ + ": an attribute before any field");
        info_.fields_.back().attributes.push_back(std::make_shared<const A>(std::move(attribute)));
        return *this;
    }

    /// Names the described type T derives from; its fields and methods come first.
    template <class B>
    Type& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base_ = &TypeOf<B>();
        return *this;
    }

private:
    static T* Self(void* self) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(self));
        else
            return static_cast<T*>(self);
    }
    static const T* Self(const void* self) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<const T*>(static_cast<const Component*>(self));
        else
            return static_cast<const T*>(self);
    }

    template <class M, class C>
    void AddField(const char* name, M C::*member, bool saved) {
        FieldInfo f;
        f.name = name;
        f.saved = saved;
        f.get = [member](const void* self, SaveContext& ctx) { return ValueTraits<M>::Save(Self(self)->*member, ctx); };
        f.set = [member](void* self, const Value& v, LoadContext& ctx) {
            ValueTraits<M>::Load(Self(self)->*member, v, ctx);
        };
        info_.fields_.push_back(std::move(f));
    }

    template <class R, class... A, class F>
    void AddMethod(const char* name, F f) {
        MethodInfo m;
        m.name = name;
        m.arity = sizeof...(A);
        m.call = [f](void* self, std::span<const Value> args, LoadContext& ctx) -> Value {
            return CallWith<R, A...>(f, *Self(self), args, ctx, std::index_sequence_for<A...>{});
        };
        info_.methods_.push_back(std::move(m));
    }

    template <class R, class... A, class F, size_t... I>
    static Value CallWith(F& f, T& self, std::span<const Value> args, LoadContext& ctx, std::index_sequence<I...>) {
        (void)args, (void)ctx;  // A method without arguments reads neither.
        std::tuple<std::decay_t<A>...> converted;
        (void)args, (void)ctx;  // A method without arguments reads neither.
        (LoadArg<I>(std::get<I>(converted), args, ctx), ...);
        if constexpr (std::is_void_v<R>) {
            f(self, std::get<I>(converted)...);
            return Value();
        } else {
            struct NoRefs : SaveContext {
                Value RefToValue(const Entity* target, const TypeInfo*) override {
                    return Value::Handle(const_cast<Entity*>(target));
                }
            } save;
            return ValueTraits<std::decay_t<R>>::Save(f(self, std::get<I>(converted)...), save);
        }
    }
    template <size_t I, class V>
    static void LoadArg(V& out, std::span<const Value> args, LoadContext& ctx) {
        if (I >= args.size()) return;  // Missing arguments keep their default value.
        ValueTraits<V>::Load(out, args[I], ctx);
    }

    TypeInfo& info_;
};

// ---- How each kind of field is saved and loaded ----

template <class T>
concept Described = requires(Type<T>& t) {
    T::Describe(t);
};

template <>
struct ValueTraits<bool> {
    static Value Save(bool v, SaveContext&) { return Value(v); }
    static void Load(bool& out, const Value& v, LoadContext& ctx);
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Value Save(T v, SaveContext&) { return Value(static_cast<long long>(v)); }
    static void Load(T& out, const Value& v, LoadContext& ctx) {
        if (!v.IsNumber()) ctx.Fail(std::string("expected a whole number, found ") + v.KindName());
        double d = v.AsDouble();
        if (d < static_cast<double>(std::numeric_limits<T>::lowest()) ||
            d > static_cast<double>(std::numeric_limits<T>::max()))
            ctx.Fail("number out of range");
        out = static_cast<T>(v.AsInt());
    }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Value Save(T v, SaveContext&) { return Value(static_cast<double>(v)); }
    static void Load(T& out, const Value& v, LoadContext& ctx) {
        if (!v.IsNumber()) ctx.Fail(std::string("expected a number, found ") + v.KindName());
        out = static_cast<T>(v.AsDouble());
    }
};

/// Names of an enumeration's values in order, for content that writes "OutBack" rather than 27.
/// Specialise with `static constexpr const char* names[] = {...};`.
template <class T>
struct EnumNames {};

template <class T>
concept NamedEnum = requires {
    EnumNames<T>::names;
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Value Save(T v, SaveContext&) {
        if constexpr (NamedEnum<T>) {
            auto i = static_cast<size_t>(v);
            if (i < std::size(EnumNames<T>::names)) return Value(EnumNames<T>::names[i]);
        }
        return Value(static_cast<long long>(v));
    }
    static void Load(T& out, const Value& v, LoadContext& ctx) {
        if constexpr (NamedEnum<T>) {
            if (v.IsString()) {
                const auto& names = EnumNames<T>::names;
                for (size_t i = 0; i < std::size(names); ++i) {
                    if (v.AsString() == names[i]) {
                        out = static_cast<T>(i);
                        return;
                    }
                }
                ctx.Fail("no value \"" + v.AsString() + "\" of " + ClassNameOf(typeid(T)));
            }
        }
        if (!v.IsNumber()) ctx.Fail(std::string("expected a whole number or a name, found ") + v.KindName());
        long long n = v.AsInt();
        if constexpr (NamedEnum<T>) {
            // Code looks names up by the value, so a number is one of the named values or an error.
            if (n < 0 || static_cast<unsigned long long>(n) >= std::size(EnumNames<T>::names))
                ctx.Fail(std::to_string(n) + " is no value of " + ClassNameOf(typeid(T)) + " (0 to " +
                         std::to_string(std::size(EnumNames<T>::names) - 1) + ")");
        }
        out = static_cast<T>(n);
    }
};

template <>
struct ValueTraits<std::string> {
    static Value Save(const std::string& v, SaveContext&) { return Value(v); }
    static void Load(std::string& out, const Value& v, LoadContext& ctx);
};

template <>
struct ValueTraits<Value> {
    static Value Save(const Value& v, SaveContext&) { return v; }
    static void Load(Value& out, const Value& v, LoadContext&) { out = v; }
};

template <>
struct ValueTraits<Vec2> {
    static Value Save(const Vec2& v, SaveContext&);
    static void Load(Vec2& out, const Value& v, LoadContext& ctx);
};
template <>
struct ValueTraits<Vec3> {
    static Value Save(const Vec3& v, SaveContext&);
    static void Load(Vec3& out, const Value& v, LoadContext& ctx);
};
template <>
struct ValueTraits<Vec4> {
    static Value Save(const Vec4& v, SaveContext&);
    static void Load(Vec4& out, const Value& v, LoadContext& ctx);
};
/// Rotations are kept as Euler angles in degrees.
template <>
struct ValueTraits<Quat> {
    static Value Save(const Quat& v, SaveContext&);
    static void Load(Quat& out, const Value& v, LoadContext& ctx);
};
/// [r, g, b, a] with components 0..1, or "#rrggbb(aa)".
template <>
struct ValueTraits<Color> {
    static Value Save(const Color& v, SaveContext&);
    static void Load(Color& out, const Value& v, LoadContext& ctx);
};
template <>
struct ValueTraits<Color32> {
    static Value Save(const Color32& v, SaveContext&);
    static void Load(Color32& out, const Value& v, LoadContext& ctx);
};
template <>
struct ValueTraits<AnimationCurve> {
    static Value Save(const AnimationCurve& v, SaveContext&);
    static void Load(AnimationCurve& out, const Value& v, LoadContext& ctx);
};

/// {"colors": [[r, g, b, time], ...], "alphas": [[alpha, time], ...]}.
template <>
struct ValueTraits<Gradient> {
    static Value Save(const Gradient& g, SaveContext&);
    static void Load(Gradient& out, const Value& v, LoadContext& ctx);
};

template <class U>
struct ValueTraits<std::vector<U>> {
    static Value Save(const std::vector<U>& list, SaveContext& ctx) {
        Value::Array a;
        a.reserve(list.size());
        for (const auto& e : list) a.push_back(ValueTraits<U>::Save(e, ctx));
        return Value(std::move(a));
    }
    static void Load(std::vector<U>& out, const Value& v, LoadContext& ctx) {
        if (v.IsNull()) {
            out.clear();
            return;
        }
        if (!v.IsArray()) ctx.Fail(std::string("expected a list, found ") + v.KindName());
        out.clear();
        out.resize(v.Size());  // Sized first: deferred references point into the list.
        for (size_t i = 0; i < v.Size(); ++i) {
            ctx.Push("[" + std::to_string(i) + "]");
            ValueTraits<U>::Load(out[i], v[i], ctx);
            ctx.Pop();
        }
    }
};

/// Bits are no references: a list of flags loads element by element through a bool.
template <>
struct ValueTraits<std::vector<bool>> {
    static Value Save(const std::vector<bool>& list, SaveContext& ctx) {
        Value::Array a;
        for (bool e : list) a.push_back(ValueTraits<bool>::Save(e, ctx));
        return Value(std::move(a));
    }
    static void Load(std::vector<bool>& out, const Value& v, LoadContext& ctx) {
        out.clear();
        if (v.IsNull()) return;
        if (!v.IsArray()) ctx.Fail(std::string("expected a list, found ") + v.KindName());
        for (size_t i = 0; i < v.Size(); ++i) {
            ctx.Push("[" + std::to_string(i) + "]");
            bool b = false;
            ValueTraits<bool>::Load(b, v[i], ctx);
            out.push_back(b);
            ctx.Pop();
        }
    }
};

/// An optional value: null when there is none.
template <class U>
struct ValueTraits<std::optional<U>> {
    static Value Save(const std::optional<U>& v, SaveContext& ctx) {
        return v ? ValueTraits<U>::Save(*v, ctx) : Value();
    }
    static void Load(std::optional<U>& out, const Value& v, LoadContext& ctx) {
        if (v.IsNull()) {
            out.reset();
            return;
        }
        U u{};
        ValueTraits<U>::Load(u, v, ctx);
        out = std::move(u);
    }
};

/// A reference: a path such as "./Arm", "../Sign:UITween", "/Depot/Gate" or "Main Camera".
template <class U>
struct ValueTraits<Ref<U>> {
    static const TypeInfo* Want() {
        if constexpr (std::is_same_v<U, SceneObject>)
            return nullptr;
        else
            return &TypeOf<U>();
    }
    static Value Save(const Ref<U>& r, SaveContext& ctx) {
        if (!r) return Value();
        return ctx.RefToValue(r.Get(), Want());
    }
    static void Load(Ref<U>& out, const Value& v, LoadContext& ctx) {
        if (v.IsNull()) {
            out.Reset();
            return;
        }
        ctx.ResolveRef(v, Want(), [&out](Entity* e) { out = Ref<U>(dynamic_cast<U*>(e)); });
    }
};

/// A plain record with a Describe of its own: an object of its fields.
template <class T>
requires(Described<T> && !std::is_base_of_v<Component, T>) struct ValueTraits<T> {
    static Value Save(const T& v, SaveContext& ctx) { return TypeOf<T>().Save(&v, ctx, false); }
    static void Load(T& out, const Value& v, LoadContext& ctx) {
        if (v.IsNull()) {
            out = T{};
            return;
        }
        if (!v.IsObject()) ctx.Fail(std::string("expected an object, found ") + v.KindName());
        TypeOf<T>().Load(&out, v, ctx);
    }
};

// ---- Registration ----

template <class T>
const TypeInfo& TypeRegistry::Add() {
    if (const TypeInfo* existing = Find(std::type_index(typeid(T)))) return *existing;
    // Two classes of one name in different namespaces: the later is known by its full name,
    // "CrossPlatform.AccelerometerAxis".
    std::string name = ClassNameOf(typeid(T));
    if (Find(name)) name = QualifiedNameOf(typeid(T));
    TypeInfo& info = Insert(std::type_index(typeid(T)), name);
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent_ = true;
        info.isInstance_ = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (!std::is_same_v<T, Component>) info.base_ = &TypeOf<Component>();
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.makeDefaults_ = [&info](SaveContext& ctx) {
            auto prototype = std::make_unique<T>();
            if constexpr (std::is_base_of_v<Component, T>)
                return info.Save(static_cast<const Component*>(prototype.get()), ctx, false);
            else
                return info.Save(prototype.get(), ctx, false);
        };
    }
    if constexpr (Described<T>) {
        Type<T> type(info);
        T::Describe(type);
    }
    return info;
}

}  // namespace engine
