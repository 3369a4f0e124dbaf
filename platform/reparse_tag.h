#ifndef TENDON_PLATFORM_REPARSE_TAG_H_
#define TENDON_PLATFORM_REPARSE_TAG_H_

#include <cstdint>

// Whether a reparse point tagged `tag` stands for another name (a symbolic
// link, a junction, a mount point), so writing through it writes elsewhere.
// Any other (a cloud placeholder, a deduplicated or compressed file) is the
// file itself.
bool reparseTagIsNameSurrogate(std::uint32_t tag);

#endif  // TENDON_PLATFORM_REPARSE_TAG_H_
