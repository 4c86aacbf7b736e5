// The engine saves' figures, from one run on a generated save of 5 MB in each engine's style:
// opening it against a bare libyaml event parse of the same bytes (goal: at most 3x), the
// health check (the open and every rule) against opening it (goal: at most 2x), a store
// edit's splice against a copy of the file's bytes (goal: at most 2x), and the peak memory of
// opening and editing against the file's size (goal: below 4x); then the same through the
// savegame interface on a file in a temporary folder: opening it to the main menu's needs (the
// file read, parsed, the bases listed) against the bare parse; the write check a save makes
// (its new bytes read back and held to the save as read, timed alone and shown beside an
// open); the save's write, timed alone (the file compared with what was read, a temporary
// file, fsync, rename, the folder's fsync, the lock taken again), against copying the file to
// a new one made durable (goal: at most 2x); a whole store save beside its check and its write;
// and the peak memory of both. Printed, never asserted.
//   vantor-engine-bench
// Built for Windows too (vantor-engine-bench.exe, `make windows-bench` runs it under wine),
// where the two peaks are measured in a fresh process of this program (--child) instead of a
// fork.

#ifdef _WIN32
#include "winapi/windows.hpp"
// psapi.h needs the types of windows.h before it.
#include <psapi.h>
#else
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <yaml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_edits.hpp"
#include "engine/engine_health.hpp"
#include "engine/engine_ids.hpp"
#include "engine/engine_savegame.hpp"
#include "engine/engine_soldiers.hpp"
#include "engine_sample.hpp"
#include "savefolder/backup_guard.hpp"
#include "savefolder/file_system.hpp"
#include "savefolder/save_folder.hpp"
#include "savefolder/whole_file.hpp"
#include "soldiers/soldier_edits.hpp"
#include "support/engine_save_writer.hpp"
#include "support/game_folder.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using vantor::test::EngineStyle;

constexpr int kRuns = 7;
volatile char sink = 0;  // a byte of every copy read, so that no copy is optimised away

// The fastest of kRuns runs, in milliseconds.
double fastest(const std::function<void()>& run) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const Clock::time_point start = Clock::now();
        run();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

double cpuMilliseconds() {
#ifdef _WIN32
    // User and kernel time of the process, in steps of 100 ns.
    FILETIME created{}, ended{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 1e4;
#else
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
#endif
}

// Every event of the stream, nothing kept: the least any reader built on libyaml can do.
std::size_t bareParse(const std::string& bytes) {
    yaml_parser_t parser;
    yaml_parser_initialize(&parser);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(bytes.data()),
                                 bytes.size());
    std::size_t events = 0;
    yaml_event_t event;
    while (yaml_parser_parse(&parser, &event) != 0) {
        const bool end = event.type == YAML_STREAM_END_EVENT;
        yaml_event_delete(&event);
        ++events;
        if (end) break;
    }
    yaml_parser_delete(&parser);
    return events;
}

std::vector<std::pair<std::string, std::int64_t>> storeChange() {
    return {{"STR_GAUSS_RIFLE", 12}, {"STR_ZRBITE", 99}, {"STR_GAS_CANNON", 0}};
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::filesystem::path& path) {
    std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(path)), '\0');
    std::ifstream(path, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The resident size of this process and its peak so far, in bytes.
struct Resident {
    double now = 0;
    double peak = 0;
};

#ifdef _WIN32
// The working set, as Windows counts it (under wine, the process's resident pages).
Resident resident() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) == 0) std::abort();
    return {static_cast<double>(counters.WorkingSetSize),
            static_cast<double>(counters.PeakWorkingSetSize)};
}

// A fresh process has no peak to reset; the peak of its start stays below what an open of
// 5 MB adds.
void resetPeak() {}
#else
double statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return static_cast<double>(std::stol(line.substr(std::string(field).size()))) * 1024.0;
    }
    return -1;
}

Resident resident() {
    return {statusBytes("VmRSS:"), statusBytes("VmHWM:")};
}

// The peak resident size set back to the size now (clear_refs), so that the fork's child
// measures its own.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
#endif

// A fork's child has the parent's heap: every large block from fresh pages, and the free ones
// given back, since what the parent left free would otherwise hide the open's own memory. A
// fresh process (Windows) has nothing to give back.
void giveBackFreeMemory() {
#ifndef _WIN32
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    malloc_trim(0);
#endif
}

// The peak over `base` against `size`, as the exit status of a child: in tenths, up to 25.5x.
int inTenths(double peak, double base, std::size_t size) {
    const double tenths = 10.0 * (peak - base) / static_cast<double>(size);
    return static_cast<int>(std::clamp(tenths, 0.0, 255.0));
}

// Opens and edits the save's bytes: the peak over the resident size once the file is in
// memory, against its size, in tenths.
int openPeakTenths(std::string copy) {
    giveBackFreeMemory();
    resetPeak();
    const std::size_t size = copy.size();
    const double base = resident().now - static_cast<double>(size);
    vantor::EngineSaveOpen open = vantor::EngineSave::open(std::move(copy));
    const std::string written =
        vantor::applySplices(open.save->bytes(), *vantor::storeEdit(*open.save, 0, storeChange()));
    sink = written[written.size() / 2];
    return inTenths(resident().peak, base, size);
}

std::unique_ptr<vantor::Savegame> openThrough(vantor::SaveFolder& folder) {
    vantor::EngineSavegameOpen opened = vantor::openEngineSavegame(folder, "bench.sav");
    if (!opened.savegame) std::abort();
    return std::move(opened.savegame);
}

// Opens the save through the interface, lists its bases and saves a store change: the peak
// over the resident size before the open, against the file's size, in tenths.
int interfacePeakTenths(const std::filesystem::path& folderPath, std::size_t size) {
    vantor::SaveFolder folder(folderPath);
    giveBackFreeMemory();
    resetPeak();
    const double base = resident().now;
    std::unique_ptr<vantor::Savegame> savegame = openThrough(folder);
    (void)savegame->openBases();
    const vantor::StoreQuantities shown = savegame->store(1);
    vantor::StoreQuantities edited = shown;
    edited[0] += 1;
    if (!savegame->writeStore(1, shown, edited)) std::abort();
    return inTenths(resident().peak, base, size);
}

#ifdef _WIN32
// A child's ratio in tenths comes back as this plus the tenths, apart from the codes of a
// child that aborted or failed to start.
constexpr DWORD kChildTenths = 1000;
#endif

// `measure` in a process of its own, so that the peak is its own; the ratio it returns in
// tenths, or -1 when the child failed. On POSIX a fork runs it; on Windows this program runs
// again in `folder` with --child and `childArguments` (plain words: the child finds its files
// in its working folder), and main() calls the same measure.
double inChild([[maybe_unused]] const std::function<int()>& measure,
               [[maybe_unused]] const std::filesystem::path& folder,
               [[maybe_unused]] const std::string& childArguments) {
#ifdef _WIN32
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    std::wstring line =
        L"\"" + self + L"\" --child " + std::wstring(childArguments.begin(), childArguments.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(self.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder.c_str(), &startup, &process) == 0)
        return -1.0;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    const bool ended = GetExitCodeProcess(process.hProcess, &status) != 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended && status >= kChildTenths && status <= kChildTenths + 255
               ? (status - kChildTenths) / 10.0
               : -1.0;
#else
    const pid_t child = fork();
    if (child == 0) std::_Exit(measure());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) / 10.0 : -1.0;
#endif
}

// The fastest of kRuns runs of `run`, each after `prepare`, which is not timed.
double fastestAfter(const std::function<void()>& prepare, const std::function<void()>& run) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        prepare();
        const Clock::time_point start = Clock::now();
        run();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

// The reference of a save: the file's bytes to a new file in the same folder, made durable: the
// file flushed, then its folder, since a new file's name is only kept once its folder is (the
// save flushes its folder after the rename too).
void copyDurably(const std::filesystem::path& folder, const std::string& bytes) {
    namespace files = vantor::files;
    const int at = files::openFolderAt(folder);
    const int fd = files::openFile(at, "copy.tmp", files::Access::write, true);
    if (at < 0 || fd < 0 ||
        files::writeAt(fd, bytes.data(), bytes.size(), 0) !=
            static_cast<std::int64_t>(bytes.size()) ||
        files::flushFile(fd) != 0 || files::flushFolder(at) != 0 || files::closeFile(fd) != 0 ||
        files::removeFile(at, "copy.tmp") != 0) {
        std::abort();
    }
    files::closeFile(at);
}

// The CPU milliseconds of the automatic pass through the interface as the soldier editor makes
// it: every place read and maximised, then the one flush, which backs the save up and writes
// it. The screen's share is vantor-bench's.
double interfacePassCpu(const std::filesystem::path& folderPath, const std::string& bytes) {
    writeFile(folderPath / "bench.sav", bytes);
    std::filesystem::remove_all(folderPath / "VANTOR.BAK");
    vantor::SaveFolder folder(folderPath);
    vantor::BackupGuard guard;
    folder.setWriteGuard(&guard);
    std::unique_ptr<vantor::Savegame> savegame = openThrough(folder);
    savegame->openSoldiers();
    const double start = cpuMilliseconds();
    for (int index = 0;; ++index) {
        const vantor::SoldierSlot slot = savegame->soldierAt(index);
        if (slot.kind == vantor::SoldierSlot::Kind::end) break;
        if (!savegame->changeSoldier(index, slot.soldier,
                                     vantor::maximiseEdit(vantor::EditValues{})))
            std::abort();
    }
    if (!savegame->makeDurable()) std::abort();
    const double cpu = cpuMilliseconds() - start;
    savegame->endEditing();
    return cpu;
}

// The figures through the savegame interface, on the save written to a temporary folder.
void interfaceFigures(const std::string& bytes, double bare) {
    const std::filesystem::path folderPath =
        vantor::test::freshTemporaryFolder("vantor-engine-bench-");
    writeFile(folderPath / "bench.sav", bytes);
    vantor::SaveFolder folder(folderPath);
    const double open = fastest([&] {
        std::unique_ptr<vantor::Savegame> savegame = openThrough(folder);
        if (savegame->openBases().empty()) std::abort();
    });
    std::unique_ptr<vantor::Savegame> savegame = openThrough(folder);
    vantor::StoreQuantities shown{};
    vantor::StoreQuantities edited{};
    // Each run saves a new count; the store is read before it, untimed. A save reads its new
    // bytes back before it writes them (a parse of the whole file, which the next read then
    // uses): the goal holds what it does beside that check to the durable copy.
    const double save = fastestAfter(
        [&] {
            shown = savegame->store(1);
            edited = shown;
            edited[0] = (edited[0] + 1) % 100;
        },
        [&] {
            if (!savegame->writeStore(1, shown, edited)) std::abort();
        });
    const double copy = fastest([&] { copyDurably(folderPath, bytes); });
    // The check alone: a store edit's new text read back and held to the save as read.
    const vantor::EngineSaveOpen read = vantor::EngineSave::open(bytes);
    const double check = fastest([&] {
        if (!vantor::engineEditedSave(*read.save, *vantor::storeEdit(*read.save, 0, storeChange())))
            std::abort();
    });
    std::printf("  %-32s %8.2fms %8.2fms %7.2fx %5s\n", "interface open vs bare parse", open, bare,
                open / bare, "3x");
    std::printf("  %-32s %8.2fms %8.2fms %7.2fx %5s\n", "write check vs interface open", check,
                open, check / open, "-");
    // The open save holds its lock until it is closed: the child's open would find it taken,
    // and the save's write alone below takes it as the save does.
    savegame.reset();
    // What a save does beside its check, timed alone: the file compared with what was read,
    // the new bytes to a temporary file made durable, the rename, the folder made durable,
    // the editor's lock let go and taken again; each run writes the other of the two texts.
    vantor::SaveLock lock;
    lock.take(folder, "bench.sav");
    std::string current = readFile(folderPath / "bench.sav");
    // The save holds the last store save's text; the other is the save as generated.
    std::string next = bytes;
    const double write = fastest([&] {
        vantor::FileStamp stamp;
        if (!vantor::replaceWholeFile(folder, "bench.sav", current, next, &stamp, &lock))
            std::abort();
        std::swap(current, next);
    });
    lock.release();
    std::printf("  %-32s %8.2fms %8.2fms %7.2fx %5s\n", "save's write vs durable copy", write, copy,
                write / copy, "2x");
    std::printf("  %-32s %8.2fms %8.2fms %7.2fx %5s\n", "save vs its check and write", save,
                check + write, save / (check + write), "-");
    const double peak = inChild([&] { return interfacePeakTenths(folderPath, bytes.size()); },
                                folderPath, "interface-peak " + std::to_string(bytes.size()));
    std::printf("  %-32s %10s %10s %7.1fx %5s\n", "interface peak vs file size", "", "", peak,
                "<4x");
#ifdef _WIN32
    // Under wine a process's time comes in ticks of 10 ms (the kernel's clock ticks): the
    // fastest pass would be a multiple of them, so the figure is the mean of many.
    constexpr int kPasses = 21;
    double pass = 0;
    for (int i = 0; i < kPasses; ++i) pass += interfacePassCpu(folderPath, bytes) / kPasses;
    const char* of = "mean of 21";
#else
    double pass = 1e300;
    for (int i = 0; i < kRuns; ++i) pass = std::min(pass, interfacePassCpu(folderPath, bytes));
    const char* of = "fastest of 7";
#endif
    std::printf("  %-32s %8.2fms CPU, %.4fms per soldier, %s\n", "interface pass, 250 soldiers",
                pass, pass / 250, of);
    std::filesystem::remove_all(folderPath);
}

// The automatic pass over every soldier of a save as the soldier editor makes it: each
// soldier's values read and maximised, the splices of all made and applied to the bytes.
// Showing the file as it is then takes one more open of the new bytes, once per pass.
void automaticPass(const vantor::EngineSave& save) {
    const std::string written =
        vantor::applySplices(save.bytes(), vantor::bench::automaticPassSplices(save));
    sink = written[written.size() / 2];
}

// The peak memory of opening and editing `bytes`, against their size, in a process of its own
// (which reads them from a file on Windows).
double openPeak(const std::string& bytes) {
    const std::filesystem::path folder = vantor::test::freshTemporaryFolder("vantor-engine-bench-");
    writeFile(folder / "peak.sav", bytes);
    const double peak = inChild([&] { return openPeakTenths(bytes); }, folder, "open-peak");
    std::filesystem::remove_all(folder);
    return peak;
}

// This program run again by inChild() on Windows, in the folder of its files: `open-peak` (the
// save peak.sav) or `interface-peak SIZE` (the save bench.sav of SIZE bytes).
#ifdef _WIN32
int child(const std::string& measure, const char* size) {
    const std::filesystem::path here = std::filesystem::current_path();
    if (measure == "open-peak")
        return static_cast<int>(kChildTenths) + openPeakTenths(readFile(here / "peak.sav"));
    if (measure == "interface-peak" && size != nullptr)
        return static_cast<int>(kChildTenths) + interfacePeakTenths(here, std::stoul(size));
    return 2;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    if (argc >= 3 && std::string(argv[1]) == "--child")
        return child(argv[2], argc > 3 ? argv[3] : nullptr);
#else
    (void)argc;
    (void)argv;
#endif
    std::printf("%-34s %10s %10s %8s %6s\n", "engine save (5 MB)", "measured", "reference", "ratio",
                "goal");
    for (EngineStyle style : {EngineStyle::classic, EngineStyle::extended}) {
        const std::string bytes = vantor::bench::engineSampleSave(style);
        const char* name = style == EngineStyle::classic ? "classic" : "extended";
        std::size_t events = 0;
        const double bare = fastest([&] { events = bareParse(bytes); });
        const double open = fastest([&] {
            vantor::EngineSaveOpen opened = vantor::EngineSave::open(bytes);
            if (!opened.save) std::abort();
        });
        // The health check as --check makes it: the open and every rule over the save.
        std::size_t findings = 0;
        const double check = fastest([&] {
            vantor::EngineSaveOpen opened = vantor::EngineSave::open(bytes);
            if (!opened.save) std::abort();
            findings = vantor::engineSaveFindings(*opened.save).size();
        });
        vantor::EngineSaveOpen opened = vantor::EngineSave::open(bytes);
        const double copy = fastest([&] {
            const std::string copied = bytes;
            sink = copied[copied.size() / 2];
        });
        const double edit = fastest([&] {
            const std::string written = vantor::applySplices(
                opened.save->bytes(), *vantor::storeEdit(*opened.save, 0, storeChange()));
            sink = written[written.size() / 2];
        });
        std::printf("%s: %zu bytes, %zu events\n", name, bytes.size(), events);
        std::printf("  %-32s %8.2fms %8.2fms %7.2fx %5s\n", "open vs bare libyaml parse", open,
                    bare, open / bare, "3x");
        std::printf("  %-32s %8.2fms %8.2fms %7.2fx %5s\n", "health check vs open", check, open,
                    check / open, "2x");
        std::printf("  %-32s %8zu\n", "health check's findings", findings);
        std::printf("  %-32s %8.2fms %8.2fms %7.2fx %5s\n", "store edit vs copying the bytes", edit,
                    copy, edit / copy, "2x");
        std::printf("  %-32s %10s %10s %7.1fx %5s\n", "peak memory vs file size", "", "",
                    openPeak(bytes), "<4x");
        interfaceFigures(bytes, bare);
        // The splices of a pass over all soldiers alone; the pass through the program, with
        // its one write of the file, beside the DOS pass is vantor-bench's "automatic pass,
        // engine save" figure.
        const double soldiers =
            static_cast<double>(vantor::engineSoldierPlaces(*opened.save).size());
        const double pass = fastest([&] { automaticPass(*opened.save); });
        std::printf("  %-32s %8.3fms\n", "pass's splices, per soldier", pass / soldiers);
    }
    return 0;
}
