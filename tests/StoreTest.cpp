// The settings store: memory twin, the SQLite file (round trips, durability under SIGKILL, damaged and
// foreign files set aside, read-only folders, two games on one file, failed writes) and save paths.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreWriter.h"

namespace {

namespace fs = std::filesystem;

// A fresh empty folder under the system temp folder, removed with its contents (permissions restored
// first, so read-only cases clean up too).
class TempDir {
 public:
  // mkdtemp replaces the X's inside the string itself, so the path is stored only after the call.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "sb-store-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  // The error_code overloads keep the clean-up from throwing out of a destructor. The top folder
  // is opened up first, since it could not be listed otherwise.
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // The iterator enters a folder when it is incremented, so the folder's permissions must be
      // restored before that step.
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
  }
  // A copy would remove the folder while the first owner is still using it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string, so callers that care must check the size
// or the contents.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes when the function returns, so the bytes are in the file before the caller
// opens it by other means.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the output of mt19937 for a given seed, so the same garbage comes back on
// each run and a failure can be repeated.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
  return bytes;
}

// Reaches the members that only the SQLite store has, such as backing() and UnsavedCount(). The
// reference cast throws std::bad_cast if Open ever returns another kind of store.
eng::SqliteStore& AsSqlite(eng::Store& store) {
  return dynamic_cast<eng::SqliteStore&>(store);
}

// Files in dir whose names start with "<file name>.corrupt-", without SQLite's sidecar files.
std::vector<fs::path> AsideFiles(const fs::path& file) {
  std::vector<fs::path> found;
  const std::string prefix = file.filename().string() + ".corrupt-";
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    const bool sidecar = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (name.starts_with(prefix) && !sidecar) found.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting gives the tests a stable list.
  std::sort(found.begin(), found.end());
  return found;
}

// Counts lines, not occurrences: a line that holds the text twice still counts once.
int CountLinesContaining(const eng::Log& log, const std::string& text) {
  int n = 0;
  for (const std::string& line : log.Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

std::string Describe(const eng::Log& log) {
  std::string all;
  for (const std::string& line : log.Lines()) all += "\n  " + line;
  return all;
}

// Runs SQL on the file through a connection of its own (another program touching the file).
void RawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // SQLite allocates the message and leaves freeing it to the caller; freeing null does nothing.
  sqlite3_free(error);
  sqlite3_close(db);
}

// A child process that is killed when the test leaves, whatever happened.
struct ChildGuard {
  // Set to -1 when there is no child to end, also after a test has waited for it. Inside the
  // forked child fork returned 0, and the check for a positive pid keeps the child from signalling
  // its own process group.
  pid_t pid = -1;
  ~ChildGuard() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      // Waiting after the kill reaps the child, so that no zombie stays behind for the rest of the
      // run.
      waitpid(pid, nullptr, 0);
    }
  }
};

// Runs body in a forked child, as an unprivileged user when running as root (root ignores file
// permissions). Returns what body returned: "" when its checks passed, "SKIP: why" when the child
// cannot test, otherwise what went wrong.
std::string RunUnprivileged(const std::function<std::string()>& body) {
  // The child works on a copy of the memory, so variables that body changes do not reach the
  // parent. The result string travels through this pipe instead.
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(fds[0]);
    std::string result;
    // The group must be dropped first: after setuid the process no longer has the right to change
    // it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      result = "SKIP: running as root and cannot drop to an unprivileged user";
    } else {
      result = body();
    }
    // An empty result, meaning success, writes zero bytes and returns 0, so only a real error
    // takes the exit with status 2.
    if (write(fds[1], result.data(), result.size()) < 0) _exit(2);
    // Leaves without running exit handlers or returning into the test runner, which would
    // otherwise carry on as a second copy of the test program.
    _exit(0);
  }
  // The parent must give up its own write end, or the read loop below would never see the end of
  // the pipe.
  close(fds[1]);
  std::string result;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waits only after the pipe is drained. The other way round, a child blocked on a full pipe and
  // a parent waiting for it would hang each other.
  waitpid(pid, &status, 0);
  // The note is added even to an empty result, so a crashed child cannot pass for one whose checks
  // succeeded.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += " (child did not exit cleanly)";
  return result;
}

// ---------------------------------------------------------------------------------------------------------
// MemoryStore

TEST(StoreMemory, DefaultsOverwritesAndExtremes) {
  eng::MemoryStore store;
  EXPECT_EQ(store.GetInt("levelNow", 1), 1);
  EXPECT_FALSE(store.HasKey("levelNow"));

  const struct {
    const char* key;
    // The list writes levelNow twice to test overwriting, and includes the empty string as an
    // ordinary key.
    int value;
  } writes[] = {{"levelNow", 4}, {"valueCoin", INT_MAX}, {"levelNow", 5}, {"neg", INT_MIN}, {"", 7}};
  for (const auto& w : writes) store.SetInt(w.key, w.value);

  EXPECT_EQ(store.GetInt("levelNow", 1), 5);
  EXPECT_EQ(store.GetInt("valueCoin", 0), INT_MAX);
  EXPECT_EQ(store.GetInt("neg", 0), INT_MIN);
  EXPECT_EQ(store.GetInt("", 0), 7);
  EXPECT_TRUE(store.HasKey("levelNow"));
  EXPECT_FALSE(store.HasKey("levelnow"));  // keys are case-sensitive
  EXPECT_EQ(store.GetInt("levelnow", -3), -3);
  // Five writes went to four different keys. The lookups of absent keys, with GetInt and HasKey,
  // must not have added entries.
  EXPECT_EQ(store.Entries().size(), 4u);
}

// ---------------------------------------------------------------------------------------------------------
// SqliteStore: the happy paths

TEST(StoreSqlite, RoundTripAcrossReopen) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  // The keys cover quotes, SQL text, backslashes and non-ASCII letters, which come back intact
  // only if keys reach the database as data and not as part of a statement.
  const struct {
    std::string key;
    int value;
  } entries[] = {
      {"valueCoin", 1250},
      {"levelNow", 17},
      {"OnOffMusic", 1},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"it's \"quoted\"; DROP TABLE settings; --", 3},
      {"Assets\\COIL_RUSH\\Resources", 9},
      {"ünïcødé ключ", -42},
  };
  eng::Log log;
  log.SetEcho(false);
  {
    // The block ends the store's life, so the second Open below has to get the values from the
    // file.
    auto store = eng::SqliteStore::Open(file, log);
    EXPECT_EQ(AsSqlite(*store).backing(), eng::SqliteStore::Backing::File);
    EXPECT_EQ(store->GetInt("levelNow", 1), 1);
    EXPECT_FALSE(store->HasKey("levelNow"));
    store->SetInt("levelNow", 2);  // overwritten below: the last write wins
    for (const auto& e : entries) store->SetInt(e.key, e.value);
    EXPECT_EQ(AsSqlite(*store).UnsavedCount(), 0u);
  }
  {
    auto store = eng::SqliteStore::Open(file, log);
    for (const auto& e : entries) {
      EXPECT_TRUE(store->HasKey(e.key)) << e.key;
      // The default 123456 is none of the stored values, so falling back to it would show as a
      // failure.
      EXPECT_EQ(store->GetInt(e.key, 123456), e.value) << e.key;
    }
    EXPECT_FALSE(store->HasKey("valuecoin"));
    EXPECT_EQ(store->GetInt("never set", -8), -8);
  }
  EXPECT_TRUE(log.Lines().empty()) << Describe(log);
  EXPECT_TRUE(AsideFiles(file).empty());

  // Journal mode is a property of the file, so another connection sees it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  // The statement has to go first, because sqlite3_close refuses to close a connection that still
  // has unfinalized statements.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST(StoreSqlite, MissingFoldersAreCreated) {
  TempDir dir;
  // Neither a nor b exists yet, so Open has to create two levels before it can create the file.
  const fs::path file = dir.path() / "a" / "b" / "settings.db";
  eng::Log log;
  log.SetEcho(false);
  {
    auto store = eng::SqliteStore::Open(file, log);
    EXPECT_EQ(AsSqlite(*store).backing(), eng::SqliteStore::Backing::File) << Describe(log);
    store->SetInt("done_Tut", 1);
  }
  EXPECT_EQ(eng::SqliteStore::Open(file, log)->GetInt("done_Tut", 0), 1);
}

TEST(StoreSqlite, TwoStoresOnOneFileSeeEachOthersWrites) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  eng::Log log;
  log.SetEcho(false);
  auto a = eng::SqliteStore::Open(file, log);
  auto b = eng::SqliteStore::Open(file, log);
  a->SetInt("valueCoin", 10);
  EXPECT_EQ(b->GetInt("valueCoin", 0), 10);
  b->SetInt("valueCoin", 25);
  b->SetInt("levelNow", 3);
  // Store a wrote 10 itself, so it returns 25 only if it notices the other connection's change and
  // does not answer from its own last write.
  EXPECT_EQ(a->GetInt("valueCoin", 0), 25);
  EXPECT_TRUE(a->HasKey("levelNow"));
  a->SetInt("levelNow", 4);
  EXPECT_EQ(b->GetInt("levelNow", 1), 4);
  EXPECT_TRUE(log.Lines().empty()) << Describe(log);
}

// A write that cannot reach the file (here another program holds the write lock past the busy
// timeout; a full disk takes the same path) is kept in memory, reported once, and saved by the next
// write that gets through.
TEST(StoreSqlite, FailedWriteIsKeptInMemoryAndSavedLater) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  eng::Log log;
  log.SetEcho(false);
  // A short busy timeout keeps the writes that are bound to fail from slowing the test.
  auto store = eng::SqliteStore::Open(file, log, {.busyTimeoutMs = 20});
  store->SetInt("valueCoin", 5);

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without changing anything. In WAL mode others
  // can still read, but their writes find the database busy until the rollback.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  store->SetInt("valueCoin", 6);
  store->SetInt("valueCoin", 7);
  store->SetInt("levelNow", 2);
  EXPECT_EQ(store->GetInt("valueCoin", 0), 7);
  EXPECT_TRUE(store->HasKey("levelNow"));
  // Three writes failed but only two keys are waiting: the 7 replaced the 6 for valueCoin.
  EXPECT_EQ(AsSqlite(*store).UnsavedCount(), 2u);
  EXPECT_EQ(log.Lines().size(), 1u) << Describe(log);
  EXPECT_EQ(CountLinesContaining(log, file.string()), 1) << Describe(log);

  ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);

  // Releasing the lock saves nothing by itself. This write of a third key is what carries the two
  // waiting ones into the file.
  store->SetInt("OnOffSound", 1);
  EXPECT_EQ(AsSqlite(*store).UnsavedCount(), 0u);
  eng::Log quiet;
  quiet.SetEcho(false);
  // A second connection reads what is really in the file, while the first store is still open and
  // could answer from memory.
  auto reopened = eng::SqliteStore::Open(file, quiet);
  EXPECT_EQ(reopened->GetInt("valueCoin", 0), 7);
  EXPECT_EQ(reopened->GetInt("levelNow", 1), 2);
  EXPECT_EQ(reopened->GetInt("OnOffSound", 0), 1);
}

// Values written into the file by hand are read without crashing: out-of-range whole numbers are
// clamped to 32 bits, text falls back to the default.
TEST(StoreSqlite, HandEditedValuesAreReadSafely) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  eng::Log log;
  log.SetEcho(false);
  // The temporary store creates the table and closes at the end of the statement, before the raw
  // insert needs that table.
  eng::SqliteStore::Open(file, log)->SetInt("valueCoin", 1);
  // 1099511627776 is 2 to the power 40. Cutting it to its low 32 bits would give 0, so INT_MAX
  // below shows that the value is clamped and not truncated.
  RawExec(file,
          "INSERT OR REPLACE INTO settings VALUES('valueCoin', 1099511627776), ('neg', -1099511627776), "
          "('text', 'lots')");
  auto store = eng::SqliteStore::Open(file, log);
  EXPECT_EQ(store->GetInt("valueCoin", 0), INT_MAX);
  EXPECT_EQ(store->GetInt("neg", 0), INT_MIN);
  EXPECT_EQ(store->GetInt("text", 11), 11);
  EXPECT_EQ(CountLinesContaining(log, "'text'"), 1) << Describe(log);

  // The game's store reads the file once, up front, with the same care.
  eng::Log writerLog;
  writerLog.SetEcho(false);
  eng::StoreWriter writer(file, writerLog);
  EXPECT_EQ(writer.GetInt("valueCoin", 0), INT_MAX);
  EXPECT_EQ(writer.GetInt("neg", 0), INT_MIN);
  EXPECT_EQ(writer.GetInt("text", 11), 11);
  EXPECT_EQ(CountLinesContaining(writerLog, "'text'"), 1) << Describe(writerLog);
}

// ---------------------------------------------------------------------------------------------------------
// Durability: a value is on disk when SetInt returns.

TEST(StoreSqlite, AcknowledgedWritesSurviveSigkill) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  constexpr int kWrites = 120;
  constexpr int kKillAfter = 45;
  // Gives each write its own value that parent and child can both compute: write 0 stores -500000
  // and write 44 stores 44 * 7919 - 500000 = -151564.
  auto expected = [](int i) { return i * 7919 - 500000; };

  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  // Declared before the fork, so a failed ASSERT further down still ends the child, which
  // otherwise pauses forever.
  ChildGuard child;
  child.pid = fork();
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    close(acks[0]);
    eng::Log log;
    log.SetEcho(false);
    auto store = eng::SqliteStore::Open(file, log);
    for (int i = 0; i < kWrites; ++i) {
      store->SetInt("key" + std::to_string(i), expected(i));
      store->SetInt("last", i);
      // The number is sent only after both SetInt calls have returned, so receiving i means that
      // key i and last = i must survive.
      if (write(acks[1], &i, sizeof i) != sizeof i) _exit(3);
    }
    for (;;) pause();  // stay open until killed, so nothing is tidied up by a clean close
  }
  // With the parent's copy of the write end closed, the read loop ends when the child dies.
  close(acks[1]);

  int lastAck = -1;
  int received = 0;
  // Goes on reading after the kill, because numbers sent before the child died may still be in the
  // pipe. lastAck can therefore end above 44, and those writes count as acknowledged too.
  for (int i; read(acks[0], &i, sizeof i) == sizeof i;) {
    EXPECT_EQ(i, lastAck + 1);
    lastAck = i;
    // The equality makes the kill happen once, however many numbers follow.
    if (++received == kKillAfter) kill(child.pid, SIGKILL);
  }
  close(acks[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
  // The child has been reaped and its pid may be reused, so the guard must not signal it any more.
  child.pid = -1;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  ASSERT_GE(lastAck, kKillAfter - 1);

  eng::Log log;
  log.SetEcho(false);
  auto store = eng::SqliteStore::Open(file, log);
  ASSERT_EQ(AsSqlite(*store).backing(), eng::SqliteStore::Backing::File) << Describe(log);
  // Recovering what the killed process left in its write-ahead log is ordinary work for SQLite and
  // must not be logged as trouble.
  EXPECT_TRUE(log.Lines().empty()) << Describe(log);
  for (int i = 0; i <= lastAck; ++i) {
    // INT_MIN is not a value that expected gives here, so a lost key cannot look like a stored
    // one.
    ASSERT_EQ(store->GetInt("key" + std::to_string(i), INT_MIN), expected(i)) << "acknowledged write " << i;
  }
  // May be larger than lastAck: the child can be killed after storing a value but before sending
  // its number.
  EXPECT_GE(store->GetInt("last", -1), lastAck);
}

// ---------------------------------------------------------------------------------------------------------
// The writer thread: the game's store. Reads and writes never wait for the disk; commits follow.

TEST(StoreWriter, ReadsSeeEveryChangeAtOnceAndAnOrderlyExitCommitsThemAll) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  eng::Log log;
  log.SetEcho(false);
  eng::SqliteStore::Open(file, log)->SetInt("levelNow", 4);  // from an earlier run
  {
    eng::StoreWriter store(file, log);
    EXPECT_EQ(store.GetInt("levelNow", 1), 4);
    EXPECT_FALSE(store.HasKey("valueCoin"));
    for (int i = 0; i < 500; ++i) {
      store.SetInt("valueCoin", i);
      store.SetInt("key" + std::to_string(i % 7), i);
      // Checked in each round, while commits may still be under way, so the answer must not depend
      // on how far the writer has got.
      ASSERT_EQ(store.GetInt("valueCoin", -1), i);
    }
    EXPECT_TRUE(store.HasKey("key6"));
    // 500 rounds of two calls each. Repeated writes to the same key count separately.
    EXPECT_EQ(store.ChangesMade(), 1000u);
  }  // no Flush: the destructor drains
  auto reopened = eng::SqliteStore::Open(file, log);
  EXPECT_EQ(reopened->GetInt("valueCoin", -1), 499);
  EXPECT_EQ(reopened->GetInt("levelNow", 1), 4);
  // The formula gives the last i below 500 whose remainder by 7 is k. For k = 2 it is 499 - 497 %
  // 7 = 499; for k = 3 it is 499 - 496 % 7 = 499 - 6 = 493.
  for (int k = 0; k < 7; ++k) EXPECT_EQ(reopened->GetInt("key" + std::to_string(k), -1), 499 - (499 - k) % 7);
  EXPECT_TRUE(log.Lines().empty()) << Describe(log);
}

// A file locked past the busy timeout: the game goes on from memory, the trouble is logged once on
// the game's thread, and the writer saves everything once the lock goes, without another change.
TEST(StoreWriter, LockedFileIsRetriedUntilTheChangesAreIn) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  eng::Log log;
  log.SetEcho(false);
  eng::StoreWriter store(file, log, {.busyTimeoutMs = 20});
  store.SetInt("valueCoin", 5);
  store.Flush();
  EXPECT_EQ(store.ChangesCommitted(), 1u);

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("valueCoin", 6);
  store.SetInt("levelNow", 2);
  // Flush returns although the file is locked, and the count below stays at 1. Its return is
  // therefore no proof of a commit; ChangesCommitted is.
  store.Flush();
  EXPECT_EQ(store.GetInt("valueCoin", 0), 6);
  EXPECT_EQ(store.ChangesCommitted(), 1u);
  store.SetInt("valueCoin", 7);
  store.Flush();
  // Two flushes met the lock, yet the file is named in one line only.
  EXPECT_EQ(CountLinesContaining(log, file.string()), 1) << Describe(log);

  ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);
  // The retry happens on the writer's own time, so the test polls for it. The deadline turns a
  // writer that never recovers into a failed comparison and not an endless wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (store.ChangesCommitted() < store.ChangesMade() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(store.ChangesCommitted(), store.ChangesMade());
  eng::Log quiet;
  quiet.SetEcho(false);
  auto reopened = eng::SqliteStore::Open(file, quiet);
  EXPECT_EQ(reopened->GetInt("valueCoin", 0), 7);
  EXPECT_EQ(reopened->GetInt("levelNow", 1), 2);
}

// kill -9 in the middle of a stream of changes: every change the writer reported committed is in
// the file, and the file holds the settings exactly as they stood after one of the changes (the
// ones after it are missing whole, nothing is half there).
TEST(StoreWriter, SigkillKeepsEveryCommittedChangeAndAConsistentFile) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  // With a pause of 200 microseconds after each write, the full stream takes at least 0.8 seconds,
  // which leaves time for the kill to land in the middle.
  constexpr int kWrites = 4000;
  constexpr int kKillAfter = 60;
  auto expected = [](int i) { return i * 7919 - 500000; };

  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  ChildGuard child;
  child.pid = fork();
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    close(acks[0]);
    eng::Log log;
    log.SetEcho(false);
    eng::StoreWriter store(file, log);
    int acked = -1;
    for (int i = 0; i < kWrites; ++i) {
      store.SetInt("key" + std::to_string(i), expected(i));
      store.SetInt("last", i);
      // Tell the parent how far the commits have got (two changes per write).
      const int done = static_cast<int>(store.ChangesCommitted() / 2) - 1;
      if (done > acked) {
        acked = done;
        if (write(acks[1], &acked, sizeof acked) != sizeof acked) _exit(3);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (;;) pause();
  }
  close(acks[1]);

  int lastAck = -1;
  int received = 0;
  for (int i; read(acks[0], &i, sizeof i) == sizeof i;) {
    // Numbers may be skipped, because several writes can be committed between two looks at the
    // counter. They must still rise.
    EXPECT_GT(i, lastAck);
    lastAck = i;
    if (++received == kKillAfter) kill(child.pid, SIGKILL);
  }
  close(acks[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
  child.pid = -1;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  ASSERT_GE(received, kKillAfter);

  eng::Log log;
  log.SetEcho(false);
  auto store = eng::SqliteStore::Open(file, log);
  ASSERT_EQ(AsSqlite(*store).backing(), eng::SqliteStore::Backing::File) << Describe(log);
  EXPECT_TRUE(log.Lines().empty()) << Describe(log);
  const int last = store->GetInt("last", -1);
  // The file may be ahead of the last report: changes can be committed after the child last looked
  // at the counter.
  ASSERT_GE(last, lastAck);
  for (int i = 0; i <= last; ++i)
    ASSERT_EQ(store->GetInt("key" + std::to_string(i), INT_MIN), expected(i)) << "committed write " << i;
  // Starts at last + 2 because key last + 1 is set just before last is updated, so a kill between
  // the two may leave that key alone. With last = 50, key51 may exist but key52 may not.
  for (int i = last + 2; i < kWrites; ++i)
    ASSERT_FALSE(store->HasKey("key" + std::to_string(i)))
        << "write " << i << " is there without write " << last + 1;
}

// ---------------------------------------------------------------------------------------------------------
// Damaged and foreign files: set aside with their bytes, never deleted; the game starts from defaults.

// A real settings file with enough entries to span several pages, closed cleanly.
std::string MakeRealStoreBytes(const fs::path& scratch) {
  eng::Log log;
  log.SetEcho(false);
  {
    // The store must be closed before the file is read. Until then entries may exist only in the
    // -wal file; closing the last connection moves them into the main file.
    auto store = eng::SqliteStore::Open(scratch, log);
    for (int i = 0; i < 400; ++i) store->SetInt("entry_with_a_longish_name_" + std::to_string(i), i);
  }
  return ReadBytes(scratch);
}

TEST(StoreSqlite, DamagedOrForeignFileIsSetAsideAndStoreStartsFresh) {
  TempDir scratchDir;
  const std::string real = MakeRealStoreBytes(scratchDir / "real.db");
  // Makes sure that the range damaged below lies well inside the file.
  ASSERT_GT(real.size(), 4u * 4096u);

  std::string damagedPages = real;
  // Overwrites bytes 4112 to 12287, counting from 0. The first 4096 bytes stay intact, so the file
  // still begins like a real database and the damage shows only further in.
  for (std::size_t i = 4096 + 16; i < 3 * 4096; ++i) damagedPages[i] = static_cast<char>(0xA5);
  // The SQLite header is 100 bytes long. Keeping just that part gives a file that a check of the
  // header alone would accept.
  std::string headerThenGarbage = real.substr(0, 100) + RandomBytes(8192, 7);

  // A SQLite file with a 'settings' table of another shape (some other program's file).
  const fs::path foreignFile = scratchDir / "foreign.db";
  RawExec(foreignFile, "CREATE TABLE settings(name TEXT, amount TEXT); INSERT INTO settings VALUES('a','b')");
  const std::string foreign = ReadBytes(foreignFile);

  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"random bytes", RandomBytes(5000, 1)},
      {"a text file", "valueCoin=100\nlevelNow=3\n"},
      {"damaged pages of a real store", damagedPages},
      {"a real header followed by garbage", headerThenGarbage},
      {"another program's database", foreign},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "settings.db";
    WriteBytes(file, c.bytes);
    eng::Log log;
    log.SetEcho(false);
    {
      auto store = eng::SqliteStore::Open(file, log);
      // Being backed by a file shows that a new database was made under the old name and that the
      // store did not merely retreat to memory.
      EXPECT_EQ(AsSqlite(*store).backing(), eng::SqliteStore::Backing::File) << Describe(log);
      EXPECT_EQ(store->GetInt("levelNow", 1), 1);
      EXPECT_FALSE(store->HasKey("entry_with_a_longish_name_5"));
      store->SetInt("levelNow", 2);
    }
    const std::vector<fs::path> aside = AsideFiles(file);
    // Must hold before aside[0] is used.
    ASSERT_EQ(aside.size(), 1u) << Describe(log);
    EXPECT_TRUE(ReadBytes(aside[0]) == c.bytes) << "the set-aside file lost its bytes";
    ASSERT_EQ(log.Lines().size(), 1u) << Describe(log);
    EXPECT_EQ(CountLinesContaining(log, aside[0].string()), 1) << Describe(log);

    // The second start has its own log: the replacement must open as a healthy store, with nothing
    // set aside or reported again.
    eng::Log again;
    again.SetEcho(false);
    EXPECT_EQ(eng::SqliteStore::Open(file, again)->GetInt("levelNow", 1), 2);
    EXPECT_TRUE(again.Lines().empty()) << Describe(again);
  }
}

// Setting aside twice in the same second keeps both earlier files.
TEST(StoreSqlite, RepeatedSetAsideNeverOverwritesAnEarlierOne) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  eng::Log log;
  log.SetEcho(false);
  const std::string first = RandomBytes(3000, 11);
  const std::string second = RandomBytes(3000, 12);
  WriteBytes(file, first);
  // The returned store is dropped at once, so the file is closed again before the next lines
  // overwrite it.
  eng::SqliteStore::Open(file, log);
  WriteBytes(file, second);  // replaces the fresh store made in its place
  // These side files would belong to the store just replaced, and SQLite could apply their
  // contents to the new bytes. Removing one that does not exist is not an error.
  fs::remove(file.string() + "-wal");
  fs::remove(file.string() + "-shm");
  eng::SqliteStore::Open(file, log);

  std::vector<std::string> asideBytes;
  for (const fs::path& p : AsideFiles(file)) asideBytes.push_back(ReadBytes(p));
  ASSERT_EQ(asideBytes.size(), 2u) << Describe(log);
  // Searches for the contents and does not rely on which of the two names holds which file.
  EXPECT_NE(std::find(asideBytes.begin(), asideBytes.end(), first), asideBytes.end());
  EXPECT_NE(std::find(asideBytes.begin(), asideBytes.end(), second), asideBytes.end());
}

TEST(StoreSqlite, FolderInPlaceOfTheFileIsSetAside) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  // The folder has contents, so getting it out of the way must keep the whole tree, as the check
  // of keep.txt confirms.
  fs::create_directories(file / "inside");
  WriteBytes(file / "inside" / "keep.txt", "keep me");
  eng::Log log;
  log.SetEcho(false);
  auto store = eng::SqliteStore::Open(file, log);
  EXPECT_EQ(AsSqlite(*store).backing(), eng::SqliteStore::Backing::File) << Describe(log);
  store->SetInt("levelNow", 9);
  const std::vector<fs::path> aside = AsideFiles(file);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0] / "inside" / "keep.txt"), "keep me");
  EXPECT_EQ(CountLinesContaining(log, aside[0].string()), 1) << Describe(log);
}

// A zero-byte file (a crash while the very first store was made) is a valid empty database.
TEST(StoreSqlite, EmptyFileIsUsedAsIs) {
  TempDir dir;
  const fs::path file = dir / "settings.db";
  WriteBytes(file, "");
  eng::Log log;
  log.SetEcho(false);
  auto store = eng::SqliteStore::Open(file, log);
  store->SetInt("valueCoin", 3);
  EXPECT_EQ(AsSqlite(*store).backing(), eng::SqliteStore::Backing::File);
  EXPECT_TRUE(AsideFiles(file).empty());
  EXPECT_TRUE(log.Lines().empty()) << Describe(log);
}

// ---------------------------------------------------------------------------------------------------------
// Read-only places: the store works in memory, says so once, and leaves the file alone.

TEST(StoreSqlite, ReadOnlyPlacesKeepWorkingInMemory) {
  // In the second case the file itself may be written by others and only the folder forbids it:
  // SQLite needs to create its side files next to the database. The third case is the reverse. The
  // file permissions of the first case are not used, as there is no file.
  const struct {
    const char* name;
    bool withFile;
    fs::perms folderPerms;
    fs::perms filePerms;
  } cases[] = {
      {"read-only folder, no file yet", false, fs::perms(0555), fs::perms(0644)},
      {"read-only folder with a store", true, fs::perms(0555), fs::perms(0666)},
      {"read-only file in a writable folder", true, fs::perms(0777), fs::perms(0444)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // mkdtemp creates the folder for its owner alone. The unprivileged child must be able to enter
    // it, or it would fail for another reason than the one tested.
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path file = dir / "settings.db";
    if (c.withFile) {
      eng::Log log;
      log.SetEcho(false);
      auto store = eng::SqliteStore::Open(file, log);
      store->SetInt("valueCoin", 40);
      store->SetInt("levelNow", 6);
    }
    const std::string before = c.withFile ? ReadBytes(file) : "";
    if (c.withFile) fs::permissions(file, c.filePerms);
    // Comes last, because the store above could only be created while the folder was still
    // writable.
    fs::permissions(dir.path(), c.folderPerms);

    const std::string result = RunUnprivileged([&]() -> std::string {
      const bool folderReadOnly = c.folderPerms == fs::perms(0555);
      bool writable = access(file.c_str(), W_OK) == 0;
      if (folderReadOnly) {
        // For a folder the test tries to create a file for real, since write access to the
        // database says nothing about the folder around it.
        const int fd = open((dir / "probe").c_str(), O_CREAT | O_WRONLY, 0644);
        writable = fd >= 0;
        if (fd >= 0) close(fd);
      }
      if (writable) return "SKIP: file permissions are not enforced here";
      eng::Log log;
      log.SetEcho(false);
      auto store = eng::SqliteStore::Open(file, log);
      // Failures are gathered as text because expectations that fail in the child would be lost
      // with its process.
      std::string failures;
      if (AsSqlite(*store).backing() != eng::SqliteStore::Backing::Memory) failures += " not in memory;";
      // Without a file, the expected numbers are the defaults passed to GetInt: 0 coins and level
      // 1.
      const int coins = c.withFile ? 40 : 0;
      if (store->GetInt("valueCoin", 0) != coins) failures += " stored coins not read;";
      if (store->GetInt("levelNow", 1) != (c.withFile ? 6 : 1)) failures += " stored level not read;";
      for (int i = 1; i <= 3; ++i) store->SetInt("valueCoin", coins + i);
      if (store->GetInt("valueCoin", 0) != coins + 3) failures += " write not kept in memory;";
      if (!store->HasKey("valueCoin")) failures += " HasKey lost the write;";
      // Three writes could not reach the file, yet the log must hold a single line for the whole
      // life of the store.
      if (log.Lines().size() != 1 || CountLinesContaining(log, file.string()) != 1) {
        failures += " expected one log line naming the file, got:" + Describe(log);
      }
      return failures;
    });
    // Opens the folder again before anything can leave the test.
    fs::permissions(dir.path(), fs::perms(0755));
    if (result.starts_with("SKIP")) GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
    EXPECT_TRUE(AsideFiles(file).empty());
    if (c.withFile) {
      // Compared with the bytes read before the permissions changed, so even a harmless rewrite by
      // the store would be noticed.
      EXPECT_TRUE(ReadBytes(file) == before) << "the read-only file was changed";
    }
  }
}

// ---------------------------------------------------------------------------------------------------------
// Save folder paths

TEST(StorePaths, EnsureDirectoryCreatesNestedFoldersOnce) {
  TempDir dir;
  const fs::path nested = dir.path() / "one" / "two" / "three";
  // std::nullopt means success; otherwise the result holds the error text.
  EXPECT_EQ(eng::EnsureDirectory(nested), std::nullopt);
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_EQ(eng::EnsureDirectory(nested), std::nullopt);  // already there
}

TEST(StorePaths, EnsureDirectoryNamesTheFolderItCannotMake) {
  TempDir dir;
  WriteBytes(dir / "file", "x");
  // A plain file stands in the way in both cases, first as the target itself and then as the
  // parent of the target.
  const fs::path cases[] = {dir / "file", dir.path() / "file" / "below"};
  for (const fs::path& target : cases) {
    const std::optional<std::string> error = eng::EnsureDirectory(target);
    ASSERT_TRUE(error.has_value()) << target;
    EXPECT_NE(error->find(target.string()), std::string::npos) << *error;
  }
  // An empty path names no folder and must come back as an error, not as success with nothing
  // done.
  EXPECT_TRUE(eng::EnsureDirectory("").has_value());
}

TEST(StorePaths, DefaultSaveDirFollowsTheUserDataFolder) {
  TempDir dir;
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  const fs::path save = eng::DefaultSaveDir();
  // The environment is restored before the checks, so a failing one cannot affect later tests. A
  // variable that was not set is removed again, because an empty value is not the same as none.
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_TRUE(save.is_absolute()) << save;
  // Searching backwards from position 0 can match only at the start, so this tests that the path
  // begins with the temporary folder.
  EXPECT_EQ(save.string().rfind(dir.path().string(), 0), 0u) << save;
  EXPECT_NE(save.string().find("SnakeBelt"), std::string::npos) << save;
  // A path that ends in a separator has an empty file name.
  EXPECT_TRUE(save.has_filename()) << "no trailing separator: " << save;
  // The folder is created below the temporary one and so is removed along with it.
  EXPECT_EQ(eng::EnsureDirectory(save), std::nullopt);
}

}  // namespace
