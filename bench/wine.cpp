#include "wine.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "screens.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace vantor::bench {

namespace {

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / name;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    throw std::runtime_error(name + " is not on PATH (apt-get install wine wine64)");
}

// Starts `argv` with no standard input and its output appended to `log`; its pid.
pid_t start(const std::vector<std::string>& argv, const fs::path& log) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (in < 0 || out < 0) _exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setsid();  // not in the benchmark's terminal: a key typed there reaches no wine process
        ::execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

}  // namespace

fs::path wineLoader() {
    return onPath("wine");
}

WinePrefix::WinePrefix(const fs::path& prefix, const fs::path& log) : log_(log) {
    fs::create_directories(prefix);
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    ::setenv("WINEDEBUG", "-all", 1);
    ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // Persistent (-p): a program started later finds it running, so that no figure holds the
    // start of a server. In the foreground (-f), so that its pid is the one forked here.
    server_ = start({onPath("wineserver").string(), "-f", "-p"}, log);
    try {
        // It is ready once it has made its socket in its own folder, where it then works.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        for (;;) {
            std::error_code error;
            const fs::path folder =
                fs::read_symlink("/proc/" + std::to_string(server_) + "/cwd", error);
            if (!error && fs::exists(folder / "socket")) break;
            int status = 0;
            if (::waitpid(server_, &status, WNOHANG) == server_) {
                server_ = -1;
                throw std::runtime_error("the wine server ended at its start (" + log.string() +
                                         ")");
            }
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("the wine server made no socket within 20 s");
            std::this_thread::sleep_for(10ms);
        }
        // Makes the prefix where it has not been made, and in any case starts wine's own
        // processes of it (services.exe and the others), which the first program started would
        // start otherwise, in the time of its figure.
        const pid_t boot = start({wineLoader().string(), "wineboot", "--init"}, log);
        int status = 0;
        if (::waitpid(boot, &status, 0) != boot || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("wineboot --init failed (" + log.string() + ")");
    } catch (...) {
        stop();  // no server and no wine process is left behind by a failed start
        throw;
    }
}

WinePrefix::~WinePrefix() {
    stop();
}

void WinePrefix::stop() {
    if (server_ <= 0) return;
    // Wine's own processes of the prefix (services.exe, winedevice.exe, ...) would outlive a
    // server ended by a signal; `wineserver -k` ends them and then the server (this prefix's
    // alone: WINEPREFIX is set).
    try {
        const pid_t stop = start({onPath("wineserver").string(), "-k"}, log_);
        ::waitpid(stop, nullptr, 0);
    } catch (const std::exception&) {
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (::waitpid(server_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(server_, SIGKILL);
            ::waitpid(server_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    server_ = -1;
}

double WinePrefix::serverCpuSeconds() const {
    return processCpuSeconds(server_);
}

double processCpuSeconds(pid_t pid) {
    double seconds = 0;
    std::error_code error;
    for (const fs::directory_entry& task :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        seconds += std::strtod(readWhole(task.path() / "schedstat").c_str(), nullptr) / 1e9;
    }
    return seconds;
}

double processSystemSeconds(pid_t pid) {
    // The fields after the name in parentheses, from the state on; stime is the 13th.
    const std::string stat = readWhole("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(stat.substr(end + 1));
    std::string field;
    for (int i = 0; i < 13 && fields >> field; ++i) {
    }
    return std::strtod(field.c_str(), nullptr) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::optional<pid_t> sessionProcess(pid_t session, const std::string& program) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (pid == session) continue;
        // The fields after the name in parentheses: state, parent, process group, session.
        const std::string stat = readWhole(entry.path() / "stat");
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos) continue;
        std::istringstream fields(stat.substr(end + 1));
        std::string state;
        long parent = 0, group = 0, itsSession = 0;
        if (!(fields >> state >> parent >> group >> itsSession) || itsSession != session) continue;
        const std::string command = readWhole(entry.path() / "cmdline");
        const std::string first = command.substr(0, command.find('\0'));
        if (first.size() >= program.size() &&
            first.compare(first.size() - program.size(), program.size(), program) == 0)
            return pid;
    }
    return std::nullopt;
}

std::string processName(pid_t pid) {
    std::string name = readWhole("/proc/" + std::to_string(pid) + "/comm");
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

bool quitUnderWine(PtySession& session, std::string_view quitKeys,
                   std::chrono::milliseconds timeout) {
    session.waitQuiet(60ms);
    session.send(quitKeys);
    if (session.waitFor(screens::closeWindowPrompt, timeout)) session.send(" ");
    return session.waitExit(timeout).has_value();
}

}  // namespace vantor::bench
