#include "app/conversion.h"

#include <utility>

#include "reader/source_reader.h"

ConversionResult readSourceTendons(const std::string& path) {
  ConversionResult result;
  TendonTable table;
  if (!readSourceTable(path, table)) return result;
  result.sourceRead = true;
  result.exported = exportTendons(std::move(table));
  return result;
}
