#ifndef TENDON_READBACK_ENGINEERING_TEXTS_H_
#define TENDON_READBACK_ENGINEERING_TEXTS_H_

#include <string>

#include "format/tendon_data_layout.h"
#include "model/language.h"
#include "reader/engineering_checks.h"

// The findings' words for a tendon's engineering, in each language (UTF-8):
// the attribute slots' names and the engineering notices.

// What an attribute slot is called in the findings.
std::string slotLabel(const AttributeSlot& slot, const Language& say);

// The notice of `check`, whole; `name` (UTF-8) is the tendon's, as the
// name table holds it.
std::string engineeringNoticeText(const EngineeringCheck& check, const std::string& name,
                                  const Language& say);

#endif  // TENDON_READBACK_ENGINEERING_TEXTS_H_
