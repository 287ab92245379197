#include "engine/system/settings_store.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kBusyMilliseconds = 2000;
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file) {
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore());
    if (file.empty()) return store;
    store->file_ = file;
    if (store->OpenFile(file)) return store;
    // Not a store we can read: keep it for the player to look at, and start afresh.
    store->Close();
    store->values_.clear();
    std::error_code ec;
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    fs::path aside = file;
    aside += ".damaged-" + std::to_string(stamp);
    fs::rename(file, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file;
        side += suffix;
        fs::path sideAside = aside;
        sideAside += suffix;
        fs::rename(side, sideAside, ec);
    }
    store->setAside_ = aside;
    LogError("The saved game could not be read and was set aside as " + aside.filename().string() +
             "; the game starts afresh.");
    if (!store->OpenFile(file)) {
        store->Close();
        LogError("The saved game cannot be written at " + file.string() +
                 "; progress is kept only until the game ends.");
    }
    return store;
}

SettingsStore::~SettingsStore() {
    try {
        Commit();
    } catch (const std::exception&) {
        // Leaving: what could not be written now is lost, as after a crash.
    }
    Close();
}

void SettingsStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SettingsStore::OpenFile(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    // WAL keeps the last committed frame whole when the process is killed mid-write.
    Exec(db_, "PRAGMA journal_mode=WAL");
    Exec(db_, "PRAGMA synchronous=NORMAL");
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0) &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) return false;
    if (!Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)"))
        return false;
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &read, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        // A row without a key (the file edited by hand) names nothing the game could ask for.
        const unsigned char* keyText = sqlite3_column_text(read, 0);
        if (!keyText) continue;
        std::string key = reinterpret_cast<const char*>(keyText);
        int kind = sqlite3_column_int(read, 1);
        if (kind == kInt)
            values_[key] = static_cast<long long>(sqlite3_column_int64(read, 2));
        else if (kind == kFloat)
            values_[key] = sqlite3_column_double(read, 2);
        else {
            const unsigned char* t = sqlite3_column_text(read, 2);
            values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(read);
    return rc == SQLITE_DONE;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<SettingsStore::Stored> SettingsStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

long long SettingsStore::GetLong(std::string_view key, long long fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<long long>(&it->second)) return *i;
    return fallback;
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    long long v = GetLong(key, fallback);
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<double>(&it->second)) return static_cast<float>(*f);
    return fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

void SettingsStore::SetInt(std::string_view key, long long value) {
    values_[std::string(key)] = value;
    pending_[std::string(key)] = Stored(value);
}

void SettingsStore::SetFloat(std::string_view key, double value) {
    values_[std::string(key)] = value;
    pending_[std::string(key)] = Stored(value);
}

void SettingsStore::SetString(std::string_view key, std::string value) {
    values_[std::string(key)] = value;
    pending_[std::string(key)] = Stored(std::move(value));
}

void SettingsStore::DeleteKey(std::string_view key) {
    values_.erase(std::string(key));
    pending_[std::string(key)] = std::nullopt;
}

void SettingsStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

bool SettingsStore::Commit() {
    if (!HasPending()) return true;
    if (!db_) {
        // In memory: the values are already where readers look.
        pending_.clear();
        clearAll_ = false;
        return true;
    }
    bool ok = Exec(db_, "BEGIN IMMEDIATE");
    if (ok && clearAll_) ok = Exec(db_, "DELETE FROM prefs");
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    if (ok)
        ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)", -1, &put,
                                nullptr) == SQLITE_OK;
    if (ok) ok = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* st = value ? put : del;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (auto* i = std::get_if<long long>(&*value)) {
                sqlite3_bind_int(st, 2, kInt);
                sqlite3_bind_int64(st, 3, *i);
            } else if (auto* f = std::get_if<double>(&*value)) {
                sqlite3_bind_int(st, 2, kFloat);
                sqlite3_bind_double(st, 3, *f);
            } else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_int(st, 2, kString);
                sqlite3_bind_text(st, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (ok) ok = Exec(db_, "COMMIT");
    if (!ok) {
        std::string why = sqlite3_errmsg(db_);
        Exec(db_, "ROLLBACK");
        if (!warnedFailure_) LogError("The game could not be saved (" + why + "); it will try again.");
        warnedFailure_ = true;
        return false;
    }
    if (warnedFailure_) LogInfo("The game is saved again.");
    warnedFailure_ = false;
    pending_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace engine

namespace engine {

void SettingsStore::LimitSizeForTest(long long pages) {
    if (db_) Exec(db_, ("PRAGMA max_page_count=" + std::to_string(pages)).c_str());
}

long long SettingsStore::CurrentPages() const {
    if (!db_) return 0;
    sqlite3_stmt* st = nullptr;
    long long n = 0;
    if (sqlite3_prepare_v2(db_, "PRAGMA page_count", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

}  // namespace engine
