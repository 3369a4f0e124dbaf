#include "platform/reparse_tag.h"

namespace {

// The tag's bit that its owner sets for every name surrogate; the system
// defines tags with it only for such reparse points.
constexpr std::uint32_t kNameSurrogateBit = 0x20000000u;

}  // namespace

bool reparseTagIsNameSurrogate(std::uint32_t tag) { return (tag & kNameSurrogateBit) != 0; }
