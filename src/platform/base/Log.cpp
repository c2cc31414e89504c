/*
 * Each log call finds the LogState of the calling thread's engine context and writes through its
 * logger to an in-memory record, the console and, once one is open, a file. Copied states share
 * sinks and logger until OpenFile gives one of them a logger of its own. Logging loads the logger
 * atomically and never takes the state's mutex, which guards the file pointer. Observers are
 * called by the in-memory sink under that sink's own lock.
 */
#include "platform/base/Log.h"

#include <cxxabi.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "platform/base/EngineContext.h"

namespace platform::log {
namespace {

constexpr std::size_t kMaxCaptured = 100000;

class MemorySink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<Line> Snapshot() {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }
  std::uint64_t AddObserver(std::function<void(const Line&)> observer) {
    std::lock_guard lock(mutex_);
    // The replay and the registration share one hold of the lock, so sink_it_ can't run between
    // them.
    for (const Line& line : lines_) observer(line);
    observers_.emplace_back(++lastToken_, std::move(observer));
    return lastToken_;
  }
  void RemoveObserver(std::uint64_t token) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [token](const auto& entry) { return entry.first == token; });
  }

 protected:
  // base_sink calls this with mutex_ already held, so it takes no lock itself; locking that
  // non-recursive mutex again would deadlock.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    Level level = msg.level >= spdlog::level::err ? Level::Error
                  : msg.level == spdlog::level::warn ? Level::Warning
                                                     : Level::Info;
    lines_.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
    for (const auto& [token, observer] : observers_) observer(lines_.back());
    if (lines_.size() > kMaxCaptured) lines_.pop_front();
  }
  void flush_() override {}

 private:
  std::deque<Line> lines_;
  std::vector<std::pair<std::uint64_t, std::function<void(const Line&)>>> observers_;
  std::uint64_t lastToken_ = 0;
};

// The log's sinks are a state of the engine's context: a nested engine writes to the sinks
// of the enclosing one (the same record, console and file) until it opens a file of its own.
struct LogState {
  std::shared_ptr<MemorySink> memory = std::make_shared<MemorySink>();
  std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> file;
  std::shared_ptr<spdlog::logger> logger;
  // Shared, as the console is, by the states copied from this one.
  std::shared_ptr<std::atomic<spdlog::level::level_enum>> consoleLevel =
      std::make_shared<std::atomic<spdlog::level::level_enum>>(spdlog::level::info);
  mutable std::mutex mutex;

  LogState(const LogState& other)
      : memory(other.memory), console(other.console), logger(std::atomic_load(&other.logger)),
        consoleLevel(other.consoleLevel) {
    std::lock_guard lock(other.mutex);
    file = other.file;
  }

  LogState() {
    console->set_pattern("%^[%l]%$ %v");
    logger = std::make_shared<spdlog::logger>("modshelf", spdlog::sinks_init_list{memory, console});
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::warn);
  }
  // Makes a new logger instead of adding a sink to the old one, which copied states may share and
  // other threads may be writing through. The caller holds the mutex, since file is read here.
  void Rebuild() {
    std::vector<spdlog::sink_ptr> sinks{memory, console};
    if (file) sinks.push_back(file);
    auto next = std::make_shared<spdlog::logger>("modshelf", sinks.begin(), sinks.end());
    next->set_level(spdlog::level::info);
    next->flush_on(spdlog::level::warn);
    std::atomic_store(&logger, next);
  }
};

LogState& State() { return EngineContext::OfThisThread().State<LogState>(); }

// The owning pointer keeps the logger alive through the caller's write even if OpenFile swaps in
// another meanwhile.
std::shared_ptr<spdlog::logger> Logger() { return std::atomic_load(&State().logger); }

std::string Demangle(const char* name) {
  int status = 0;
  // The demangled name is allocated with malloc, hence free as the deleter.
  std::unique_ptr<char, decltype(&std::free)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

}  // namespace

// The text is passed as an argument, not as the format string, so braces in it print as they are.
void Info(std::string_view text) { Logger()->info("{}", text); }
void Warning(std::string_view text) { Logger()->warn("{}", text); }
void Error(std::string_view text) { Logger()->error("{}", text); }
void Flush() { Logger()->flush(); }

std::string Describe(std::exception_ptr error) {
  if (!error) return "no error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return Demangle(typeid(e).name()) + ": " + e.what();
  } catch (...) {
    // Reached for thrown values not derived from std::exception: throw 5 gives "int: (no
    // message)".
    const std::type_info* type = abi::__cxa_current_exception_type();
    return (type ? Demangle(type->name()) : std::string("unknown")) + ": (no message)";
  }
}

void Unhandled(std::exception_ptr error) { Error("Unhandled " + Describe(error)); }
void UnhandledCurrent() { Unhandled(std::current_exception()); }

void OpenFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t keptFiles) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  try {
    state.file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, keptFiles);
    state.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
  } catch (const std::exception& e) {
    // A failed open also drops any earlier file. The rebuild comes first so the warning goes
    // through a logger without it; warning under the mutex works because logging doesn't take it.
    state.file.reset();
    state.Rebuild();
    Warning("Cannot open the log file " + file.string() + ": " + e.what());
    return;
  }
  state.Rebuild();
}

void SetConsoleLevel(Level lowest) {
  LogState& state = State();
  *state.consoleLevel = lowest == Level::Info      ? spdlog::level::info
                        : lowest == Level::Warning ? spdlog::level::warn
                                                   : spdlog::level::err;
  // While the console is off only the stored level changes, and SetConsoleEnabled(true) applies it
  // later; setting the sink here would switch it back on.
  if (ConsoleEnabled()) state.console->set_level(state.consoleLevel->load());
}

void SetConsoleEnabled(bool enabled) {
  State().console->set_level(enabled ? State().consoleLevel->load() : spdlog::level::off);
}

bool ConsoleEnabled() { return State().console->level() != spdlog::level::off; }

std::vector<Line> Captured() { return State().memory->Snapshot(); }
void ClearCaptured() { State().memory->Clear(); }
std::uint64_t AddObserver(std::function<void(const Line&)> observer) {
  return State().memory->AddObserver(std::move(observer));
}
void RemoveObserver(std::uint64_t token) { State().memory->RemoveObserver(token); }

bool Contains(std::string_view text) {
  // Searches a copy of the record, so the sink isn't locked meanwhile, but each call copies every
  // captured line.
  for (const Line& line : Captured())
    if (line.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace platform::log
