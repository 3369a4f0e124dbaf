#ifndef TENDON_PLATFORM_FILE_CAUSE_H_
#define TENDON_PLATFORM_FILE_CAUSE_H_

#include <string>

#include "platform/file_io.h"

// The first failure of a file as a small value that results can carry.
struct FileFault {
  FileFailure failure = FileFailure::kNone;
  // errno or GetLastError(); 0 where the program itself refused the file.
  int systemError = 0;
};

inline FileFault faultOf(const PlatformFile& file) { return {file.failure(), file.systemError()}; }

// What the engineer is told caused a failure: each has a text of our own.
enum class FileCause {
  kNone,
  kMissing,
  kInUse,  // a sharing violation or a lock: another program has it open
  kReadOnly,
  kDenied,          // no permission
  kNotRegularFile,  // a folder, a link, a FIFO or a device stands there
  kDiskFull,
  kTooLarge,          // beyond the file-size limit
  kNameNotSpellable,  // a name the code page cannot hold
  kUnreachable,       // a network path that cannot be reached
  kSizeUnknown,       // a system file (/proc) whose file system gives no size
  kOutOfMemory,       // memory ran out while the file was read
  kOther,             // the system's own words, or its number
};

// The cause an errno or GetLastError() code stands for; kOther for those
// without words of our own.
FileCause causeOfSystemError(int systemError);

// The kind of failure a cause is, for the platform's file functions.
FileFailure failureKindOf(FileCause cause);

// The cause of `fault`: what the program found (no regular file there) first,
// then the system's code, then the kind.
FileCause fileCauseOf(const FileFault& fault);

// The system's own words for `systemError` in the user's language; "" where
// the system has none in it (POSIX programs speak English in the C locale).
std::string systemWordsInUserLanguage(int systemError);

// Why `fault` happened, in Chinese (UTF-8), for a message naming the file: our
// words for common causes, else the system's in the user's language, else its
// number.
std::string fileFaultText(const FileFault& fault);

#endif  // TENDON_PLATFORM_FILE_CAUSE_H_
