#include "engine/system/settings_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kBusyMilliseconds = 2000;
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

/// `file` + `suffix`, or with "-2", "-3" ... after it when that name is taken: a file set aside
/// earlier in the same second is never overwritten.
fs::path FreeName(const fs::path& file, const std::string& suffix) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path name = file;
        name += suffix;
        if (n > 1) name += "-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(name, ec))) return name;
    }
}

/// Something other than a file stands at the path (a pipe, a device, a folder): opening it could
/// wait for ever, and it is no save.
bool IsStrange(const fs::path& file) {
    std::error_code ec;
    auto status = fs::status(file, ec);
    return !ec && fs::exists(status) && !fs::is_regular_file(status);
}

/// The sentence for a commit that failed with this code.
std::string WhyNotSaved(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "Your progress cannot be saved just now: the disk is full. The game keeps trying.";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH:
            return "Your progress cannot be saved just now: the save folder cannot be written. The game keeps "
                   "trying.";
        default:
            return "Your progress cannot be saved just now: the save cannot be written. The game keeps trying.";
    }
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file) {
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore());
    if (file.empty()) return store;
    store->file_ = file;
    store->otherCopy_ = !store->TakeLock();
    Opened opened = store->OpenFile(file);
    if (opened == Opened::Ok) {
        if (store->otherCopy_) {
            LogWarning("Another copy of the game is using the saved game at " + file.string() +
                       "; this one plays without saving.");
            store->SetTrouble("Another copy of Kerbside is open on this save: what you do here is not saved.");
        } else if (sqlite3_db_readonly(store->db_, "main") == 1) {
            store->SetTrouble("Your progress cannot be saved: the save folder is read-only.");
        } else if (store->lockFd_ < 0) {
            // Without the lock a second copy could not tell that this one writes.
            store->noLock_ = true;
            LogWarning("The lock beside the saved game at " + file.string() +
                       " cannot be opened; this copy plays without saving.");
            store->SetTrouble("Your progress cannot be saved: the lock file beside the save cannot be opened.");
        }
        return store;
    }
    store->Close();
    store->values_.clear();
    if (opened == Opened::Unavailable || store->otherCopy_) {
        // Readable perhaps, but not writable: nothing is moved or rewritten.
        bool read = store->ReadOnly(file);
        LogError("The saved game at " + file.string() + " cannot be written" +
                 (read ? "; it is read and left as it is" : "") + ", and progress is kept only until the game ends.");
        store->SetTrouble(::access(file.parent_path().c_str(), W_OK) != 0
                              ? "Your progress cannot be saved: the save folder is read-only."
                              : "Your progress cannot be saved: the save folder is full or cannot be written.");
        return store;
    }
    // Not a store we can read: keep it for the player to look at, and start afresh.
    std::error_code ec;
    auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    fs::path aside = FreeName(file, ".damaged-" + std::to_string(stamp));
    fs::rename(file, aside, ec);
    if (ec) {
        LogError("The saved game at " + file.string() + " could not be read, nor set aside (" + ec.message() +
                 "); the game starts afresh and saves nothing.");
        store->SetTrouble("Your save could not be read, and nothing can be saved in its folder.");
        return store;
    }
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
    if (store->OpenFile(file) != Opened::Ok) {
        store->Close();
        LogError("The saved game cannot be written at " + file.string() +
                 "; progress is kept only until the game ends.");
        store->SetTrouble("Your progress cannot be saved: the save folder is read-only or full.");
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
    if (lockFd_ >= 0) ::close(lockFd_);
}

void SettingsStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SettingsStore::SetTrouble(std::string why) {
    if (trouble_.empty()) ++troubleCount_;
    trouble_ = std::move(why);
}

bool SettingsStore::TakeLock() {
    // A lock of the process on a file beside the save: a second game on the same folder finds
    // it held. Where no lock file can be made nothing can be written either, so none is needed.
    fs::path lockFile = file_;
    lockFile += ".lock";
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    // Not held, but no other copy is known to hold it either: the caller decides.
    if (lockFd_ < 0) return true;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(lockFd_, F_SETLK, &lock) == 0) return true;
    ::close(lockFd_);
    lockFd_ = -1;
    return false;
}

namespace {

/// Damage, as against a file that merely cannot be reached or written now (a read-only or full
/// folder, a lock held too long).
bool IsDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
            return false;
        default:
            return true;
    }
}

std::string UriOf(const fs::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* kHex = "0123456789abcdef";
            uri += '%';
            uri += kHex[(c >> 4) & 0xf];
            uri += kHex[c & 0xf];
        } else {
            uri += c;
        }
    }
    return uri;
}

}  // namespace

SettingsStore::Opened SettingsStore::OpenFile(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (IsStrange(file)) return Opened::Damaged;
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return Opened::Unavailable;
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    auto failure = [&] { return IsDamage(sqlite3_extended_errcode(db_)) ? Opened::Damaged : Opened::Unavailable; };
    // Judged before anything is written to it: a file that is not a sound store of ours is
    // set aside as it stands.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return failure();
    int rc = sqlite3_step(check);
    bool ok = rc == SQLITE_ROW && sqlite3_column_text(check, 0) &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) return rc == SQLITE_ROW ? Opened::Damaged : failure();
    switch (Schema()) {
        case Kept::Ours:
        case Kept::Empty:
            break;
        case Kept::Foreign:
            return Opened::Damaged;
        case Kept::Unknown:
            return failure();
    }
    // WAL keeps the last committed frame whole when the process is killed mid-write.
    Exec(db_, "PRAGMA journal_mode=WAL");
    Exec(db_, "PRAGMA synchronous=NORMAL");
    if (!Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)"))
        return failure();
    return ReadValues() ? Opened::Ok : failure();
}

SettingsStore::Kept SettingsStore::Schema() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, sql FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK)
        return Kept::Unknown;
    int rows = 0;
    bool prefs = false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++rows;
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        if (text(0) == "prefs" &&
            text(1).find("key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value") != std::string::npos)
            prefs = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return Kept::Unknown;
    if (rows == 0) return Kept::Empty;
    // Ours holds the one table and its key index.
    return prefs && rows <= 2 ? Kept::Ours : Kept::Foreign;
}

bool SettingsStore::ReadOnly(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec) || IsStrange(file)) return false;
    // As it stands with its log, or, where even that cannot be opened, the main file alone.
    for (const char* how : {"?mode=ro", "?immutable=1"}) {
        if (sqlite3_open_v2((UriOf(file) + how).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                SQLITE_OK &&
            ReadValues()) {
            Close();
            return true;
        }
        Close();
        values_.clear();
    }
    return false;
}

bool SettingsStore::ReadValues() {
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
    // What this run changed and has not saved yet stands over what the file holds.
    for (const auto& [key, value] : pending_) {
        if (value)
            values_[key] = *value;
        else
            values_.erase(key);
    }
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
    if (file_.empty()) {
        // In memory: the values are already where readers look.
        pending_.clear();
        clearAll_ = false;
        return true;
    }
    // A second copy never writes: it would undo what the first one saved.
    if (otherCopy_ || noLock_) return false;
    if (!db_) {
        // Now and then see whether the folder can be written again (space freed, say).
        constexpr int kCommitsBetweenTries = 120;
        if (++unwritableCommits_ % kCommitsBetweenTries != 0) return false;
        // Never without the lock, which another copy may have taken meanwhile.
        if (lockFd_ < 0) TakeLock();
        if (lockFd_ < 0) return false;
        if (OpenFile(file_) != Opened::Ok) {
            Close();
            return false;
        }
        LogInfo("The saved game can be written again.");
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
        int code = sqlite3_extended_errcode(db_);
        Exec(db_, "ROLLBACK");
        if (!warnedFailure_) LogError("The game could not be saved (" + why + "); it will try again.");
        warnedFailure_ = true;
        SetTrouble(WhyNotSaved(code));
        return false;
    }
    if (warnedFailure_) LogInfo("The game is saved again.");
    warnedFailure_ = false;
    trouble_.clear();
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
