/*
 * Builds a table that starts out filled with default-constructed records.
 */
#include "model/tendon_table.h"

TendonTable createTendonTable() { return TendonTable(kPreparedTendons); }
