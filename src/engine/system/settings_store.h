#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

/// The key-value settings store, kept in SQLite. Reads come from memory; all writes of one
/// frame reach the file in one transaction at the frame's end, so a purchase is never half
/// saved. A failed commit is kept and tried again; a damaged file is set aside, never
/// overwritten.
class SettingsStore {
public:
    using Stored = std::variant<long long, double, std::string>;

    /// Opens or creates the store; an empty path keeps it in memory.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
    ~SettingsStore();

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    long long GetLong(std::string_view key, long long fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    std::optional<Stored> Get(std::string_view key) const;

    void SetInt(std::string_view key, long long value);
    void SetFloat(std::string_view key, double value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the pending changes in one transaction; false (and kept) when that fails.
    bool Commit();
    bool HasPending() const { return !pending_.empty() || clearAll_; }
    /// Where a damaged file was moved at open, or empty.
    const std::filesystem::path& SetAside() const { return setAside_; }
    const std::filesystem::path& File() const { return file_; }
    size_t KeyCount() const { return values_.size(); }

    /// Caps the file at `pages` database pages, as a full disk would.
    void LimitSizeForTest(long long pages);
    long long CurrentPages() const;

private:
    SettingsStore() = default;
    bool OpenFile(const std::filesystem::path& file);
    void Close();

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Stored, std::less<>> values_;
    /// Key to new value; none means deleted.
    std::map<std::string, std::optional<Stored>, std::less<>> pending_;
    bool clearAll_ = false;
    bool warnedFailure_ = false;
};

}  // namespace engine
