// Writes a deterministic source project file for the benchmark:
//   generate-workload typical|large|max|interleaved FOLDER
// FOLDER/model.dbs gets the tendons (interleaved: max's lines, the point
// lines ordered by point and then by tendon, as a program that writes the
// points of all tendons together leaves them), and FOLDER/shape.txt the figures the
// floor program needs to write outputs of the same sizes without parsing.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The size of a project: `points` is per tendon and must be at least 2, since tendonLines divides
// by points - 1.
struct Workload {
  int tendons;
  int points;
};

// xorshift64*: the same numbers on every platform and library.
struct Random {
  // The fixed seed makes each run write the same file. It must not be 0: shifts and xors would
  // keep the state at 0 for good.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  std::uint64_t next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
  }
  // The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is 2 to
  // the 53rd, so the result is at least 0 and below 1.
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
};

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The tendon name bytes: GBK for most (腹板束, 顶板束, 底板束), ASCII for some.
std::string tendonName(int n) {
  static const char* const kGbkFamilies[] = {"\xB8\xB9\xB0\xE5\xCA\xF8", "\xB6\xA5\xB0\xE5\xCA\xF8",
                                             "\xB5\xD7\xB0\xE5\xCA\xF8"};
  // Tendon 4 becomes T4; tendon 5 takes the third family (5 % 3 is 2) followed by N5. main calls
  // this again to count bytes, so the name must depend on `n` alone.
  if (n % 4 == 0) return "T" + std::to_string(n);
  return std::string(kGbkFamilies[n % 3]) + "N" + std::to_string(n);
}

void otherDataLines(std::string& out, Random& random, int count, int& serial) {
  for (int i = 0; i < count; ++i, ++serial) {
    switch (serial % 5) {
      case 0:
        out += "Node[" + std::to_string(serial) + "].X = " + fixed(random.unit() * 120, 4) + "\r\n";
        break;
      case 1:
        out +=
            "Node[" + std::to_string(serial) + "].Y\t=\t" + fixed(random.unit() * -3, 4) + "\r\n";
        break;
      case 2:
        out += "Elem[" + std::to_string(serial) + "].Section = \"SEC-" +
               std::to_string(serial % 17) + "\"\r\n";
        break;
      case 3:
        out += "  Load[" + std::to_string(serial) + "].Factor = 1.35\r\n";
        break;
      default:
        out += "; stage " + std::to_string(serial % 9) + " data follows\r\n";
        break;
    }
  }
}

// Appends tendon n's lines to `out`, its point lines to `pointLines` (one
// entry per line).
void tendonLines(std::string& out, std::vector<std::string>& pointLines, Random& random, int n,
                 int points) {
  const std::string p = "TDN[" + std::to_string(n) + "].";
  const int strands = 9 + static_cast<int>(random.next() % 10);
  out += p + "Name = \"" + tendonName(n) + "\";\r\n";
  out += p + "M = 15-" + std::to_string(strands) + "\r\n";
  out += p + "nW = " + std::to_string(strands) + "\r\n";
  out += p + "nS\t= " + std::to_string(1 + n % 12) + "\r\n";
  out += p + "A = " + fixed(strands * 139e-6, 6) + "\r\n";
  out += p + "DL = 6\r\n";
  out += p + "SK = " + fixed(1302 + random.unit() * 93, 1) + "\r\n";
  out += p + "MU = 0.17\r\n";
  out += p + "K\t=\t0.0015\r\n";
  out += p + "TubeType = 1\r\n";
  out += p + "bLT = " + std::to_string(n % 3 != 0) + "\r\n";
  out += p + "bRT = 1\r\n";
  out += p + "bVL = 0\r\n";
  out += p + "bVR = 0\r\n";
  out += p + "SR = 3.5\r\n";
  out += p + "Duct = \"metal\"\r\n";  // a key the converter does not carry
  out += p + "Stage = " + std::to_string(n % 5) + "\r\n";
  const double span = 40.0 + (n % 7) * 5.0;
  const double sag = 0.6 + random.unit() * 0.8;
  const double offset = (n % 20) * 0.12 - 1.2;
  for (int i = 1; i <= points; ++i) {
    const double t = static_cast<double>(i - 1) / (points - 1);
    const std::string g = p + "VGeo[" + std::to_string(i) + "].";
    pointLines.push_back(g + "X = " + fixed(span * t, 6) + "\r\n");
    pointLines.push_back(g + "Y = " + fixed(-sag * std::sin(3.14159265358979 * t), 6) + "\r\n");
    pointLines.push_back(g + "Z = " + fixed(offset, 6) + "\r\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: generate-workload typical|large|max|interleaved FOLDER\n";
    return 2;
  }
  const std::string kind = argv[1];
  Workload workload;
  if (kind == "typical") {
    workload = {60, 40};
  } else if (kind == "large") {
    workload = {500, 500};
  } else if (kind == "max" || kind == "interleaved") {
    // The largest project the format allows.
    workload = {999, 980};
  } else {
    std::cerr << "unknown workload " << kind << "\n";
    return 2;
  }
  Random random;
  std::string text = "[TALMOR]\r\nVersion = 3.2\r\nProject = \"benchmark " + kind + "\"\r\n";
  int serial = 0;
  const int otherPerTendon = 50;
  otherDataLines(text, random, workload.tendons * otherPerTendon / 2, serial);
  std::size_t scriptBytes = 0;
  const bool interleaved = kind == "interleaved";
  std::vector<std::vector<std::string>> pointLines(static_cast<std::size_t>(workload.tendons));
  for (int n = 1; n <= workload.tendons; ++n) {
    std::vector<std::string>& lines = pointLines[static_cast<std::size_t>(n - 1)];
    tendonLines(text, lines, random, n, workload.points);
    if (!interleaved) {
      for (const std::string& line : lines) text += line;
      lines.clear();
    }
    scriptBytes += std::to_string(n).size() + 1 + tendonName(n).size() + 3 +
                   std::to_string(1 + n % 12).size() + 2;
  }
  if (interleaved) {
    for (std::size_t line = 0; line < 3 * static_cast<std::size_t>(workload.points); ++line) {
      for (const std::vector<std::string>& lines : pointLines) text += lines[line];
    }
  }
  otherDataLines(text, random, workload.tendons * otherPerTendon / 2, serial);

  const std::string folder = argv[2];
  std::ofstream source(folder + "/model.dbs", std::ios::binary | std::ios::trunc);
  source.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::ofstream shape(folder + "/shape.txt", std::ios::trunc);
  shape << workload.tendons << ' ' << workload.points << ' ' << scriptBytes << '\n';
  if (!source || !shape) {
    std::cerr << "cannot write into " << folder << "\n";
    return 1;
  }
  return 0;
}
