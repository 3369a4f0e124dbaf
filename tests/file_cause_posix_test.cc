// The errno codes behind the causes an engineer is told, on the POSIX build.
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/file_cause.h"

namespace {

// Each errno is looked up twice, by itself and inside a fault of kind kOther, the kind that leaves
// the cause to the code: {kOther, ENOSPC} must come out as kDiskFull. EIO and EMFILE have no cause
// of their own and stay kOther.
TEST(FileCause, ErrnoCodesStandForTheirCauses) {
  const struct {
    int code;
    FileCause cause;
  } cases[] = {
      {ENOENT, FileCause::kMissing},
      {ENOTDIR, FileCause::kMissing},
      {ETXTBSY, FileCause::kInUse},
      {EAGAIN, FileCause::kInUse},
      {EROFS, FileCause::kReadOnly},
      {EACCES, FileCause::kDenied},
      {EPERM, FileCause::kDenied},
      {ELOOP, FileCause::kNotRegularFile},
      {EISDIR, FileCause::kNotRegularFile},
      {ENXIO, FileCause::kNotRegularFile},
      {ENOSPC, FileCause::kDiskFull},
      {EDQUOT, FileCause::kDiskFull},
      {EFBIG, FileCause::kTooLarge},
      {EILSEQ, FileCause::kNameNotSpellable},
      {ENETUNREACH, FileCause::kUnreachable},
      {EHOSTUNREACH, FileCause::kUnreachable},
      {EHOSTDOWN, FileCause::kUnreachable},
      {ESTALE, FileCause::kUnreachable},
      {EIO, FileCause::kOther},
      {EMFILE, FileCause::kOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(causeOfSystemError(c.code), c.cause);
    EXPECT_EQ(fileCauseOf({FileFailure::kOther, c.code}), c.cause);
  }
}

TEST(FileCause, AnErrorWithoutChineseWordsIsGivenByNumberNotInEnglish) {
  // EIO's cause is kOther, which says nothing of what went wrong, so the number has to be told.
  // Taking it from EIO keeps the expected text right whatever value the platform gives it.
  EXPECT_EQ(fileFaultText({FileFailure::kOther, EIO}), "系统错误 " + std::to_string(EIO));
}

}  // namespace
