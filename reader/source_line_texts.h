#ifndef TENDON_READER_SOURCE_LINE_TEXTS_H_
#define TENDON_READER_SOURCE_LINE_TEXTS_H_

#include <string>

#include "model/language.h"
#include "reader/line_report.h"

// The reader's report in words, English or Chinese (UTF-8): the converter
// and the inspector tell it alike.

// Why a line is lost, in a few words; "" for LineLoss::kNone.
std::string lostLineText(const LostLine& lost, const Language& say);

// A key no output has a place for, with its count of lines.
std::string notCarriedText(const NotCarriedKey& key, const Language& say);

// Why the source `sourceName` (UTF-8) gives no tendon.
std::string noTendonText(NoTendonReason reason, const Language& say, const std::string& sourceName);

#endif  // TENDON_READER_SOURCE_LINE_TEXTS_H_
