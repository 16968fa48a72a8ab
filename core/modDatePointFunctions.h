#pragma once

#include <cstdint>

// A date point is 2^a + 2^b for the first (a) and last (b) ticked tax-year box; a single box k is 2^(k+1).
namespace modDatePointFunctions {

int32_t GetDatePointStart(int32_t DatePoint); // 2^a; n itself when n < 2
int32_t GetDatePointEnd(int32_t DatePoint);   // 2^b; n itself when n < 2

} // namespace modDatePointFunctions
