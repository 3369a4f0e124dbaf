// The GetLastError codes behind the causes an engineer is told, on the
// Windows build.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/file_cause.h"

namespace {

// Codes that differ only in how the system met the obstacle share one cause: a sharing violation,
// a locked range and a mapped file are all kInUse. ERROR_NOT_READY and ERROR_CRC have no cause of
// their own and must stay kOther.
TEST(FileCause, WindowsErrorCodesStandForTheirCauses) {
  const struct {
    DWORD code;
    FileCause cause;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, FileCause::kMissing},
      {ERROR_PATH_NOT_FOUND, FileCause::kMissing},
      {ERROR_SHARING_VIOLATION, FileCause::kInUse},
      {ERROR_LOCK_VIOLATION, FileCause::kInUse},
      {ERROR_USER_MAPPED_FILE, FileCause::kInUse},
      {ERROR_WRITE_PROTECT, FileCause::kReadOnly},
      {ERROR_FILE_READ_ONLY, FileCause::kReadOnly},
      {ERROR_ACCESS_DENIED, FileCause::kDenied},
      {ERROR_NETWORK_ACCESS_DENIED, FileCause::kDenied},
      {ERROR_DISK_FULL, FileCause::kDiskFull},
      {ERROR_HANDLE_DISK_FULL, FileCause::kDiskFull},
      {ERROR_FILE_TOO_LARGE, FileCause::kTooLarge},
      {ERROR_INVALID_NAME, FileCause::kNameNotSpellable},
      {ERROR_NO_UNICODE_TRANSLATION, FileCause::kNameNotSpellable},
      {ERROR_BAD_NETPATH, FileCause::kUnreachable},
      {ERROR_BAD_NET_NAME, FileCause::kUnreachable},
      {ERROR_NETNAME_DELETED, FileCause::kUnreachable},
      {ERROR_UNEXP_NET_ERR, FileCause::kUnreachable},
      {ERROR_REM_NOT_LIST, FileCause::kUnreachable},
      {ERROR_NETWORK_UNREACHABLE, FileCause::kUnreachable},
      {ERROR_HOST_UNREACHABLE, FileCause::kUnreachable},
      {ERROR_NO_NET_OR_BAD_PATH, FileCause::kUnreachable},
      {ERROR_NOT_READY, FileCause::kOther},
      {ERROR_CRC, FileCause::kOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(causeOfSystemError(static_cast<int>(c.code)), c.cause);
    // A fault of kind kOther leaves the cause to its code, so both lookups must agree. The cast is
    // needed: inside braces the language refuses to narrow a DWORD variable to int.
    EXPECT_EQ(fileCauseOf({FileFailure::kOther, static_cast<int>(c.code)}), c.cause);
  }
}

// ERROR_NOT_READY has the cause kOther, so its words come from the system. They vary with the
// system's language, so only their shape is checked, not the text.
TEST(FileCause, AnErrorWithoutWordsOfOurOwnGetsTheSystemsWithoutItsLineEnd) {
  const std::string text = fileFaultText({FileFailure::kOther, static_cast<int>(ERROR_NOT_READY)});
  EXPECT_FALSE(text.empty());
  // Windows message texts usually end in a period, a carriage return and a line feed; the line
  // feed would break the line the text stands in.
  EXPECT_EQ(text.find('\n'), std::string::npos) << text;
  EXPECT_NE(text.back(), '.') << text;
  // A code the system has no words for is given by its number.
  EXPECT_EQ(fileFaultText({FileFailure::kOther, 0x2000FFFF}),
            "系统错误 " + std::to_string(0x2000FFFF));
}

}  // namespace
