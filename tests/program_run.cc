/*
 * Builds a shell command that starts the converter with chosen limits, rights and stopping points,
 * runs it, and reads back what it printed; it also supplies a sample source and the bytes its
 * outputs must hold. runConverter does the running, and runHeld calls it on a second thread so
 * that a test can act while the program stands still. One environment variable, read through
 * onWindows, switches text encoding, path form and executable together, so input and expected
 * texts have to pass through the conversion helpers here.
 */
#include "tests/program_run.h"

#include <iconv.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/expected_outputs.h"
#include "tests/shell_run.h"

namespace {

// The text must hold no single quote: nothing is escaped, and one would end the shell word early.
std::string quoted(const std::string& text) { return "'" + text + "'"; }
std::string quoted(const fs::path& path) { return quoted(path.string()); }

}  // namespace

// An unset variable and an empty one give the same result, since getenv's null must not reach
// std::string.
std::string environmentText(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool onWindows() { return !environmentText("TENDON_WINDOWS_EXE").empty(); }

std::string utf8ToGbk(const std::string& text) {
  iconv_t convert = iconv_open("GBK", "UTF-8");
  if (convert == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK in iconv");
  // A character needs no more bytes in GBK than in UTF-8 (one for ASCII, otherwise two), so the
  // single iconv call cannot run out of room.
  std::string out(text.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* put = &out[0];
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(convert, &in, &inLeft, &put, &outLeft);
  // Closed before the result is checked, so that a throw does not leak the descriptor.
  iconv_close(convert);
  if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("not GBK: " + text);
  // outLeft counts the unused bytes: "ab" gets a buffer of 20, leaves 18 and is cut to 2.
  out.resize(out.size() - outLeft);
  return out;
}

// What the user types: UTF-8 here, GBK on the Windows console.
std::string typed(const std::string& utf8) { return onWindows() ? utf8ToGbk(utf8) : utf8; }

// What the console must show, given as UTF-8 with LF.
std::string shown(const std::string& utf8) {
  if (!onWindows()) return utf8;
  std::string crlf;
  for (char c : utf8ToGbk(utf8)) {
    // The second byte of a GBK character is 0x40 or above, so a byte equal to LF is a real line
    // end and the added CR splits no character.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

// The folder text that names `path`: the path itself, or under Wine its
// name on drive Z: with backslashes.
std::string folderText(const fs::path& path) {
  if (!onWindows()) return path.string();
  std::string text = "Z:" + path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

// The found path the program shows for `name` in the folder typed as `text`.
std::string foundPath(const std::string& text, const std::string& name) {
  std::string path = text;
  if (onWindows()) {
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
  }
  // No slash is added where one would be doubled or would change the meaning: "a" and "a/" both
  // give "a/model.dbs", and a bare drive "Z:" gives "Z:model.dbs".
  const bool bare = path.empty() || path.back() == '/' || (onWindows() && path.back() == ':');
  return path + (bare ? "" : "/") + name;
}

RunResult runConverter(const fs::path& workingDirectory, const std::string& input,
                       const RunOptions& options) {
  // The run's own files stay inside the test's scratch folder, and go away
  // even if a step throws; no .dbs file is ever among them.
  const ScopedTempDir scratchDir(false, workingDirectory);
  const fs::path& scratch = scratchDir.path();
  writeFileBytes(scratch / "in", input);
  std::string command = "cd " + quoted(workingDirectory) + " && ";
  // An ignored signal stays ignored in the programs started from this shell, so a write over the
  // limit fails with an error instead of ending the converter.
  if (!options.fileSizeSignalAtDefault) command += "trap '' XFSZ && ";
  // Each piece added from here on is a prefix that starts the rest of the line, so the options can
  // be mixed freely. The timeout turns a hung run into a failed status.
  command += "timeout 120 ";
  if (options.fileSizeLimit != 0) {
    const std::string limit = std::to_string(options.fileSizeLimit);
    command += "prlimit --fsize=" + limit + ":" + limit + " ";
  }
  if (options.memoryLimit != 0) {
    const std::string limit = std::to_string(options.memoryLimit);
    command += "prlimit --as=" + limit + ":" + limit + " ";
  }
  if (options.unprivileged && ::geteuid() == 0) {
    command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  if (options.withoutPermissionOverride && ::geteuid() == 0) {
    command += "setpriv --bounding-set=-dac_override,-dac_read_search ";
  }
  // The three points exist in the test build alone, so asking for one of them also selects that
  // executable.
  const bool held = !options.holdAt.empty() || !options.endAt.empty() || !options.failAt.empty();
  if (!options.holdAt.empty()) {
    command += "env TENDON_HOLD_AT=" + options.holdAt +
               " TENDON_HOLD_FILE=" + quoted(folderText(options.holdFile)) + " ";
  }
  if (!options.endAt.empty()) command += "env TENDON_END_AT=" + options.endAt + " ";
  if (!options.failAt.empty()) command += "env TENDON_FAIL_AT=" + quoted(options.failAt) + " ";
  if (onWindows()) {
    const fs::path exe = environmentText("TENDON_WINDOWS_EXE");
    command += quoted(environmentText("TENDON_WINE")) + " " +
               quoted(held ? exe.parent_path() / "tests" / "tendon-convert-held.exe" : exe);
  } else {
    command += held ? TENDON_CONVERT_HELD_PATH : TENDON_CONVERT_PATH;
  }
  for (const std::string& argument : options.arguments) command += " " + quoted(argument);
  const fs::path in = options.inputFile.empty() ? scratch / "in" : options.inputFile;
  // In the joined form "2>&1" has to follow the redirection of standard output, or errors would go
  // to the old output instead of the file.
  command += " < " + quoted(in) + " > " + quoted(scratch / "out") +
             (options.errorsWithOutput ? " 2>&1" : " 2> " + quoted(scratch / "err"));
  const ShellRun run = runShell(command);
  RunResult result;
  result.status = run.status;
  result.peakKilobytes = run.peakKilobytes;
  result.output = readFileBytes(scratch / "out");
  if (!options.errorsWithOutput) result.errors = readFileBytes(scratch / "err");
  return result;
}

RunResult runHeld(const fs::path& workingDirectory, const std::string& input, RunOptions options,
                  const std::function<void()>& whileHeld) {
  const ScopedTempDir hold(false, workingDirectory);
  // options is this function's own copy, so the caller's holdFile stays untouched.
  options.holdFile = hold.path() / "held";
  RunResult result;
  std::atomic<bool> ended{false};
  // The thread writes result, which is read only after join, so it needs no lock; ended is atomic
  // because the loop below polls it meanwhile.
  std::thread program([&] {
    result = runConverter(workingDirectory, input, options);
    ended = true;
  });
  // The program makes the file once it stands at the point, and waits
  // there until the file is gone.
  while (!ended && !fs::exists(options.holdFile)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // False when the program ended without reaching the point; whileHeld is then skipped and the
  // expectation below fails.
  const bool stood = fs::exists(options.holdFile);
  try {
    if (stood) whileHeld();
  } catch (...) {
    // The file must go before the join, because the program waits for that. Leaving without a join
    // would destroy a running thread and end the whole test process.
    fs::remove(options.holdFile);
    program.join();
    throw;
  }
  fs::remove(options.holdFile);
  program.join();
  EXPECT_TRUE(stood) << "the program never stood at " << options.holdAt;
  return result;
}

SampleProject sampleProject() {
  SampleProject project;
  project.source =
      "[PROJECT]\r\nVersion = 3.2\r\n"
      "TDN[1].Name = \"\xB8\xD6\xCA\xF8N1\";\r\n"
      "TDN[1].nW = 9\r\nTDN[1].nS = 2\r\nTDN[1].SK = 1339.2\r\nTDN[1].DL = 6\r\n"
      "TDN[1].MU = 0.17\r\nTDN[1].K = 0.0015\r\nTDN[1].bLT = 1\r\nTDN[1].bRT = 1\r\n"
      "TDN[1].SR = 3\r\n"
      "TDN[1].VGeo[1].X = 0\r\nTDN[1].VGeo[1].Y = 0\r\nTDN[1].VGeo[1].Z = 1.25\r\n"
      "TDN[1].VGeo[2].X = 12.5\r\nTDN[1].VGeo[2].Y = -0.85\r\nTDN[1].VGeo[2].Z = 1.25\r\n"
      "TDN[2].Name = \"N2\";\r\nTDN[2].nW = 12\r\nTDN[2].nS = -1\r\nTDN[2].bLT = 1\r\n"
      "TDN[3].Name = \"\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8"
      "\xB8\xD6\xCA\xF8\xB8\xD6\";\r\n"
      "TDN[3].VGeo[1].X = 1e1\r\nTDN[3].VGeo[3].X = 3.5\r\nTDN[3].VGeo[3].Y = 2\r\n"
      "OTHER = 1\r\n";
  TendonRecord t1;
  t1.Name = "\xB8\xD6\xCA\xF8N1";
  t1.numberedName = "1-" + t1.Name;
  t1.nW = 9;
  t1.nS = 2;
  t1.SK = 1339.2;
  t1.DL = 6;
  t1.MU = 0.17;
  t1.K = 0.0015;
  t1.bLT = t1.bRT = true;
  t1.SR = 3;
  t1.pointCount = 2;
  t1.points = {{0, 0, 1.25}, {12.5, -0.85, 1.25}};
  TendonRecord t2;
  t2.Name = "N2";
  t2.numberedName = "2-N2";
  t2.nW = 12;
  t2.nS = -1;
  t2.bLT = true;
  TendonRecord t3;
  t3.Name =
      "\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8\xB8\xD6";
  t3.numberedName = "3-" + t3.Name;
  // The source gives points 1 and 3 only: the count is the highest index, and the missing point 2
  // stands as zeros.
  t3.pointCount = 3;
  t3.points = {{10, 0, 0}, {0, 0, 0}, {3.5, 2, 0}};
  project.table = {t1, t2, t3};
  return project;
}

void expectConverted(const fs::path& folder, const TendonTable& table,
                     const std::string& namesBefore) {
  EXPECT_EQ(readFileBytes(folder / "prestress2.dat"), expectedTendonDataFile(table, false));
  EXPECT_EQ(readFileBytes(folder / "prestress.dat"), expectedTendonDataFile(table, true));
  EXPECT_EQ(readFileBytes(folder / "TextRec.dat"), expectedNameTable(table, namesBefore));
  EXPECT_EQ(readFileBytes(folder / fs::u8path(kScriptName)), expectedScriptFile(table));
}

std::string expectedOutput(int index, const TendonTable& table) {
  switch (index) {
    case 0:
      return expectedTendonDataFile(table, false);
    case 1:
      return expectedTendonDataFile(table, true);
    case 2:
      return expectedNameTable(table, "");
    default:
      return expectedScriptFile(table);
  }
}

bool hasAnyOutput(const fs::path& folder) {
  for (const char* name : {"prestress2.dat", "prestress.dat", "TextRec.dat"}) {
    if (fs::exists(folder / name)) return true;
  }
  return fs::exists(folder / fs::u8path(kScriptName));
}

// Only root has rights to drop, and needs setpriv for it; any other user already runs without
// them.
bool canDropPrivileges() {
  return ::geteuid() != 0 || std::system("command -v setpriv > /dev/null") == 0;
}
