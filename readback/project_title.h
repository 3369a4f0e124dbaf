#ifndef TENDON_READBACK_PROJECT_TITLE_H_
#define TENDON_READBACK_PROJECT_TITLE_H_

#include <string>
#include <string_view>

#include "platform/file_io.h"

// The project's name as the source's `Project = "..."` line before its
// first tendon line gives it (quotes and a closing ';' taken off, GBK as
// UTF-8, cut to a heading's length); "" when the source's head has none.
std::string projectTitleOfText(std::string_view head);

// The same from the first 64 KiB of `source`, read at its start whatever
// has been read of it.
std::string projectTitleOf(PlatformFile& source);

#endif  // TENDON_READBACK_PROJECT_TITLE_H_
