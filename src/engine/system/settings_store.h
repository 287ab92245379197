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
/// overwritten. A file that can be read but not written (a read-only or full folder) is read
/// and left as it is, and a second copy of the game on the same file plays without saving, so
/// that neither overwrites what the other saved.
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
    /// Why progress is not being saved now, in a sentence for the player; empty while it is.
    const std::string& Trouble() const { return trouble_; }
    /// Counts the times saving went wrong after going right (or from the start), so that a
    /// player can be told once each time.
    int TroubleCount() const { return troubleCount_; }
    const std::filesystem::path& File() const { return file_; }
    size_t KeyCount() const { return values_.size(); }

    /// Caps the file at `pages` database pages, as a full disk would.
    void LimitSizeForTest(long long pages);
    long long CurrentPages() const;

private:
    enum class Opened { Ok, Damaged, Unavailable };
    /// What an opened file holds: our table, nothing yet, another program's tables, or it could
    /// not be told.
    enum class Kept { Ours, Empty, Foreign, Unknown };

    SettingsStore() = default;
    Opened OpenFile(const std::filesystem::path& file);
    /// Reads what a file that cannot be written holds, without writing.
    bool ReadOnly(const std::filesystem::path& file);
    bool ReadValues();
    Kept Schema();
    bool TakeLock();
    void SetTrouble(std::string why);
    void Close();

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Stored, std::less<>> values_;
    /// Key to new value; none means deleted.
    std::map<std::string, std::optional<Stored>, std::less<>> pending_;
    bool clearAll_ = false;
    bool warnedFailure_ = false;
    std::string trouble_;
    int troubleCount_ = 0;
    /// The lock that keeps a second copy of the game from writing; -1 when not held.
    int lockFd_ = -1;
    bool otherCopy_ = false;
    /// The lock could not even be opened: writing without it could undo a second copy's saves.
    bool noLock_ = false;
    /// Commits tried since the file could not be opened for writing.
    int unwritableCommits_ = 0;
};

}  // namespace engine
