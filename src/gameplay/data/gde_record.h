#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/value.h"

namespace GameDataEditor {

/// The base of the records read from the game data: an item key and typed fields. Every
/// field changed through its setter is written at once to the settings store under
/// Key + "_" + the field's name.
class GDEDataBase {
public:
    virtual ~GDEDataBase() = default;
    std::string Key;

    /// Takes the data-file values, then any saved ones.
    virtual void LoadFromDict(const std::string& dataKey, const engine::Value* dict) = 0;
    /// Takes the saved values, keeping the current ones where nothing is saved.
    virtual void LoadFromSavedData(const std::string& dataKey) = 0;
};

namespace detail {

// Reading a field from the data file; a missing name leaves it as it is.
void FromDict(const engine::Value& dict, const char* name, bool& out);
void FromDict(const engine::Value& dict, const char* name, int& out);
void FromDict(const engine::Value& dict, const char* name, float& out);
void FromDict(const engine::Value& dict, const char* name, std::string& out);
void FromDict(const engine::Value& dict, const char* name, engine::Color& out);
template <class R>
void FromDict(const engine::Value& dict, const char* name, std::shared_ptr<R>& out);
template <class R>
void FromDict(const engine::Value& dict, const char* name, std::vector<std::shared_ptr<R>>& out);

/// A value read for a field, brought into the range the game can use; other values as they are.
int InRange(std::string_view name, int v);
float InRange(std::string_view name, float v);
template <class T>
const T& InRange(std::string_view, const T& v) {
    return v;
}

// Reading and writing saved values.
bool Saved(const std::string& key, bool current);
int Saved(const std::string& key, int current);
float Saved(const std::string& key, float current);
std::string Saved(const std::string& key, const std::string& current);
engine::Color Saved(const std::string& key, const engine::Color& current);
template <class R>
std::shared_ptr<R> Saved(const std::string& key, const std::shared_ptr<R>& current);
template <class R>
std::vector<std::shared_ptr<R>> Saved(const std::string& key, const std::vector<std::shared_ptr<R>>& current);

void Write(const std::string& key, bool v);
void Write(const std::string& key, int v);
void Write(const std::string& key, float v);
void Write(const std::string& key, const std::string& v);
void Write(const std::string& key, const engine::Color& v);
template <class R>
void Write(const std::string& key, const std::shared_ptr<R>& v);

void Delete(const std::string& key);
std::vector<std::string> KeysOf(const engine::Value& list);
std::string SavedKeyOr(const std::string& key, const std::string& current);
std::vector<std::string> SavedKeyList(const std::string& key, bool& found);

/// A fresh record of an item, looked up in the whole data dictionary.
template <class R>
std::shared_ptr<R> Lookup(const std::string& key);

template <class T>
bool Same(const T& a, const T& b) {
    return a == b;
}

}  // namespace detail

/// Declares a record's field: its name constant, value, property and reset.
#define GDE_DECLARE_FIELD(Type, name)                                    \
public:                                                                  \
    static inline const std::string name##Key = #name;                   \
    const Type& name() const { return _##name; }                         \
    void set_##name(const Type& value) {                                 \
        if (::GameDataEditor::detail::Same(_##name, value)) return;      \
        _##name = value;                                                 \
        ::GameDataEditor::detail::Write(Key + "_" + name##Key, _##name); \
    }                                                                    \
    void Reset_##name();                                                 \
                                                                         \
private:                                                                 \
    Type _##name{};

/// Declares a list field: public, without a property.
#define GDE_DECLARE_LIST(Type, name)                                                                     \
public:                                                                                                  \
    static inline const std::string name##Key = #name;                                                   \
    std::vector<std::shared_ptr<Type>> name; /* NOLINT(bugprone-macro-parentheses): a type and a name */ \
    void Reset_##name();

}  // namespace GameDataEditor
