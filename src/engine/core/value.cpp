/*
 * Implements one value type that carries data between JSON text and code. Parsing checks the
 * nesting depth, lets the library build its tree and converts that into Values; writing walks the
 * Values back into text, compact or indented. Copies share their arrays and objects through shared
 * pointers, and a member function that gives write access separates its own storage first. Typed
 * readers throw ValueError on a kind that does not fit, while lookups by key answer a missing
 * member with a shared null.
 */
#include "engine/core/value.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/entity.h"
#include "engine/core/errors.h"
#include "engine/core/text.h"

namespace engine {

namespace {
// Lookups return it by reference, so v["a"]["b"] reads as null when "a" is missing.
const Value kNull;

// Recurses once per nesting level, which is bounded because Parse checks the depth first. The
// ordered tree hands over members in the order of the text.
Value FromJson(const nlohmann::ordered_json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return Value();
        case nlohmann::json::value_t::boolean:
            return Value(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
            return Value(j.get<int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return Value(static_cast<int64_t>(j.get<uint64_t>()));
        case nlohmann::json::value_t::number_float:
            return Value(j.get<double>());
        case nlohmann::json::value_t::string:
            return Value(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            Value::Array a;
            a.reserve(j.size());
            for (const auto& e : j) a.push_back(FromJson(e));
            return Value(std::move(a));
        }
        case nlohmann::json::value_t::object: {
            Value::Object o;
            o.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) o.emplace_back(it.key(), FromJson(it.value()));
            return Value(std::move(o));
        }
        default:
            throw ValueError("unsupported JSON value");
    }
}

// Leaves quoting and escaping to the library. With the replace handler, bytes that are not valid
// UTF-8 become U+FFFD instead of raising an exception.
void WriteString(std::string& out, const std::string& s) {
    out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A negative indent gives compact text, and newline then does nothing. With indent 2, {"p":[1,2]}
// takes three lines, the middle one being "p": [1, 2] set in by two spaces.
void Write(std::string& out, const Value& v, int indent, int depth) {
    auto newline = [&](int d) {
        if (indent < 0) return;
        out += '\n';
        out.append(static_cast<size_t>(d) * static_cast<size_t>(indent), ' ');
    };
    switch (v.GetKind()) {
        case Value::Kind::Null:
            out += "null";
            break;
        case Value::Kind::Bool:
            out += v.AsBool() ? "true" : "false";
            break;
        case Value::Kind::Int:
            out += std::to_string(v.AsInt());
            break;
        case Value::Kind::Float: {
            double d = v.AsDouble();
            // JSON has no NaN or infinity, so these are written as null and read back as null.
            if (!std::isfinite(d)) {
                out += "null";
                break;
            }
            // A whole float such as 2.0 prints as "2" and comes back as an Int, which still
            // compares equal.
            out += ShortestText(d);
            break;
        }
        case Value::Kind::String:
            WriteString(out, v.AsString());
            break;
        case Value::Kind::Handle: {
            // Only a name is written; reading the text back gives a string and not a handle.
            Entity* e = v.AsEntity();
            WriteString(out, e ? e->DebugName() : std::string("<gone>"));
            break;
        }
        case Value::Kind::Array: {
            const auto& a = v.AsArray();
            // Short arrays of numbers (vectors, colours) stay on one line.
            bool flat = a.size() <= 4 &&
                        std::all_of(a.begin(), a.end(), [](const Value& e) { return e.IsNumber() || e.IsBool(); });
            out += '[';
            for (size_t i = 0; i < a.size(); ++i) {
                if (i) out += flat && indent >= 0 ? ", " : ",";
                if (!flat) newline(depth + 1);
                Write(out, a[i], indent, depth + 1);
            }
            if (!flat && !a.empty()) newline(depth);
            out += ']';
            break;
        }
        case Value::Kind::Object: {
            const auto& o = v.AsObject();
            out += '{';
            for (size_t i = 0; i < o.size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                WriteString(out, o[i].first);
                out += indent >= 0 ? ": " : ":";
                Write(out, o[i].second, indent, depth + 1);
            }
            if (!o.empty()) newline(depth);
            out += '}';
            break;
        }
    }
}
}  // namespace

const Value& NullValue() { return kNull; }

// A null entity still gives a value of kind Handle, one whose AsEntity answers null. The value
// holds the control block and not the entity itself.
Value Value::Handle(Entity* entity) {
    Value v;
    v.kind_ = Kind::Handle;
    if (entity) v.handle_ = entity->Control();
    return v;
}

const char* Value::KindName() const {
    switch (kind_) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a bool";
        case Kind::Int:
            return "an integer";
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
        case Kind::Handle:
            return "an object handle";
    }
    return "?";
}

// An integer counts as true unless it is 0; a Float throws, even 0.0.
bool Value::AsBool() const {
    if (kind_ == Kind::Bool || kind_ == Kind::Int) return int_ != 0;
    throw ValueError(std::string("expected a bool, found ") + KindName());
}

int64_t Value::AsInt() const {
    if (kind_ == Kind::Int || kind_ == Kind::Bool) return int_;
    if (kind_ == Kind::Float) {
        // 2^63 is about 9.223e18, so the limit keeps the cast within int64_t; beyond it the cast
        // is undefined. NaN compares false with everything, hence the separate finite test. The
        // cast drops the fraction: -2.7 gives -2.
        if (!std::isfinite(float_) || std::fabs(float_) > 9.2e18) throw ValueError("number out of range");
        return static_cast<int64_t>(float_);
    }
    throw ValueError(std::string("expected an integer, found ") + KindName());
}

double Value::AsDouble() const {
    if (kind_ == Kind::Float) return float_;
    if (kind_ == Kind::Int || kind_ == Kind::Bool) return static_cast<double>(int_);
    throw ValueError(std::string("expected a number, found ") + KindName());
}

const std::string& Value::AsString() const {
    if (kind_ != Kind::String) throw ValueError(std::string("expected a string, found ") + KindName());
    return string_;
}

const Value::Array& Value::AsArray() const {
    if (kind_ != Kind::Array) throw ValueError(std::string("expected an array, found ") + KindName());
    return *array_;
}

// Asking for write access is enough to copy shared storage, so read through the const overload
// where nothing changes. Copying the Value afterwards shares the storage again: fetch the
// reference anew before writing, or the copy changes too.
Value::Array& Value::AsArray() {
    if (kind_ != Kind::Array) throw ValueError(std::string("expected an array, found ") + KindName());
    Detach();
    return *array_;
}

const Value::Object& Value::AsObject() const {
    if (kind_ != Kind::Object) throw ValueError(std::string("expected an object, found ") + KindName());
    return *object_;
}

Value::Object& Value::AsObject() {
    if (kind_ != Kind::Object) throw ValueError(std::string("expected an object, found ") + KindName());
    Detach();
    return *object_;
}

Entity* Value::AsEntity() const {
    if (kind_ != Kind::Handle) throw ValueError(std::string("expected an object handle, found ") + KindName());
    // alive is tested before the pointer is handed out, so a handle may outlast its entity.
    return handle_ && handle_->alive ? handle_->entity : nullptr;
}

// Copies one level only: nested arrays and objects stay shared between the two and are separated
// in turn when write access to them is asked for.
void Value::Detach() {
    // Copies share their arrays and objects until one of them is changed.
    if (array_ && array_.use_count() > 1) array_ = std::make_shared<Array>(*array_);
    if (object_ && object_.use_count() > 1) object_ = std::make_shared<Object>(*object_);
}

size_t Value::Size() const {
    if (kind_ == Kind::Array) return array_->size();
    if (kind_ == Kind::Object) return object_->size();
    return 0;
}

// An index past the end reads as null, but a value that is not an array throws; the key overload
// below gives null in both cases.
const Value& Value::operator[](size_t i) const {
    const auto& a = AsArray();
    if (i >= a.size()) return kNull;
    return a[i];
}

const Value& Value::operator[](std::string_view key) const {
    const Value* v = Find(key);
    return v ? *v : kNull;
}

const Value* Value::Find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    for (const auto& m : *object_)
        if (m.first == key) return &m.second;
    return nullptr;
}

// Detaches before searching, so the pointer leads into storage that this value owns alone. A later
// Set that adds a member can move the members and leave the pointer dangling.
Value* Value::Find(std::string_view key) {
    if (kind_ != Kind::Object) return nullptr;
    Detach();
    for (auto& m : *object_)
        if (m.first == key) return &m.second;
    return nullptr;
}

// A null value turns into an object here, so members can be set on a fresh Value; other
// non-objects throw. Use the returned reference before the object next gains or loses a member.
Value& Value::Set(std::string_view key, Value v) {
    if (kind_ == Kind::Null) *this = MakeObject();
    auto& o = AsObject();
    for (auto& m : o)
        if (m.first == key) return m.second = std::move(v);
    o.emplace_back(std::string(key), std::move(v));
    return o.back().second;
}

bool Value::Erase(std::string_view key) {
    if (kind_ != Kind::Object) return false;
    auto& o = AsObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it->first == key) {
            o.erase(it);
            return true;
        }
    }
    return false;
}

void Value::Push(Value v) {
    if (kind_ == Kind::Null) *this = MakeArray();
    AsArray().push_back(std::move(v));
}

bool Value::operator==(const Value& other) const {
    // Numbers compare by value across kinds, so 1 equals 1.0. Two integers are compared as
    // integers, since as doubles 2^53 and 2^53 + 1 would look the same. A Bool is not a number
    // here: true differs from 1.
    if (IsNumber() && other.IsNumber()) {
        if (kind_ == Kind::Int && other.kind_ == Kind::Int) return int_ == other.int_;
        return AsDouble() == other.AsDouble();
    }
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return int_ == other.int_;
        case Kind::String:
            return string_ == other.string_;
        case Kind::Array:
            return *array_ == *other.array_;
        case Kind::Object: {
            // Member order does not matter for equality.
            if (object_->size() != other.object_->size()) return false;
            for (const auto& m : *object_) {
                const Value* o = other.Find(m.first);
                if (!o || *o != m.second) return false;
            }
            return true;
        }
        case Kind::Handle:
            // Handles whose entities are gone compare equal, as each answers null.
            return AsEntity() == other.AsEntity();
        default:
            return false;
    }
}

std::string Value::ToJson() const {
    std::string out;
    Write(out, *this, -1, 0);
    return out;
}

std::string Value::ToPrettyJson() const {
    std::string out;
    Write(out, *this, 2, 0);
    out += '\n';
    return out;
}

// Only counts brackets outside strings; malformed text is left for the parser to report. With
// maxDepth 2, "[[1]]" passes and "[[[1]]]" throws at offset 2, the third bracket.
void CheckJsonDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                throw ValueError("JSON nested deeper than " + std::to_string(maxDepth) + " levels at offset " +
                                 std::to_string(i));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

Value Value::Parse(std::string_view text) {
    CheckJsonDepth(text);
    // parse_error derives from the library's exception class, so its handler has to stand before
    // the general one.
    try {
        return FromJson(nlohmann::ordered_json::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> keep the tail.
        std::string what = e.what();
        auto pos = what.find("parse error");
        throw ValueError(pos == std::string::npos ? what : what.substr(pos));
    } catch (const nlohmann::json::exception& e) {
        throw ValueError(e.what());
    }
}

// Unlike a plain copy, this leaves no array or object shared at any level; handles still lead to
// the same entity.
Value Value::DeepCopy() const {
    Value v = *this;
    if (kind_ == Kind::Array) {
        Array a;
        for (const auto& e : *array_) a.push_back(e.DeepCopy());
        v.array_ = std::make_shared<Array>(std::move(a));
    } else if (kind_ == Kind::Object) {
        Object o;
        for (const auto& m : *object_) o.emplace_back(m.first, m.second.DeepCopy());
        v.object_ = std::make_shared<Object>(std::move(o));
    }
    return v;
}

}  // namespace engine
