#ifndef TENDON_READER_KEY_VALUES_H_
#define TENDON_READER_KEY_VALUES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/tendon_table.h"
#include "reader/held_key.h"
#include "reader/line_report.h"
#include "reader/source_keys.h"

// How a tendon line's key and value token are read, apart from where the
// reader keeps what they set.

// Whether the value token `token` ends where its number of `length` bytes
// does; one ';' after it closes a statement in some writers of the format.
LineLoss numberEnd(std::string_view token, std::size_t length);

// Reads the value of a key of the table into `record`; a Name line's
// numbered name takes `sequenceNumber`.
LineLoss readKeyValue(const SourceKey& key, TendonRecord& record, std::int64_t sequenceNumber,
                      std::string_view token);

// A key that sets nothing, or sets something it probably did not mean:
// the converted key it is a near miss of, or null when it is none.
std::string_view nearMissOf(const HeldKey& key, LineLoss& loss);

#endif  // TENDON_READER_KEY_VALUES_H_
