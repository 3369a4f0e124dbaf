#ifndef TENDON_FORMAT_OUTPUT_FILES_H_
#define TENDON_FORMAT_OUTPUT_FILES_H_

// The four output files, in the order they are opened, closed and reported.
enum OutputFileIndex {
  kAttributeDataFile,
  kTendonDataFile,
  kNameTableFile,
  kScriptFile,
  kOutputFileCount,
};

// File names in UTF-8, relative to the project folder.
inline constexpr const char* kOutputFileNames[kOutputFileCount] = {
    "prestress2.dat", "prestress.dat", "TextRec.dat",
    // One literal in two pieces: the parentheses tell the compiler so.
    ("\xE7\xA0\xBC\xE6\x99\xBA\xE8\x83\xBD\xE5\x8C\x96\xE9\x92\xA2\xE6\x9D\x9F\xE8\x84\x9A\xE6\x9C"
     "\xAC.txt"),  // 砼智能化钢束脚本.txt
};

// Where a conversion writes each output beside the one in place before
// moving them all in; one found before a conversion is left from a run cut
// short. The name table is updated in place and has none.
inline constexpr const char* kOutputReplacementNames[kOutputFileCount] = {
    "prestress2.dat.tendon-convert.tmp",
    "prestress.dat.tendon-convert.tmp",
    nullptr,
    "\xE7\xA0\xBC\xE6\x99\xBA\xE8\x83\xBD\xE5\x8C\x96\xE9\x92\xA2\xE6\x9D\x9F\xE8\x84\x9A\xE6\x9C"
    "\xAC.txt.tendon-convert.tmp",
};

#endif  // TENDON_FORMAT_OUTPUT_FILES_H_
