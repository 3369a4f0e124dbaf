#include "app/conversion.h"

#include <utility>


ConversionResult readSourceTendons(const std::string& path, std::size_t blockSize) {
  ConversionResult result;
  TendonTable table;
  if (!readSourceTable(path, table, blockSize)) return result;
  result.sourceRead = true;
  result.exported = exportTendons(std::move(table));
  return result;
}
