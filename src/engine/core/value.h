#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Entity;
struct EntityControl;

/// A dynamically typed value: what content files, the settings store, calls by name and the
/// playtest harness exchange. Objects keep their keys in insertion order, so saved files read
/// the way they were written.
class Value {
public:
    enum class Kind { Null, Bool, Int, Float, String, Array, Object, Handle };
    using Array = std::vector<Value>;
    using Member = std::pair<std::string, Value>;
    using Object = std::vector<Member>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : kind_(Kind::Bool), int_(b ? 1 : 0) {}
    Value(int i) : kind_(Kind::Int), int_(i) {}
    Value(unsigned i) : kind_(Kind::Int), int_(i) {}
    Value(long i) : kind_(Kind::Int), int_(i) {}
    Value(long long i) : kind_(Kind::Int), int_(i) {}
    Value(unsigned long i) : kind_(Kind::Int), int_(static_cast<int64_t>(i)) {}
    Value(float f) : kind_(Kind::Float), float_(f) {}
    Value(double f) : kind_(Kind::Float), float_(f) {}
    Value(const char* s) : kind_(Kind::String), string_(s) {}
    Value(std::string s) : kind_(Kind::String), string_(std::move(s)) {}
    Value(std::string_view s) : kind_(Kind::String), string_(s) {}
    Value(Array a) : kind_(Kind::Array), array_(std::make_shared<Array>(std::move(a))) {}
    Value(Object o) : kind_(Kind::Object), object_(std::make_shared<Object>(std::move(o))) {}

    /// A weak handle to a scene object or component, for calls by name and messages.
    static Value Handle(Entity* entity);

    static Value MakeArray() { return Value(Array{}); }
    static Value MakeObject() { return Value(Object{}); }

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsInt() const { return kind_ == Kind::Int; }
    bool IsNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }
    bool IsHandle() const { return kind_ == Kind::Handle; }

    /// Readers throw ValueError when the kind does not fit; numbers convert among themselves.
    bool AsBool() const;
    int64_t AsInt() const;
    double AsDouble() const;
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    const std::string& AsString() const;
    const Array& AsArray() const;
    Array& AsArray();
    const Object& AsObject() const;
    Object& AsObject();
    /// The entity behind a handle, or null when it is gone.
    Entity* AsEntity() const;

    size_t Size() const;
    const Value& operator[](size_t i) const;
    /// Object member access; a missing key reads as null.
    const Value& operator[](std::string_view key) const;
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    /// Sets a member, replacing one of the same key in place.
    Value& Set(std::string_view key, Value v);
    bool Erase(std::string_view key);
    void Push(Value v);

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    /// Compact JSON text. Floats print in their shortest form.
    std::string ToJson() const;
    /// Indented JSON text, for files a person reviews.
    std::string ToPrettyJson() const;
    /// Parses JSON text; throws ValueError with line and column, or when it nests deeper than
    /// kMaxJsonDepth.
    static Value Parse(std::string_view text);

    /// Copies arrays and objects, so the copy can be changed alone.
    Value DeepCopy() const;

    const char* KindName() const;

private:
    void Detach();

    Kind kind_ = Kind::Null;
    int64_t int_ = 0;
    double float_ = 0;
    std::string string_;
    std::shared_ptr<Array> array_;
    std::shared_ptr<Object> object_;
    std::shared_ptr<EntityControl> handle_;
};

const Value& NullValue();

/// The deepest nesting of arrays and objects that JSON text may have, wherever it comes from: the
/// readers walk it recursively, and content needs about 20.
inline constexpr int kMaxJsonDepth = 128;

/// Throws ValueError when the JSON text nests arrays and objects deeper than `maxDepth`. Every
/// reader of JSON text calls it before parsing.
void CheckJsonDepth(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace engine
