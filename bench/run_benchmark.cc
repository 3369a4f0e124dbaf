// Times the converter as a whole process against the floor program, on one
// thread and on every core (--parallel, the target), on workloads that
// bench/run.sh generated:
//   tendon-bench [--wine WINE] [--inspect INSPECTOR] [--browser CHROMIUM SAMPLE_PAGE]
//                CONVERTER FLOOR SCRATCH RUNS WORKLOAD...
// For each workload (a folder SCRATCH/WORKLOAD with model.dbs and shape.txt)
// and each mode (fresh: outputs deleted before each run; rerun: outputs of
// the previous run still there), it makes one warm-up run of each program,
// then RUNS runs of each (more for a short workload), interleaved, and
// prints the medians, the peak memory of each child and the runs taken; on
// a workload the converter reads on one thread, the converter and the
// floors are timed on one processor. With --inspect, it also times the audit of each
// freshly converted workload by tendon-inspect against the converter, and
// the audit that writes the report page (--html), with the page's size.
// With --browser, headless Chromium then takes the first screen of that
// page and of SAMPLE_PAGE (the sample project's report), interleaved, a
// whole browser process each, as an engineer waits for it, and prints the
// page to PDF once.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "format/output_files.h"
#include "reader/source_file.h"
#include "reader/source_reader.h"

#include <sys/resource.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Sample {
  double seconds = 0;
  long peakKilobytes = 0;
};

struct Options {
  std::string wine;
  std::string inspector;
  std::string browser;
  fs::path samplePage;
  std::string converter;
  std::string floor;
  fs::path scratch;
  int runs = 5;
  std::vector<std::string> workloads;
};

// Runs `argv` with the file `inputFile` on standard input; returns its wall
// time, its peak resident memory and, in `output`, what it wrote to standard
// output. The harness writes no file while it times: standard output comes
// through a pipe and the inputs are written once beforehand, since a file
// rewritten just before a run is written out by ext4 when it is closed, and
// the run would wait for that (measured: about 20% on the largest rerun, for
// the converter only, whose input is the one that had bytes).
Sample runChild(const std::vector<std::string>& argv, const fs::path& inputFile,
                std::string* output = nullptr, std::vector<int> accepted = {0},
                bool quiet = false) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(inputFile.c_str(), O_RDONLY);
    dup2(in, 0);
    dup2(pipeEnds[1], 1);
    if (quiet) dup2(open("/dev/null", O_WRONLY), 2);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string written;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    written.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) ||
      std::find(accepted.begin(), accepted.end(), WEXITSTATUS(status)) == accepted.end()) {
    std::cerr << "failed: " << argv.front() << " " << argv.back() << "\n";
    std::exit(1);
  }
  if (output != nullptr) *output = std::move(written);
  Sample sample;
  sample.seconds = std::chrono::duration<double>(end - start).count();
  sample.peakKilobytes = usage.ru_maxrss;
  return sample;
}

std::string windowsPath(const fs::path& path) {
  std::string text = "Z:" + path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long maximum(const std::vector<long>& values) {
  return *std::max_element(values.begin(), values.end());
}

// The runs of a workload: RUNS, or more for a short one, so that each takes
// at least RUNS tenths of a second of the converter's time. A run of a few
// milliseconds is as long as starting a process, and the median of fifteen
// of them moved from 1.12 to 1.79 times the floor between runs of the
// benchmark; hundreds of them hold it within a few hundredths.
int runsFor(int runs, double warmUpSeconds) {
  constexpr double kLeastSecondsPerRun = 0.1;
  constexpr int kMostTimesMore = 50;
  const double wanted = runs * kLeastSecondsPerRun / std::max(warmUpSeconds, 1e-6);
  return std::max(runs, static_cast<int>(std::min(wanted, runs * double{kMostTimesMore})));
}

void deleteOutputs(const fs::path& folder) {
  for (const char* name : kOutputFileNames) fs::remove(folder / fs::u8path(name));
}

bool reportsSuccess(const std::string& output) {
  // 转换完成 in UTF-8 or in GBK.
  return output.find("\xE8\xBD\xAC\xE6\x8D\xA2\xE5\xAE\x8C\xE6\x88\x90") != std::string::npos ||
         output.find("\xD7\xAA\xBB\xBB\xCD\xEA\xB3\xC9") != std::string::npos;
}

fs::path writeInput(const fs::path& scratch, const std::string& name, const std::string& text) {
  const fs::path path = scratch / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Holds the benchmark, and so the programs it starts, to the processor it
// runs on while it lives. For a workload that the converter reads on one
// thread: the converter and the floor then run where the other ran, and
// the ratio stops moving with the processors that the system hands each
// one. On the development machine (a virtual one) the medians of windows
// of 50 interleaved runs of typical went from 0.88 to 2.0 times the floor
// unpinned within a minute, and stayed within 1.21 and 1.25 pinned.
class OnOneProcessor {
 public:
  OnOneProcessor() {
    held_ = sched_getaffinity(0, sizeof all_, &all_) == 0;
    const int here = sched_getcpu();
    if (!held_ || here < 0) {
      held_ = false;
      return;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(here, &one);
    held_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~OnOneProcessor() {
    if (held_) sched_setaffinity(0, sizeof all_, &all_);
  }
  OnOneProcessor(const OnOneProcessor&) = delete;
  OnOneProcessor& operator=(const OnOneProcessor&) = delete;

 private:
  cpu_set_t all_;
  bool held_ = false;
};

// The command lines of one workload's programs, with the folder as each
// program is told it (a Windows path under Wine).
struct Commands {
  std::string folderText;
  std::vector<std::string> converter, floor, parallelFloor, inspector;
};

Commands commandsFor(const Options& options, const fs::path& folder) {
  Commands commands;
  commands.folderText = options.wine.empty() ? folder.string() : windowsPath(folder);
  for (std::vector<std::string>* command :
       {&commands.converter, &commands.floor, &commands.parallelFloor, &commands.inspector}) {
    if (!options.wine.empty()) command->push_back(options.wine);
  }
  commands.converter.push_back(options.converter);
  commands.floor.push_back(options.floor);
  commands.floor.push_back(commands.folderText);
  commands.parallelFloor.push_back(options.floor);
  commands.parallelFloor.push_back("--parallel");
  commands.parallelFloor.push_back(commands.folderText);
  commands.inspector.push_back(options.inspector);
  commands.inspector.push_back(commands.folderText);
  return commands;
}

// The times and peaks of the runs of one program.
struct Runs {
  std::vector<double> seconds;
  std::vector<long> peaks;
  void add(const Sample& sample) {
    seconds.push_back(sample.seconds);
    peaks.push_back(sample.peakKilobytes);
  }
  double medianMilliseconds() const { return median(seconds) * 1000; }
  double peakMegabytes() const { return maximum(peaks) / 1024.0; }
};

// Times the converter and both floors on the workload in `folder`,
// interleaved after a warm-up, and prints their row; returns the
// converter's median in milliseconds.
double timeConversions(const Options& options, const Commands& commands, const fs::path& folder,
                       const std::string& workload, bool fresh, const fs::path& input,
                       const fs::path& noInput) {
  Runs converter, floor, parallel;
  int runs = options.runs;
  for (int run = -1; run < runs; ++run) {
    if (fresh) deleteOutputs(folder);
    std::string said;
    const Sample c = runChild(commands.converter, input, &said);
    if (!reportsSuccess(said)) {
      std::cerr << "the converter did not report a finished conversion of " << folder << "\n";
      std::exit(1);
    }
    if (fresh) deleteOutputs(folder);
    const Sample f = runChild(commands.floor, noInput);
    if (fresh) deleteOutputs(folder);
    const Sample p = runChild(commands.parallelFloor, noInput);
    if (run < 0) {
      // warm-up
      runs = runsFor(options.runs, c.seconds);
      continue;
    }
    converter.add(c);
    floor.add(f);
    parallel.add(p);
  }
  const double cm = converter.medianMilliseconds();
  const double fm = floor.medianMilliseconds();
  const double pfm = parallel.medianMilliseconds();
  std::printf("%-8s %-6s %12.1f %10.1f %7.2f %10.1f %7.2f %14.1f %10.1f %6d\n", workload.c_str(),
              fresh ? "fresh" : "rerun", cm, fm, cm / fm, pfm, cm / pfm, converter.peakMegabytes(),
              floor.peakMegabytes(), runs);
  std::fflush(stdout);
  return cm;
}

// The runs of `command` after a warm-up; each run first removes `fresh`,
// when given.
Runs timeRuns(const std::vector<std::string>& command, const fs::path& noInput, int runs,
              const fs::path& fresh = fs::path()) {
  Runs taken;
  for (int run = -1; run < runs; ++run) {
    if (!fresh.empty()) fs::remove(fresh);
    // The workloads carry keys the converter does not know: status 3.
    const Sample sample = runChild(command, noInput, nullptr, {0, 3});
    if (run >= 0) taken.add(sample);
  }
  return taken;
}

// The audit of the converted folder, and the audit that writes the report
// page, against the converter's `converterMs`; returns the page.
fs::path timeInspector(const Options& options, Commands& commands, const std::string& workload,
                       double converterMs, const fs::path& input, const fs::path& noInput) {
  runChild(commands.converter, input);
  const Runs audit = timeRuns(commands.inspector, noInput, options.runs);
  const double am = audit.medianMilliseconds();
  std::printf("%-8s %-6s %12.1f %10s %7.2f %18s %14.1f\n", workload.c_str(), "audit", am, "(conv.)",
              am / converterMs, "", audit.peakMegabytes());
  std::fflush(stdout);

  // A fresh page each run (a page emptied at its open would be written out
  // at its close).
  const fs::path page = options.scratch / (workload + "-report.html");
  commands.inspector.push_back("--html");
  commands.inspector.push_back(options.wine.empty() ? page.string() : windowsPath(page));
  const Runs report = timeRuns(commands.inspector, noInput, options.runs, page);
  const double rm = report.medianMilliseconds();
  std::printf("%-8s %-6s %12.1f %10s %7.2f %18s %14.1f %10s  page %.2f MB\n", workload.c_str(),
              "report", rm, "(conv.)", rm / converterMs, "", report.peakMegabytes(), "",
              static_cast<double>(fs::file_size(page)) / 1e6);
  std::fflush(stdout);
  return page;
}

// A whole headless browser process that shows `shown` with the options
// `what`.
std::vector<std::string> browserCommand(const Options& options,
                                        const std::vector<std::string>& what,
                                        const fs::path& shown) {
  std::vector<std::string> command = {
      options.browser,     "--headless",
      "--no-sandbox",      "--disable-gpu",
      "--hide-scrollbars", "--user-data-dir=" + (options.scratch / "browser-profile").string()};
  command.insert(command.end(), what.begin(), what.end());
  command.push_back("file://" + shown.string());
  return command;
}

// The first screen of the page against the sample's, in one browser
// process each (a browser run takes about half a second, so fewer runs);
// then the page printed once: a thousand tendons are thousands of pages.
void timeBrowser(const Options& options, const std::string& workload, const fs::path& page,
                 const fs::path& noInput) {
  const fs::path screen = options.scratch / "screen.png";
  const auto screenshot = [&](const fs::path& shown) {
    return browserCommand(options, {"--window-size=1100,1600", "--screenshot=" + screen.string()},
                          shown);
  };
  std::vector<double> sampleTimes, pageTimes;
  for (int run = -1; run < std::min(options.runs, 7); ++run) {
    fs::remove(screen);
    const Sample s = runChild(screenshot(options.samplePage), noInput, nullptr, {0}, true);
    fs::remove(screen);
    const Sample p = runChild(screenshot(page), noInput, nullptr, {0}, true);
    if (run < 0) continue;
    sampleTimes.push_back(s.seconds);
    pageTimes.push_back(p.seconds);
  }
  const double sm = median(sampleTimes) * 1000;
  const double pm = median(pageTimes) * 1000;
  std::printf(
      "%-8s %-6s %12.1f %10.1f %7.2f   (first screen in Chromium against the sample page's)\n",
      workload.c_str(), "screen", pm, sm, pm / sm);
  std::fflush(stdout);

  const fs::path pdf = options.scratch / (workload + "-report.pdf");
  fs::remove(pdf);
  const Sample printed = runChild(
      browserCommand(options, {"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string()}, page),
      noInput, nullptr, {0}, true);
  std::printf("%-8s %-6s %12.1f %10s %7s   (printed by Chromium: a PDF of %.1f MB)\n",
              workload.c_str(), "print", printed.seconds * 1000, "", "",
              fs::exists(pdf) ? static_cast<double>(fs::file_size(pdf)) / 1e6 : 0.0);
  std::fflush(stdout);
}

void benchmark(const Options& options, const std::string& workload, bool fresh) {
  const fs::path folder = options.scratch / workload;
  // Natively only: under Wine each program also talks to the Wine server,
  // a process of its own.
  std::optional<OnOneProcessor> pinned;
  if (options.wine.empty() && fs::file_size(folder / "model.dbs") < kSmallestSourceInPieces) {
    pinned.emplace();
  }
  Commands commands = commandsFor(options, folder);
  const fs::path input = writeInput(options.scratch, "converter.in", commands.folderText + "\nq\n");
  const fs::path noInput = writeInput(options.scratch, "empty.in", "");
  const double converterMs =
      timeConversions(options, commands, folder, workload, fresh, input, noInput);
  // The inspector runs on two threads, and a browser in several processes.
  pinned.reset();
  if (!fresh || options.inspector.empty()) return;
  const fs::path page = timeInspector(options, commands, workload, converterMs, input, noInput);
  if (!options.browser.empty()) timeBrowser(options, workload, page, noInput);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int at = 1;
  if (at + 1 < argc && std::string(argv[at]) == "--wine") {
    options.wine = argv[at + 1];
    at += 2;
  }
  if (at + 1 < argc && std::string(argv[at]) == "--inspect") {
    options.inspector = argv[at + 1];
    at += 2;
  }
  if (at + 2 < argc && std::string(argv[at]) == "--browser") {
    options.browser = argv[at + 1];
    options.samplePage = fs::absolute(argv[at + 2]);
    at += 3;
  }
  if (argc - at < 5) {
    std::cerr << "usage: tendon-bench [--wine WINE] [--inspect INSPECTOR] [--browser CHROMIUM "
                 "SAMPLE_PAGE] CONVERTER FLOOR SCRATCH RUNS WORKLOAD...\n";
    return 2;
  }
  options.converter = argv[at];
  options.floor = argv[at + 1];
  options.scratch = fs::absolute(argv[at + 2]);
  options.runs = std::max(1, std::atoi(argv[at + 3]));
  for (int i = at + 4; i < argc; ++i) options.workloads.push_back(argv[i]);

  std::printf("%-8s %-6s %12s %10s %7s %10s %7s %14s %10s %6s\n", "workload", "mode",
              "converter ms", "floor ms", "ratio", "parallel", "ratio", "converter MB", "floor MB",
              "runs");
  for (const std::string& workload : options.workloads) {
    benchmark(options, workload, true);
    benchmark(options, workload, false);
  }
  return 0;
}
