// Linked into every test program that makes plan objects: as in the program, each plan object owns the
// calculation engine. Installed before main() runs; nothing removes it.

#include "calc/clsCalculations.h"

namespace {
const bool engineInstalled = (InstallCalculationEngine(), true);
} // namespace
