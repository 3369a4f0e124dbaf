/*
 * Declares the sentences, in the report's language, that the output checks attach to a finding.
 * The checks in project_files.cc format each number first, call one of these, and pass the result
 * to in.damaged or in.mismatch along with the file and tendon number. The caller thus chooses the
 * kind of finding, and the text only explains it. Nearly all parameters are strings, so swapped
 * arguments still compile; the order differs between functions.
 */
#ifndef TENDON_READBACK_OUTPUT_CHECK_TEXTS_H_
#define TENDON_READBACK_OUTPUT_CHECK_TEXTS_H_

#include <string>

#include "model/language.h"

// What the checks of the four output files say of a damage or a mismatch
// they find (UTF-8). Numbers come already written, as the reports show them.

// The data files' header slot.
std::string shorterThanHeaderText(const Language& say);
// `count2`, from the attribute data file, comes before `count`, from the tendon data file.
// checkHeader compares their bits and blames only one of the two files.
std::string headerCountsDifferText(const Language& say, const std::string& count2,
                                   const std::string& count);
// After this finding checkHeader returns -1 and no tendon is inspected; `most` is
// kHighestTendonNumber.
std::string notATendonCountText(const Language& say, const std::string& count,
                                const std::string& most);
std::string tendonCountAgainstSourceText(const Language& say, const std::string& tendons,
                                         const std::string& expected);

// A tendon's attribute slots.
std::string endsInsideAttributesText(const Language& say, const std::string& tendon);
std::string tendonNumberSlotText(const Language& say, const std::string& slot,
                                 const std::string& value);
// `second` is the copy in the attribute data file and stands before `first`, the copy in the
// tendon data file.
std::string slotCopiesDifferText(const Language& say, const std::string& slot,
                                 const std::string& label, const std::string& second,
                                 const std::string& first);
// Used without a source, when the other slots determine the one value a conversion would write;
// slotNeverWrittenText serves when they do not.
std::string slotAgainstOtherSlotsText(const Language& say, const std::string& slot,
                                      const std::string& label, const std::string& value,
                                      const std::string& expected);
std::string slotNeverWrittenText(const Language& say, const std::string& slot,
                                 const std::string& label, const std::string& value);
// Serves mismatches and, for a constant slot, damage; without a source `expected` is then the
// layout's constant.
std::string attributeAgainstSourceText(const Language& say, const std::string& label,
                                       const std::string& expected, const std::string& held);
std::string slotNotFiniteText(const Language& say, const std::string& slot,
                              const std::string& label, const std::string& value);

// A tendon's geometry.
std::string pointAgainstSourceText(const Language& say, const std::string& point,
                                   const std::string& axis, const std::string& source,
                                   const std::string& held);
// checkPointCount also asks for this when the count is negative or fractional: 2.5 differs from
// its floor, 2. The tendon's points are then not read.
std::string pointCountTooLargeText(const Language& say, const std::string& slot,
                                   const std::string& count, const std::string& most);
std::string pointCountAgainstSourceText(const Language& say, const std::string& source,
                                        const std::string& held);
std::string pointNotFiniteText(const Language& say, const std::string& point);
// `point` counts from 1 and is the first one not held whole: a file cut inside the third point
// gives 3, with two points stored.
std::string endsInsidePointText(const Language& say, const std::string& point,
                                const std::string& tendon);
// `count` is the number of nonzero bytes, `offset` the first one's distance from the start of the
// block.
std::string unwrittenBytesText(const Language& say, const std::string& count,
                               const std::string& block, const std::string& offset);
std::string geometryMarkText(const Language& say, const std::string& slot, const std::string& value,
                             const std::string& expected);

// The files' sizes.
std::string attributeFileSizeText(const Language& say, const std::string& size,
                                  const std::string& tendons, const std::string& expected);
// `expected` depends on the last tendon's stored points, so the sizes are checked after all
// tendons.
std::string dataFileSizeText(const Language& say, const std::string& size,
                             const std::string& expected);

// The name table.
std::string endsBeforeNameSlotsText(const Language& say, const std::string& tendon);
std::string bytesAfterNameText(const Language& say);
std::string nameSlotsDifferText(const Language& say);
std::string nameAgainstSourceText(const Language& say, const std::string& source,
                                  const std::string& held);

// The script.
std::string scriptTooLongText(const Language& say, const std::string& size,
                              const std::string& most);
// `lines` counts only what was read, at most kMostScriptBytes of the script.
std::string scriptLineCountText(const Language& say, const std::string& lines,
                                const std::string& tendons);
std::string noLastLineEndText(const Language& say);
std::string notAScriptLineText(const Language& say, const std::string& line);
std::string strandCountNotWrittenText(const Language& say, const std::string& line,
                                      const std::string& strands);
std::string noSequenceNumberText(const Language& say, const std::string& line,
                                 const std::string& text);
std::string scriptNameAgainstSlotText(const Language& say, const std::string& script,
                                      const std::string& slot);
// The expected text comes first here, unlike in geometryMarkText.
std::string scriptAgainstSourceText(const Language& say, const std::string& expected,
                                    const std::string& held);

#endif  // TENDON_READBACK_OUTPUT_CHECK_TEXTS_H_
