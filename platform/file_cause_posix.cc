#include "platform/file_cause.h"

#include <cerrno>

FileCause causeOfSystemError(int systemError) {
  switch (systemError) {
    case ENOENT:
    case ENOTDIR:
      return FileCause::kMissing;
    case ETXTBSY:
    case EAGAIN:  // a mandatory lock
      return FileCause::kInUse;
    case EROFS:
      return FileCause::kReadOnly;
    case EACCES:
    case EPERM:
      return FileCause::kDenied;
    // O_NOFOLLOW meets a link; a FIFO without a reader; a folder.
    case ELOOP:
    case ENXIO:
    case EISDIR:
      return FileCause::kNotRegularFile;
    case ENOSPC:
    case EDQUOT:
      return FileCause::kDiskFull;
    case EFBIG:
      return FileCause::kTooLarge;
    case EILSEQ:
      return FileCause::kNameNotSpellable;
    case ENETUNREACH:
    case ENETDOWN:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ESTALE:
      return FileCause::kUnreachable;
    default:
      return FileCause::kOther;
  }
}

// strerror speaks English in the C locale the programs run in.
std::string systemWordsInUserLanguage(int) { return std::string(); }
