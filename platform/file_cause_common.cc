/*
 * Turns a FileFault into a cause and then into a Chinese sentence, and a cause back into the
 * coarser FileFailure. fileFaultText asks fileCauseOf, which turns to the platform's
 * causeOfSystemError only when the kind alone does not settle it. Nothing here keeps state, so the
 * calls need no order.
 */
#include "platform/file_cause.h"

// Several causes share one kind, so detail is lost here: a full disk becomes kOther. The system
// code kept beside the kind in FileFault lets fileCauseOf find kDiskFull again.
FileFailure failureKindOf(FileCause cause) {
  switch (cause) {
    case FileCause::kNone:
      return FileFailure::kNone;
    case FileCause::kMissing:
    case FileCause::kNameNotSpellable:  // names nothing the system can open
      return FileFailure::kMissing;
    case FileCause::kInUse:
    case FileCause::kReadOnly:
    case FileCause::kDenied:
      return FileFailure::kDenied;
    case FileCause::kNotRegularFile:
      return FileFailure::kNotRegularFile;
    case FileCause::kSizeUnknown:
      return FileFailure::kSizeUnknown;
    case FileCause::kOutOfMemory:
      return FileFailure::kOutOfMemory;
    default:
      return FileFailure::kOther;
  }
}

FileCause fileCauseOf(const FileFault& fault) {
  // These kinds win over the code, which may say less: createReplacement on POSIX marks a folder
  // kNotRegularFile with EEXIST, and causeOfSystemError would make that kOther.
  if (fault.failure == FileFailure::kNone) return FileCause::kNone;
  if (fault.failure == FileFailure::kNotRegularFile) return FileCause::kNotRegularFile;
  if (fault.failure == FileFailure::kSizeUnknown) return FileCause::kSizeUnknown;
  if (fault.failure == FileFailure::kOutOfMemory) return FileCause::kOutOfMemory;
  // The code is finer than the kind: kDenied with EROFS becomes kReadOnly.
  if (fault.systemError != 0) return causeOfSystemError(fault.systemError);
  switch (fault.failure) {
    case FileFailure::kMissing:
      return FileCause::kMissing;
    case FileFailure::kDenied:
      return FileCause::kDenied;
    default:
      return FileCause::kOther;
  }
}

std::string fileFaultText(const FileFault& fault) {
  switch (fileCauseOf(fault)) {
    case FileCause::kNone:
      return std::string();
    case FileCause::kMissing:
      return "文件不存在";
    case FileCause::kInUse:
      return "文件正被另一个程序使用：请在那个程序中关闭它后重试";
    case FileCause::kReadOnly:
      return "文件是只读的：请在文件属性中去掉“只读”后重新转换";
    case FileCause::kDenied:
      return "没有访问权限";
    case FileCause::kNotRegularFile:
      return "该名称下是文件夹、链接或设备，不是普通文件";
    case FileCause::kDiskFull:
      return "磁盘已满：请腾出空间后重新转换";
    case FileCause::kTooLarge:
      return "文件超出了系统允许的大小";
    case FileCause::kNameNotSpellable:
      return "文件名中有系统代码页无法表示的字符：请重命名该文件";
    case FileCause::kUnreachable:
      return "无法连接该网络路径：请检查网络或共享文件夹";
    case FileCause::kSizeUnknown:
      return "不是磁盘上的文件：其文件系统给不出它的大小（系统文件，如 /proc 下的文件）";
    case FileCause::kOutOfMemory:
      return "读取时内存不足：没有写入任何文件，输出文件保持原样";
    case FileCause::kOther:
      break;
  }
  // Only kOther gets here. With code 0 there is nothing to look up or print.
  if (fault.systemError == 0) return "读写失败";
  const std::string words = systemWordsInUserLanguage(fault.systemError);
  // On POSIX the words are always empty, so EIO, 5 on Linux, reads "系统错误 5".
  if (!words.empty()) return words;
  return "系统错误 " + std::to_string(fault.systemError);
}
